/*
 * Tests the record-form class behind TfchCliTeste end to end against a fresh database. It covers
 * include, edit, consult, delete and silent runs, plus apply, unique-key refusal and closing with
 * pending changes. Each test queues a callback with quandoModal and then calls an exb method that
 * blocks in the modal form. It checks the returned TCadRet and reads the table back through
 * scalar. Prompter messages are compared as "kind: text", and TearDown requires every scripted
 * answer to have been used.
 */
#include "ContextoTeste.h"
#include "DbFixture.h"
#include "ModalDriver.h"
#include "TfchCliTeste.h"
#include "data/ScriptedPrompter.h"
#include "framework/TdlgDBErro.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using qv::test::digitar;
using qv::test::quandoModal;

namespace {

class RecordForm : public ::testing::Test {
protected:
  void SetUp() override {
    // One existing client to edit, to delete and to collide with.
    exec("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1000, 'Ana', 'Ana Ltda')");
  }
  // A leftover answer means an expected question was never asked.
  void TearDown() override { EXPECT_EQ(m_prompter.pendingAnswers(), 0); }
  void exec(const QString& sql) {
    QSqlQuery q(m_db.db());
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
  }
  // Gives the first column of the first row, or a null variant when there is no row.
  QVariant scalar(const QString& sql) {
    QSqlQuery q(m_db.db());
    q.exec(sql);
    return q.next() ? q.value(0) : QVariant();
  }
  QStringList shown() const {
    QStringList r;
    for (const auto& s : m_prompter.shown())
      r << s.kind + ": " + s.text;
    return r;
  }
  test::FreshDatabase m_db;
  test::ContextoTeste m_contexto{m_db.db()};
  ScriptedPrompter& m_prompter = m_contexto.prompter;
  TNDBDic& m_dic = m_contexto.dic;
  TfchCliTesteClass m_cls{m_contexto.ctx};
};

} // namespace

TEST_F(RecordForm, IncludeWithPresetsAndReturnedFields) {
  QString nome;
  quandoModal([&](QDialog* d) {
    auto* f = static_cast<TfchCliTeste*>(d);
    nome = f->edtNome->text();
    EXPECT_EQ(f->sdCli->State(), TNDataSetState::Insert);
    digitar(f->edtRS, "Bia Agro");
    f->btnOk->click();
  });
  const TCadRet r =
      m_cls.exbInc("Cli_Nome; Cli_Cidade", QVariantList{"Bia", "Rio Verde"}, "Cli_Id; Cli_Nome");
  EXPECT_EQ(nome, "Bia");
  EXPECT_EQ(r.DBAction, TDBFormAction::faInc);
  const QVariantList back = r.FieldValues.toList();
  ASSERT_EQ(back.size(), 2);
  EXPECT_EQ(back[1].toString(), "Bia");
  EXPECT_EQ(scalar(QString("select Cli_RS from Cli where Cli_Id = %1").arg(back[0].toInt())).toString(),
            "Bia Agro");
  EXPECT_EQ(scalar("select Cli_Cidade from Cli where Cli_Nome = 'Bia'").toString(), "Rio Verde");
}

TEST_F(RecordForm, MismatchedListsRaiseBeforeAnyWindow) {
  try {
    // Two fields with one value throw before any window opens, so no callback is queued.
    m_cls.exbInc("Cli_Nome; Cli_RS", QVariant("só um"), {});
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.message(), "AValues e AFields deve ter o mesmo número de elementos!");
  }
  try {
    // Parameter names and values must pair up in the same way.
    m_cls.exbModalPropSpecParam(TDBFormAction::faInc, {}, {}, {}, {}, {}, {}, "A;B", QVariantList{1},
                                nullptr);
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.message(), "ParamNames e ParamValues deve ter o mesmo número de elementos!");
  }
  try {
    // A class with no default key field throws on a bare key value, naming its form class.
    TfchSemChave(m_contexto.ctx).exbEdt(QVariant(1), {}, {}, {});
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.message(), "Campo chave padrão não definido na classe 'TfchCliTeste'");
  }
}

TEST_F(RecordForm, EditMissingKeyShowsNotFound) {
  bool empty = false;
  quandoModal([&](QDialog* d) {
    empty = static_cast<TfchCliTeste*>(d)->sdCli->IsEmpty();
    static_cast<TfchCliTeste*>(d)->btnCcl->click();
  });
  // Key 99 does not exist, so the form opens empty, an error is shown, and the result is a
  // consult.
  const TCadRet r = m_cls.exbEdt(QVariant(99), {}, {}, {});
  EXPECT_TRUE(empty);
  EXPECT_EQ(r.DBAction, TDBFormAction::faCon);
  EXPECT_EQ(shown(), QStringList({"error: Registro não encontrado."}));
}

