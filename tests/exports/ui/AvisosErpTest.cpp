// The problem list of the ERP export on its own, over the demo database: the tree and the
// text hold the same findings, each item with its record, and "Salvar" writes the text.
#include "ContextoTeste.h"
#include "DbFixture.h"

#include "exports/ui/TdlgAvisos_ExpCliForm.h"

#include <QFile>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

TEST(AvisosErp, TreeAndTextListTheSameFindingsAndTheTextIsSaved) {
  FreshDatabase db(true);
  QSqlQuery q(db.db());
  // Nulling the codes of formulations 1 and 2 and giving formulation 1 a cost of -3 makes the
  // selection yield findings of two kinds.
  for (const char* sql : {"update RelFormProd set RelFormProd_Qt = 10 * Prod_Id where Form_Id in (1, 2)",
                          "update Form set Form_Cod = null where Form_Id in (1, 2)",
                          "update Form set Form_Custo = -3 where Form_Id = 1"})
    ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
  ContextoTeste t(db.db());
  TdlgAvisos_ExpCliForm dlg(t.ctx, 1, {1, 2});
  // Three findings: the two formulations without code and the one cost out of range, the same
  // total the saved text repeats.
  EXPECT_EQ(dlg.Atualizar(), 3);
  EXPECT_EQ(dlg.windowTitle(), "Inconformidades nos dados selecionados para exportação");
  ASSERT_EQ(dlg.tvwAvisos->topLevelItemCount(), 2);
  EXPECT_EQ(dlg.tvwAvisos->topLevelItem(0)->text(0), "Formulações: 2 formulações sem código.");
  EXPECT_EQ(dlg.tvwAvisos->topLevelItem(0)->childCount(), 2);
  const QTreeWidgetItem* valor = dlg.tvwAvisos->topLevelItem(1)->child(0);
  EXPECT_TRUE(valor->text(0).startsWith("* Formulação: 04-14-08 (custo -3,00 fora da faixa"))
      << valor->text(0).toStdString();
  EXPECT_TRUE(valor->data(0, Qt::UserRole).isValid());
  // Only the child items carry a record in Qt::UserRole; the group headings carry none.
  EXPECT_FALSE(dlg.tvwAvisos->topLevelItem(1)->data(0, Qt::UserRole).isValid());

  QTemporaryDir pasta;
  // The name is answered without an extension, and the file is then looked for as avisos.txt.
  t.prompter.push(pasta.filePath("avisos"));
  dlg.Salvar();
  QFile f(pasta.filePath("avisos.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList linhas = QString::fromUtf8(f.readAll()).split("\r\n");
  // Splitting on CRLF gives one more piece than the list has entries.
  EXPECT_EQ(linhas.size(), dlg.lstAvisos->count() + 1);
  EXPECT_EQ(linhas.value(0), "Formulações: 2 formulações sem código.");
  EXPECT_TRUE(linhas.contains("Total de 3 ocorrências"));
  // The first prompt shown is the save dialog's title.
  EXPECT_EQ(t.prompter.shown().value(0).text, "Salvar texto do Log");
}

} // namespace
