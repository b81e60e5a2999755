#pragma once

#include "DbFixture.h"
#include "reports/Paginas.h"
#include "reports/TextoRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <map>
#include <QString>
#include <QStringList>

namespace qv::teste {

// Runs a program to its end and gives what it wrote (both channels).
inline QString rodar(const QString& programa, const QStringList& args, int* codigo = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programa, args);
  p.waitForFinished(240000);
  if (codigo)
    *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAll());
}

// QV_AMOSTRAS names a folder that keeps written files for a look at them.
inline void guardarAmostras(const QStringList& arquivos) {
  if (const QString amostras = qEnvironmentVariable("QV_AMOSTRAS"); !amostras.isEmpty())
    for (const QString& a : arquivos)
      QFile::copy(a, QDir(amostras).filePath(QFileInfo(a).fileName()));
}

inline QStringList textosDaPagina(const RelatorioPaginado& r, int pagina) {
  QStringList t;
  for (const ItemPagina& it : r.paginas.at(static_cast<size_t>(pagina)).itens)
    if (!it.texto.isEmpty())
      t << it.texto;
  return t;
}

// Every text the pages show stands whole in the "Relatório em Texto" of the report, on
// its own page; a wrapping text word by word.
inline void textoInteiroEmTexto(const RelatorioPaginado& r) {
  const QStringList paginas = textoColunado(r).split(u'\f');
  ASSERT_EQ(paginas.size(), r.quantidade());
  for (int p = 0; p < r.quantidade(); ++p)
    for (const ItemPagina& it : r.paginas.at(static_cast<size_t>(p)).itens) {
      const QString t = it.texto.simplified();
      for (const QString& parte : it.quebra ? t.split(u' ', Qt::SkipEmptyParts) : QStringList{t})
        EXPECT_TRUE(paginas.at(p).contains(parte))
            << r.nome.toStdString() << ", página " << p + 1 << ": \"" << parte.toStdString() << "\"";
    }
}

// A written spreadsheet as a spreadsheet program reads it: LibreOffice turns it into
// ".xlsx", openpyxl reads that. Rows and columns from 0.
class PlanilhaLida {
public:
  static PlanilhaLida ler(const QString& arquivo) {
    PlanilhaLida p;
    QTemporaryDir perfil, saida;
    rodar(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
                                      "--headless", "--convert-to", "xlsx", "--outdir", saida.path(), arquivo});
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {test::sourceDir() + QStringLiteral("/tests/exports/planilha/ler_planilha.py"),
              QDir(saida.path()).filePath(QFileInfo(arquivo).completeBaseName() + QStringLiteral(".xlsx"))});
    py.waitForFinished(60000);
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonObject celulas = QJsonDocument::fromJson(py.readAllStandardOutput()).object()["celulas"].toObject();
    static const QRegularExpression ref(QStringLiteral("^([A-Z]+)(\\d+)$"));
    for (auto it = celulas.begin(); it != celulas.end(); ++it) {
      const QRegularExpressionMatch m = ref.match(it.key());
      int col = 0;
      for (const QChar c : m.captured(1))
        col = col * 26 + (c.unicode() - 'A' + 1);
      p.m_celulas[{m.captured(2).toInt() - 1, col - 1}] = it.value().toObject();
    }
    return p;
  }

  // {"v", "tipo" ("n" number, "s" text, "d" date), "fmt", "negrito"}; empty when blank.
  QJsonObject celula(int linha, int coluna) const {
    const auto it = m_celulas.find({linha, coluna});
    return it == m_celulas.end() ? QJsonObject() : it->second;
  }
  QString texto(int linha, int coluna) const { return celula(linha, coluna)["v"].toVariant().toString(); }

  // Where a text first stands from a row on; {-1, -1} when nowhere.
  std::pair<int, int> achar(const QString& texto, int desde = 0) const {
    for (const auto& [pos, c] : m_celulas)
      if (pos.first >= desde && c["v"].toVariant().toString() == texto)
        return pos;
    return {-1, -1};
  }

  // The cells under a caption (found from a row on) down to the first blank one.
  std::vector<QJsonObject> sob(const QString& titulo, int desde = 0) const {
    std::vector<QJsonObject> r;
    const auto [l, c] = achar(titulo, desde);
    if (l < 0)
      return r;
    for (int k = l + 1; !celula(k, c).isEmpty() && !celula(k, c)["v"].isNull(); ++k)
      r.push_back(celula(k, c));
    return r;
  }

  int linhas() const { return m_celulas.empty() ? 0 : m_celulas.rbegin()->first.first + 1; }

private:
  std::map<std::pair<int, int>, QJsonObject> m_celulas;
};

} // namespace qv::teste
