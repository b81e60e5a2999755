/*
 * Checks the TdlgDBErro dialog for refused updates: its collapsed and expanded sizes, its title
 * per update kind, how values show, and how Preparar fills the field grid from a TNDelta. The last
 * test runs against a fresh database: a refused insert reaches OnReconcileError, which opens the
 * dialog modally with the dictionary. A queued timer reads the dialog and then closes it.
 */
#include "DbFixture.h"
#include "data/ScriptedPrompter.h"
#include "framework/NDataSetModel.h"
#include "framework/NSimpleDataSet.h"
#include "framework/TdlgDBErro.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Returns the three cell texts of grid row r; the items must exist.
QStringList row(const QTableWidget* g, int r) {
  return {g->item(r, 0)->text(), g->item(r, 1)->text(), g->item(r, 2)->text()};
}

} // namespace

TEST(DlgDBErro, DetailsToggleBetween138And450) {
  TdlgDBErro dlg;
  dlg.show();
  EXPECT_EQ(dlg.height(), 138);
  EXPECT_EQ(dlg.width(), 600);
  EXPECT_FALSE(dlg.detalhesVisiveis());
  dlg.btnDet->click();
  EXPECT_EQ(dlg.height(), 450);
  EXPECT_TRUE(dlg.detalhesVisiveis());
  // The expanded dialog is vertically centred: on a screen 1080 high, y is (1080 − 450) / 2 = 315.
  EXPECT_EQ(dlg.y(), (dlg.screen()->geometry().height() - 450) / 2);
  dlg.btnDet->click();
  EXPECT_EQ(dlg.height(), 138);
  EXPECT_FALSE(dlg.detalhesVisiveis());
}

TEST(DlgDBErro, CaptionsAndValues) {
  EXPECT_EQ(TdlgDBErro::Titulo(UpdateKind::Modify), "Erro de Alteração");
  EXPECT_EQ(TdlgDBErro::Titulo(UpdateKind::Insert), "Erro de Inclusão");
  EXPECT_EQ(TdlgDBErro::Titulo(UpdateKind::Delete), "Erro de Exclusão");
  // std::nullopt stands for a value never assigned, while a typed null QVariant shows as <NULL>.
  EXPECT_EQ(TdlgDBErro::ExibirValor(std::nullopt), "<UNASSIGNED>");
  EXPECT_EQ(TdlgDBErro::ExibirValor(QVariant(QMetaType::fromType<int>())), "<NULL>");
  EXPECT_EQ(TdlgDBErro::ExibirValor(QVariant("abc")), "abc");
}

TEST(DlgDBErro, GridAndMessagesWithoutDictionary) {
  // OCULTO, the only field with false in the fourth position, is left out of the grid; the pfInKey
  // field is shown with a leading '#'.
  const TNDelta d(TNUpdateStatus::Modified,
                  {{"CLI_ID", "Código", TNFieldType::Integer, true, pfInKey | pfInWhere, 5, std::nullopt},
                   {"CLI_NOME", "Nome", TNFieldType::String, true, pfInWhere,
                    QVariant(QMetaType::fromType<QString>()), QVariant("Novo")},
                   {"OCULTO", "Oculto", TNFieldType::String, false, 0, QVariant("x"), std::nullopt}});
  TdlgDBErro dlg;
  // With no dictionary the dictionary memo falls back to the general message.
  dlg.Preparar(d, "engine text", nullptr, UpdateKind::Modify);
  EXPECT_EQ(dlg.windowTitle(), "Erro de Alteração");
  EXPECT_EQ(dlg.memoMsg->toPlainText(), "engine text");
  EXPECT_EQ(dlg.memoDicMsg->toPlainText(), TdlgDBErro::MensagemGeral());
  ASSERT_EQ(dlg.grdDados->rowCount(), 2); // the hidden field is left out
  EXPECT_EQ(dlg.grdDados->horizontalHeaderItem(0)->text(), "Campo");
  EXPECT_EQ(dlg.grdDados->horizontalHeaderItem(1)->text(), "Valor Antigo");
  EXPECT_EQ(dlg.grdDados->horizontalHeaderItem(2)->text(), "Valor Novo");
  EXPECT_EQ(dlg.grdDados->columnWidth(1), 230);
  EXPECT_EQ(row(dlg.grdDados, 0), QStringList({"#Código", "5", "<UNASSIGNED>"}));
  EXPECT_EQ(row(dlg.grdDados, 1), QStringList({"Nome", "<NULL>", "Novo"}));
  ScriptedPrompter prompter;
  dlg.setPrompter(&prompter);
  // Double-clicking a value cell hands its full text to the prompter, which records what it shows.
  emit dlg.grdDados->cellDoubleClicked(1, 2);
  ASSERT_EQ(prompter.shown().size(), 1);
  EXPECT_EQ(prompter.shown().at(0).text, "Novo");
}

TEST(DlgDBErro, RefusedInsertShowsTheDictionaryMessage) {
  test::FreshDatabase db;
  QSqlQuery q(db.db());
  // The existing 'Ana' makes the later insert of another 'Ana' break the unique constraint on the
  // name.
  ASSERT_TRUE(q.exec("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1, 'Ana', 'Ana Ltda')"));
  TNDBDic dic;
  InicializarDicionario(dic);
  TNSimpleDataSet ds(db.db());
  ds.setCommandText("select Cli_Id, Cli_Nome, Cli_RS from Cli where Cli_Id = :Cli_Id");
  ds.Open();
  AplicarDicionario(ds, dic);
  QString title, dicMsg, rawMsg;
  int rows = 0;
  ds.events.OnReconcileError = [&](TNDataSet&, const TNDelta& d, const EDatabaseError& e, UpdateKind k) {
    // exb blocks in a modal loop, so the timer is queued first and runs inside that loop to read
    // the dialog and close it.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<TdlgDBErro*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      title = dlg->windowTitle();
      dicMsg = dlg->memoDicMsg->toPlainText();
      rawMsg = dlg->memoMsg->toPlainText();
      rows = dlg->grdDados->rowCount();
      dlg->btnFechar->click();
    });
    TdlgDBErro::exb(d, e.message(), &dic, k);
    // Skip lets ApplyUpdates go on past this row.
    return TNReconcileAction::Skip;
  };
  ds.Insert();
  ds.FieldByName("CLI_ID").setValue(2);
  ds.FieldByName("CLI_NOME").setValue("Ana");
  ds.FieldByName("CLI_RS").setValue("Outra");
  ds.Post();
  // The test expects 1 from ApplyUpdates for this one refused insert.
  EXPECT_EQ(ds.ApplyUpdates(-1), 1);
  EXPECT_EQ(title, "Erro de Inclusão");
  EXPECT_EQ(dicMsg,
            "Já existe um outro registro de Cliente / Grupo de Soluções, com os mesmos valores para Nome.");
  EXPECT_TRUE(rawMsg.contains("UQ_CLI_NOME")) << rawMsg.toStdString();
  EXPECT_EQ(rows, 2); // Cli_Id is hidden by its domain
}