TEST_F(RecordForm, EditSavesAndConsultDoesNotEdit) {
  quandoModal([&](QDialog* d) {
    auto* f = static_cast<TfchCliTeste*>(d);
    EXPECT_EQ(f->sdCli->State(), TNDataSetState::Edit);
    digitar(f->edtNome, "Ana Maria");
    f->btnOk->click();
  });
  // A single returned field comes back as a plain value, not as a list.
  TCadRet r = m_cls.exbEdt("Cli_Id", 1000, {}, {}, "Cli_Nome");
  EXPECT_EQ(r.DBAction, TDBFormAction::faEdt);
  EXPECT_EQ(r.FieldValues.toString(), "Ana Maria");
  EXPECT_EQ(scalar("select Cli_Nome from Cli where Cli_Id = 1000").toString(), "Ana Maria");

  TNDataSetState state = TNDataSetState::Inactive;
  quandoModal([&](QDialog* d) {
    auto* f = static_cast<TfchCliTeste*>(d);
    digitar(f->edtNome, "Outra");
    state = f->sdCli->State();
    f->btnOk->click();
  });
  // In consult mode typing starts no edit, so OK saves nothing.
  m_cls.exbCon("Cli_Id", 1000);
  EXPECT_EQ(state, TNDataSetState::Browse); // typing started no edit
  EXPECT_EQ(scalar("select Cli_Nome from Cli where Cli_Id = 1000").toString(), "Ana Maria");
}

TEST_F(RecordForm, DeleteAsksAndNeverShowsTheWindow) {
  bool windowShown = false;
  // Polls every 5 ms and rejects any modal dialog. A window that opened would therefore be
  // recorded instead of hanging the test.
  auto* guard = new QTimer;
  QObject::connect(guard, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      windowShown = true;
      d->reject();
    }
  });
  guard->start(5);
  // A false answer cancels, giving faCon with the row kept. A true answer deletes the row and
  // gives faExc.
  m_prompter.push(false); // cancelled: nothing happens, no error
  EXPECT_EQ(m_cls.exbExc("Cli_Id", 1000).DBAction, TDBFormAction::faCon);
  EXPECT_EQ(scalar("select count(*) from Cli").toInt(), 1);
  m_prompter.push(true);
  EXPECT_EQ(m_cls.exbExc("Cli_Id", 1000).DBAction, TDBFormAction::faExc);
  EXPECT_EQ(scalar("select count(*) from Cli").toInt(), 0);
  delete guard;
  EXPECT_FALSE(windowShown);
  // The question names what goes: the entity of its table and the record's name.
  const QString pergunta = "okcancel: Deseja excluir este registro?\nCliente / Grupo de Soluções: Ana";
  EXPECT_EQ(shown().join(" | ").toStdString(), QStringList({pergunta, pergunta}).join(" | ").toStdString());
}

TEST_F(RecordForm, SilentRunsNeitherShowNorAsk) {
  exec("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1001, 'Caio', 'Caio SA')");
  // execProp runs the action with no window and no question.
  EXPECT_EQ(m_cls.execProp(TDBFormAction::faExc, "Cli_Id", 1001, {}, {}, {}, nullptr).DBAction,
            TDBFormAction::faExc);
  EXPECT_EQ(scalar("select count(*) from Cli where Cli_Id = 1001").toInt(), 0);
  const TCadRet r =
      m_cls.execProp(TDBFormAction::faEdt, "Cli_Id", 1000, "Cli_UF", QVariantList{"GO"}, "Cli_UF", nullptr);
  EXPECT_EQ(r.DBAction, TDBFormAction::faEdt);
  EXPECT_EQ(scalar("select Cli_UF from Cli where Cli_Id = 1000").toString(), "GO");
  int called = 0;
  // The procedure runs once on the hidden form before it saves, here to fill CLI_RS.
  const TCadRet n = m_cls.execPropProc(
      TDBFormAction::faInc, "Cli_Id", QVariant(), "Cli_Nome", QVariantList{"Duda"}, "Cli_Nome",
      [&called](TNdlgBaseFicha& f) {
        ++called;
        f.mestre()->FieldByName("CLI_RS").setValue("Duda ME");
      },
      nullptr);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(n.DBAction, TDBFormAction::faInc);
  EXPECT_EQ(scalar("select Cli_RS from Cli where Cli_Nome = 'Duda'").toString(), "Duda ME");
  EXPECT_TRUE(m_prompter.shown().isEmpty());
}

