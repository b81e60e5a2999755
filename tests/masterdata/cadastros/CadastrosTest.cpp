// The supplier, user and company registers on a real database: their forms driven as a
// user drives them, the refusals the database makes, and what the "-debug" trace keeps.
#include "../../framework/recordform/ModalDriver.h"
#include "ContextoTeste.h"
#include "DbFixture.h"

#include "frame/SqlTrace.h"
#include "framework/NDataSetModel.h"
#include "framework/TNframeGridDep.h"
#include "framework/TdlgDBErro.h"
#include "masterdata/RegrasEmpresa.h"
#include "masterdata/RegrasUsuario.h"
#include "masterdata/ui/FichaCadastro.h"
#include "masterdata/ui/TfchEmp.h"
#include "masterdata/ui/TfchForn.h"
#include "masterdata/ui/TfchUsr.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// Each test gets its own fresh database, a test context on it, and the supplier, user and company
// register classes sharing that context; the context's prompter records each message the forms
// show.
class Cadastros : public ::testing::Test {
protected:
  QVariant valor(const QString& sql) {
    QSqlQuery q(m_db.db());
    // An empty QVariant when the query fails or yields no row, so a missing value reads as empty
    // or zero.
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
  }
  void executar(const QString& sql) {
    QSqlQuery q(m_db.db());
    // On failure the SQL is printed; the ASSERT ends only this helper.
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  // The messages the forms told, in order.
  QStringList ditos() const {
    QStringList r;
    for (const auto& s : m_contexto.prompter.shown())
      r << s.text;
    return r;
  }
  FreshDatabase m_db{true};
  ContextoTeste m_contexto{m_db.db()};
  TfchFornClass m_forn{m_contexto.ctx};
  TfchUsrClass m_usr{m_contexto.ctx};
  TfchEmpClass m_emp{m_contexto.ctx};
};

// Types into a box and leaves it. QTest types ASCII keys only: accented names arrive as
// the box's own edit signal, as typing sends it.
void escrever(QLineEdit* e, const QString& text) {
  e->setFocus();
  e->setText(text);
  // textEdited is emitted by hand because setText does not emit it; editingFinished then stands
  // for leaving the box.
  emit e->textEdited(e->text());
  emit e->editingFinished();
}

TEST(RegrasUsuario, LoginIsStoredInUpperCaseWithoutBlanksAndClearedAsNull) {
  const struct {
    QVariant digitado;
    QVariant gravado;
  } casos[] = {{"ab c1", "ABC1"}, {" x y ", "XY"},     {"Zé", "ZÉ"},
               {"", QVariant()},  {"   ", QVariant()}, {QVariant(), QVariant()}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digitado.toString().toStdString());
    const QVariant g = RegrasUsuario::loginGravado(c.digitado);
    // Both nullness and text are compared, since a null and an empty string give the same
    // toString.
    EXPECT_EQ(g.isNull(), c.gravado.isNull());
    EXPECT_EQ(g.toString(), c.gravado.toString());
  }
  // A null stored password matches only an empty typed one, and the comparison is case-sensitive.
  EXPECT_TRUE(RegrasUsuario::senhaConfere(QVariant(), ""));
  EXPECT_TRUE(RegrasUsuario::senhaConfere("abc", "abc"));
  EXPECT_FALSE(RegrasUsuario::senhaConfere("abc", "abC"));
  EXPECT_FALSE(RegrasUsuario::senhaConfere(QVariant(), "x"));
}

