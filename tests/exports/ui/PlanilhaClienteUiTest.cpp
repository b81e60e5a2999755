// The client solution sheet's file and question without the choice dialog: the file is
// written once, and opened only on Yes, once; a cancelled file writes nothing.
#include "ContextoTeste.h"
#include "DbFixture.h"

#include "data/EUserException.h"
#include "exports/ui/TdtmRptCliForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

TEST(TdtmRptCliForm, TheFileOpensOnlyOnYesAndOnce) {
  FreshDatabase db(true);
  QTemporaryDir pasta;
  ContextoTeste t(db.db());
  struct {
    bool sim;
    int aberturas;
  } const casos[] = {{true, 1}, {false, 0}};
  for (const auto& c : casos) {
    const QString arq = pasta.filePath(c.sim ? "sim.xlsx" : "nao.xlsx");
    QStringList abertos;
    TdtmRptCliForm dtm(t.ctx, pasta.path(), 5.0);
    dtm.abrirArquivo = [&](const QString& a) {
      EXPECT_TRUE(QFile::exists(a)) << "aberto só depois de gravado";
      abertos << a;
    };
    t.prompter.push(arq);
    t.prompter.push(c.sim);
    EXPECT_TRUE(dtm.ExportExcel_Osvik(1, "Cooperativa Vale do Rio Claro", {1, 2}));
    EXPECT_EQ(abertos.size(), c.aberturas);
    EXPECT_TRUE(QFile::exists(arq));
    EXPECT_EQ(t.prompter.shown().back().text, "Deseja abrir o arquivo?");
  }
  t.prompter.push(QVariant()); // the file dialog cancelled
  EXPECT_FALSE(TdtmRptCliForm(t.ctx, pasta.path(), 5.0).ExportExcel(1, "Cooperativa Vale do Rio Claro", {1}));
  // A name without an extension gets ".xlsx"; one no spreadsheet has is refused before anything is written.
  t.prompter.push(pasta.filePath("sem-extensao"));
  t.prompter.push(false);
  EXPECT_TRUE(TdtmRptCliForm(t.ctx, pasta.path(), 5.0).ExportExcel(1, "Cooperativa Vale do Rio Claro", {1}));
  EXPECT_TRUE(QFile::exists(pasta.filePath("sem-extensao.xlsx")));
  t.prompter.push(pasta.filePath("planilha.csv"));
  EXPECT_THROW(TdtmRptCliForm(t.ctx, pasta.path(), 5.0).ExportExcel(1, "Cooperativa Vale do Rio Claro", {1}),
               EUserException);
  EXPECT_FALSE(QFile::exists(pasta.filePath("planilha.csv")));
}

} // namespace