TEST_F(RecordForm, ApplyThenOkReturnsTheLastValues) {
  quandoModal([&](QDialog* d) {
    auto* f = static_cast<TfchCliTeste*>(d);
    digitar(f->edtNome, "Eva");
    digitar(f->edtRS, "Eva SA");
    // Apply saves the inclusion and keeps the form open, so CadRet already reports faInc. OK then
    // saves the rename, and FieldValues carries the latest name.
    f->btnApl->click();
    EXPECT_EQ(f->CadRet.DBAction, TDBFormAction::faInc);
    digitar(f->edtNome, "Eva Lima");
    f->btnOk->click();
  });
  const TCadRet r = m_cls.exbInc({}, QVariant(), "Cli_Nome");
  EXPECT_EQ(r.DBAction, TDBFormAction::faInc);
  EXPECT_EQ(r.FieldValues.toString(), "Eva Lima");
  EXPECT_EQ(scalar("select count(*) from Cli where Cli_Nome = 'Eva Lima'").toInt(), 1);
}

TEST_F(RecordForm, UniqueViolationKeepsTheInput) {
  QString dicMsg, keptName;
  TNDataSetState keptState = TNDataSetState::Inactive;
  quandoModal([&](QDialog* d) {
    auto* f = static_cast<TfchCliTeste*>(d);
    digitar(f->edtNome, "Ana");
    digitar(f->edtRS, "Outra Ana");
    // Passing f as the dialog to skip makes the inner callback act on the error dialog over the
    // form, not on the form itself.
    quandoModal(
        [&](QDialog* e) {
          dicMsg = static_cast<TdlgDBErro*>(e)->memoDicMsg->toPlainText();
          e->accept();
        },
        f);
    f->btnOk->click(); // refused: the window stays open
    keptName = f->edtNome->text();
    keptState = f->sdCli->State();
    EXPECT_TRUE(f->isVisible());
    f->btnCcl->click();
  });
  const TCadRet r = m_cls.exbInc({}, QVariant(), "Cli_Id");
  EXPECT_EQ(dicMsg,
            "Já existe um outro registro de Cliente / Grupo de Soluções, com os mesmos valores para Nome.");
  EXPECT_EQ(keptName, "Ana");
  EXPECT_EQ(keptState, TNDataSetState::Edit);
  // The refused save leaves the typed name and the data set in Edit. The cancelled form then
  // reports faErr, and the table still holds one client.
  EXPECT_EQ(r.DBAction, TDBFormAction::faErr);
  EXPECT_EQ(scalar("select count(*) from Cli").toInt(), 1);
}

TEST_F(RecordForm, FailedSaveAfterApplyStillReportsTheInclusion) {
  quandoModal([&](QDialog* d) {
    auto* f = static_cast<TfchCliTeste*>(d);
    digitar(f->edtNome, "Gil");
    digitar(f->edtRS, "Gil SA");
    f->btnApl->click();
    // The taken name makes OK fail, and the form is then cancelled. The result is still faInc,
    // because Apply had already saved the row under its earlier name.
    digitar(f->edtNome, "Ana"); // taken
    quandoModal([](QDialog* e) { e->accept(); }, f);
    f->btnOk->click();
    f->btnCcl->click();
  });
  const TCadRet r = m_cls.exbInc({}, QVariant(), "Cli_Id");
  EXPECT_EQ(r.DBAction, TDBFormAction::faInc);
  EXPECT_EQ(scalar("select count(*) from Cli where Cli_Nome = 'Gil'").toInt(), 1);
}

TEST_F(RecordForm, CloseBoxWhileEditingAsks) {
  bool stillOpen = false;
  quandoModal([&](QDialog* d) {
    auto* f = static_cast<TfchCliTeste*>(d);
    digitar(f->edtNome, "Ana Paula");
    // A Cancel answer keeps the form open. A Yes answer saves the pending edit and closes it with
    // faEdt.
    m_prompter.pushAnswer(Prompter::Answer::Cancel);
    f->close();
    stillOpen = f->isVisible();
    m_prompter.pushAnswer(Prompter::Answer::Yes);
    f->close();
  });
  const TCadRet r = m_cls.exbEdt("Cli_Id", 1000, {}, {}, {});
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(r.DBAction, TDBFormAction::faEdt);
  EXPECT_EQ(scalar("select Cli_Nome from Cli where Cli_Id = 1000").toString(), "Ana Paula");
}