TEST(SqlTraceSegredos, ParametersBoundToAPasswordColumnAreFound) {
  const struct {
    const char* sql;
    QList<bool> segredos;
  } casos[] = {
      {"UPDATE Usr SET USR_NOME=?, USR_SENHA=? WHERE (USR_ID=?)", {false, true, false}},
      {"INSERT INTO Usr (USR_ID, USR_SENHA, USR_NOME) values (?, ?, ?)", {false, true, false}},
      {"DELETE FROM Usr WHERE (USR_ID =? and USR_SENHA =?)", {false, true}},
      {"select 1 from Usr where Usr.Usr_Login = :Login and Usr.\"USR_SENHA\" = :S", {false, true}},
      {"select ':USR_SENHA' from Usr where Usr_Nome = '?' and Usr_Id = ?", {false}},
      {"select cast(GEN_ID(GEN_FORN,1) as Integer) Id from RDB$DATABASE", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(SqlTrace::secretParameters(QString::fromUtf8(c.sql)), c.segredos);
  }
}

// A user typed in full: the login is normalised, a mismatched confirmation is refused and
// keeps the input, and the password reaches its column but not the "-debug" trace.
TEST_F(Cadastros, UserFormNormalisesTheLoginChecksTheConfirmationAndTheTraceHidesThePassword) {
  // Clears the trace and turns it on, so only this test's statements are logged.
  SqlTrace::clear();
  SqlTrace::setActive(true);
  const int antes = valor("select count(*) from Usr").toInt();
  int semGravar = -1;
  TNDataSetState estado{};
  QString nomeMantido;
  // The lambda drives the TfchUsr form that exbInc below shows; it is registered before that call.
  quandoModalDe<TfchUsr>([&](TfchUsr* f) {
    EXPECT_EQ(f->lkpEmp->text(), "Horizonte Verde Fertilizantes");
    EXPECT_TRUE(f->lkpEmp->spdBtn2Visible());
    escrever(f->edtNome, "D'Ávila Açaí");
    escrever(f->edtLogin, "ab c1");
    EXPECT_EQ(f->edtLogin->text(), "ABC1") << "the box shows what is stored";
    escrever(f->edtSenha, "Zq9x7Kp2");
    escrever(f->edtConfSenha, "Zq9x7Kp3");
    // The first OK has a mismatched confirmation; the count, state and name read right after show
    // nothing was written and the form kept its insert.
    f->btnOk->click();
    semGravar = valor("select count(*) from Usr").toInt();
    estado = f->sdUsr->State();
    nomeMantido = f->edtNome->text();
    // A matching confirmation lets the second OK save.
    escrever(f->edtConfSenha, "Zq9x7Kp2");
    f->btnOk->click();
  });
  // The company id and name are passed as preset fields, which the lookup shows; the new Usr_Id
  // comes back in r.FieldValues.
  const TCadRet r =
      m_usr.exbInc("Emp_Id; Emp_Nome", QVariantList{1, "Horizonte Verde Fertilizantes"}, "Usr_Id");
  SqlTrace::setActive(false);
  // Only one message was shown: the password mismatch.
  EXPECT_EQ(ditos(), QStringList{RegrasUsuario::kSenhasDiferentes});
  EXPECT_EQ(semGravar, antes);
  EXPECT_EQ(estado, TNDataSetState::Insert);
  EXPECT_EQ(nomeMantido, "D'Ávila Açaí");
  ASSERT_EQ(r.DBAction, TDBFormAction::faInc);
  QSqlQuery q(m_db.db());
  ASSERT_TRUE(
      q.exec(QStringLiteral("select Usr_Nome, Usr_Login, Usr_Senha, Emp_Id from Usr where Usr_Id = %1")
                 .arg(r.FieldValues.toInt())));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "D'Ávila Açaí");
  EXPECT_EQ(q.value(1).toString(), "ABC1");
  EXPECT_EQ(q.value(2).toString(), "Zq9x7Kp2");
  EXPECT_EQ(q.value(3).toInt(), 1);

  // The saved trace names the password column, but its value appears as *** instead.
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("dbLog.txt");
  ASSERT_TRUE(SqlTrace::save(arquivo));
  SqlTrace::clear();
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString trace = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(trace.contains("USR_SENHA")) << trace.toStdString();
  EXPECT_TRUE(trace.contains("***"));
  EXPECT_FALSE(trace.contains("Zq9x7Kp2")) << trace.toStdString();
}

// An existing user: the confirmation shows the stored password, so a save without touching
// it goes through; cleared logins are stored as NULL, for two users alike.
TEST_F(Cadastros, ExistingUsersSaveWithoutRetypingAndClearedLoginsAreNull) {
  // Gives user 1 a known password to look for in the confirmation box.
  executar("update Usr set Usr_Senha = 'velha' where Usr_Id = 1");
  QString confirmacao;
  for (int id : {1, 2}) {
    quandoModalDe<TfchUsr>([&](TfchUsr* f) {
      // Read for the first user only, before anything in the form changes.
      if (id == 1)
        confirmacao = f->edtConfSenha->text();
      f->edtLogin->setFocus();
      f->edtLogin->selectAll();
      // Clears the login by selecting all and pressing Delete, then signals leaving the box.
      QTest::keyClick(f->edtLogin, Qt::Key_Delete);
      emit f->edtLogin->editingFinished();
      f->btnOk->click();
    });
    // OK without retyping the password must still save the edit.
    EXPECT_EQ(m_usr.exbEdt(id, {}, QVariant(), {}).DBAction, TDBFormAction::faEdt);
  }
  EXPECT_EQ(confirmacao, "velha");
  // No message at all, so no confirmation mismatch was raised.
  EXPECT_TRUE(m_contexto.prompter.shown().isEmpty()) << ditos().join("|").toStdString();
  EXPECT_EQ(valor("select count(*) from Usr where Usr_Id in (1, 2) and Usr_Login is null").toInt(), 2);
  EXPECT_EQ(valor("select Usr_Senha from Usr where Usr_Id = 1").toString(), "velha");
}

