#pragma once

#include "DbFixture.h"
#include "engine/SolverBackend.h"
#include "engine/choice/BackendChoice.h"
#include "reports/ExportadorRelatorio.h"
#include "reports/Paginador.h"
#include "reports/TRecTipoArq.h"
#include "solutions/BatchOptimiser.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qv::teste {

// The demo database with some solutions optimised, under Brazilian settings, and a folder
// for the written reports.
class SolucoesFixture : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_backend = makeBackend(QStringLiteral("glpk"));
  }

  QSqlDatabase db() const { return m_base.db(); }

  void otimizar(const std::vector<int>& ids) {
    BatchOptimiser batch(db(), *m_backend, {.cotDolarConfig = 5.2, .dirTemp = m_pasta.filePath("temp")});
    for (const BatchItem& item : batch.executar(ids))
      ASSERT_TRUE(item.otimo) << item.formId;
  }

  void executar(const QString& sql) {
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }

  QVariant valor(const QString& sql) {
    QSqlQuery q(db());
    EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
    return q.value(0);
  }

  // Writes a report to PDF and gives the text of its pages, one entry per page.
  QStringList emPdf(const Relatorio& r, const QString& nome) {
    const QString pdf = m_pasta.filePath(nome + ".pdf");
    ExportadorRelatorio().gravar(Paginador().paginar(r), TRecTipoArq::formatos().front(), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
      paginas.removeLast();
    // QV_AMOSTRAS names a folder that keeps the written reports for a look at them.
    if (const QString amostras = qEnvironmentVariable("QV_AMOSTRAS"); !amostras.isEmpty()) {
      QFile::remove(amostras + u'/' + nome + ".pdf");
      QFile::copy(pdf, amostras + u'/' + nome + ".pdf");
    }
    return paginas;
  }

  test::FreshDatabase m_base{true};
  std::unique_ptr<SolverBackend> m_backend;
  QTemporaryDir m_pasta;
};

} // namespace qv::teste