// A supplier named by a raw material and a user who signed a solution stay: the database
// refuses and the dictionary's message is shown.
TEST_F(Cadastros, DeletingARegisterStillUsedShowsTheDictionaryMessageAndDeletesNothing) {
  // A user who signed at least one solution, so the FK_FORM_USR refusal is certain.
  const QString usuarioComSolucao = valor("select min(Usr_Id) from Form").toString();
  const struct {
    const TNdlgFichaClass* cls;
    QString chave, tabela, fk;
    QString id;
    // Who holds the record: the referencing rows' names, as the refusal lists them.
    QString quem, nomes;
  } casos[] = {{&m_forn, "Forn_Id", "Forn", "FK_PROD_FORN", valor("select min(Forn_Id) from Prod").toString(),
                "Matérias-Primas", "select Prod_Nome from Prod where Forn_Id = %1 order by 1"},
               {&m_usr, "Usr_Id", "Usr", "FK_FORM_USR", usuarioComSolucao, "Soluções",
                "select Form_Nome from Form where Usr_Id = %1 order by 1"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fk.toStdString());
    // An empty id would mean no referencing row exists, and the case would prove nothing.
    ASSERT_FALSE(c.id.isEmpty());
    QString mensagem;
    m_contexto.prompter.push(true); // "Deseja excluir este registro?"
    // Captures the error dialog's dictionary message, then closes the dialog.
    quandoModalDe<TdlgDBErro>([&](TdlgDBErro* d) {
      mensagem = d->memoDicMsg->toPlainText();
      d->accept();
    });
    c.cls->exbExc(c.chave, c.id.toInt());
    const TNDBDicFK* fk = m_contexto.dic.FindFK(c.fk);
    ASSERT_NE(fk, nullptr);
    QStringList nomes;
    QSqlQuery q(m_db.db());
    ASSERT_TRUE(q.exec(c.nomes.arg(c.id)));
    while (q.next())
      nomes << q.value(0).toString().trimmed();
    // At most ten names are listed; past ten, the first ten are followed by " e outros".
    const QString lista =
        nomes.size() > 10 ? QStringList(nomes.mid(0, 10)).join(", ") + " e outros" : nomes.join(", ");
    // The FK's delete message, a line break, then who uses the record and their names.
    EXPECT_EQ(mensagem.toStdString(),
              (fk->GetMsg(UpdateKind::Delete) + "\n" + c.quem + " que usam este registro: " + lista + ".")
                  .toStdString());
    // The record is still there.
    EXPECT_EQ(
        valor(QStringLiteral("select count(*) from %1 where %2 = %3").arg(c.tabela, c.chave, c.id)).toInt(),
        1);
  }
}

// An empty required name is told in Portuguese, the form stays in edit with what was typed
// and nothing is written; names stop at their column's size.
TEST_F(Cadastros, EmptyRequiredNamesAreToldAndNothingIsWritten) {
  const struct {
    const TNdlgFichaClass* cls;
    QString tabela, mensagem;
    int tamanho; // of the first box
    int email;   // the index of the e-mail box, where something is typed
    QString campos;
    QVariant valores;
  } casos[] = {
      {&m_forn, "Forn", "O campo 'Razão Social' deve ter um valor.", 80, 6},
      {&m_emp, "Emp", "O campo 'Empresa' deve ter um valor.", 60, 7},
      {&m_usr, "Usr", "O campo 'Nome do Usuário' deve ter um valor.", 60, 3, "Emp_Id", QVariantList{1}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tabela.toStdString());
    m_contexto.prompter.clearShown();
    const int antes = valor("select count(*) from " + c.tabela).toInt();
    bool emEdicao = false;
    int tamanho = 0;
    QString mantido;
    quandoModalDe<TNdlgFichaPags>([&](TNdlgFichaPags* f) {
      // The first edit box on the master page is the required name, which is left empty.
      auto* primeira = f->pgMestre->findChildren<TNDBEdit*>().value(0);
      tamanho = primeira->maxLength();
      auto* email = f->pgMestre->findChildren<TNDBEdit*>().value(c.email);
      escrever(email, "São João d'Aliança");
      f->btnOk->click();
      // Read right after OK: the form must still be shown, with the dataset in insert state.
      emEdicao = f->isVisible() && f->dtsMestre->State() == TNDataSetState::Insert;
      mantido = email->text();
      // Cancel closes the form, so exbInc returns.
      f->btnCcl->click();
    });
    // Only the user case passes a preset field: company id 1.
    c.cls->exbInc(c.campos, c.valores, {});
    EXPECT_EQ(ditos().value(0), c.mensagem);
    EXPECT_TRUE(emEdicao);
    EXPECT_EQ(mantido, "São João d'Aliança");
    EXPECT_EQ(tamanho, c.tamanho);
    // No row was added.
    EXPECT_EQ(valor("select count(*) from " + c.tabela).toInt(), antes);
  }
}

// The dependent pages show the record's rows when they come to the front.
TEST_F(Cadastros, DependentPagesListTheRecordsRows) {
  // A supplier and a user that have rows in the dependent table, so their pages have something to
  // list.
  const int forn = valor("select min(Forn_Id) from Prod").toInt();
  const int usr = valor("select min(Usr_Id) from Form").toInt();
  const struct {
    const TNdlgFichaClass* cls;
    int id;
    QString contagem;
    QStringList titulos;
  } casos[] = {
      {&m_forn,
       forn,
       QStringLiteral("select count(*) from Prod where Forn_Id = %1").arg(forn),
       {"Produto", "Grupo de Produtos"}},
      {&m_usr,
       usr,
       QStringLiteral("select count(*) from Form where Usr_Id = %1").arg(usr),
       {"Formulação", "Data de Cadastro", "Status", "Cliente"}},
      {&m_emp, 1, "select count(*) from Usr where Emp_Id = 1", {"Usuário", "Telefone", "Celular", "e-mail"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.contagem.toStdString());
    int linhas = -1;
    QStringList titulos;
    bool fechada = false;
    quandoModalDe<TNdlgFichaPags>([&](TNdlgFichaPags* f) {
      f->pgc->setCurrentIndex(1);
      auto* frame = f->pgc->currentWidget()->findChild<TNframeGridDep*>();
      const QAbstractItemModel* m = frame->grid->model();
      linhas = m->rowCount();
      for (int col = 0; col < m->columnCount(); ++col)
        if (!frame->grid->isColumnHidden(col))
          titulos << m->headerData(col, Qt::Horizontal).toString();
      // Sending the page back leaves its frame without a dataset, which fechada records.
      f->pgc->setCurrentIndex(0);
      fechada = !frame->dtsFrame->DataSet();
      f->btnCcl->click();
    });
    c.cls->exbEdt(c.id, {}, QVariant(), {});
    EXPECT_EQ(linhas, valor(c.contagem).toInt());
    // At least one row, so an empty grid cannot pass by matching an empty count.
    EXPECT_GT(linhas, 0);
    EXPECT_EQ(titulos, c.titulos);
    EXPECT_TRUE(fechada);
  }
}

// One company only: with one registered, "Incluir" warns and opens nothing; without any,
// it opens the company form, whose "Procurar" takes the chosen logo.
TEST(Empresa, OnlyOneCompanyAndTheLogoFromTheFileDialog) {
  // A database of its own; the single Emp row found at the end shows it starts with no company.
  FreshDatabase db;
  ContextoTeste contexto{db.db()};
  TfchEmpClass emp(contexto.ctx);
  const QString logo = qEnvironmentVariable("QV_SOURCE_DIR") + "/src/app/resources/logo.svg";
  // Queues the logo path as the file dialog's answer to Procurar.
  contexto.prompter.push(logo);
  quandoModalDe<TlstEmp>([&](TlstEmp* l) {
    EXPECT_EQ(l->windowTitle(), "Cadastro de Empresas");
    quandoModalDe<TfchEmp>([&](TfchEmp* f) {
      escrever(f->pgMestre->findChildren<TNDBEdit*>().value(0), "Açaí Adubos");
      escrever(f->pgMestre->findChildren<TNDBEdit*>().value(1), "Açaí Adubos Ltda.");
      f->btnProcurar->click();
      f->btnOk->click();
    });
    // The first Incluir opens the company form, driven by the inner hook; the second finds one
    // company and only warns.
    l->btnInc->click();
    l->btnInc->click(); // now refused
    l->reject();
  });
  emp.List();
  QSqlQuery q(db.db());
  // count(*) over () puts the total row count on the same row, so one query checks the values and
  // that there is a single company.
  ASSERT_TRUE(q.exec("select Emp_Nome, Emp_Logo, count(*) over () from Emp"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Açaí Adubos");
  EXPECT_EQ(q.value(1).toString(), logo);
  EXPECT_EQ(q.value(2).toInt(), 1);
  // Exactly two prompts: the file dialog, then the one-company warning.
  ASSERT_EQ(contexto.prompter.shown().size(), 2);
  EXPECT_EQ(contexto.prompter.shown()[0].kind, "open");
  EXPECT_EQ(contexto.prompter.shown()[0].text, "Selecione o logotipo da empresa");
  EXPECT_EQ(contexto.prompter.shown()[1].kind, "warning");
  EXPECT_EQ(contexto.prompter.shown()[1].text, RegrasEmpresa::kApenasUma);
}

} // namespace
