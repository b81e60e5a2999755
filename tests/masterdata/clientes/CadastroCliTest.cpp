/*
 * Exercises the client register against a fresh database. The fixture's helpers drive the
 * register's dataset the way a form would: open with a null key so the dataset starts empty,
 * insert, set fields, post, apply the updates, and read the generated key back from chave().
 * excluir opens one client by key, deletes it, applies, and turns a refusal into the dictionary's
 * text through the reconcile-error handler. The tests check names, code uniqueness and the margin
 * limit on insert. They also check that contacts are deleted with their client while a solution
 * row blocks the delete.
 */
#include "masterdata/CadastroCli.h"
#include "DbFixture.h"
#include "data/EUserException.h"
#include "data/NDBDic.h"
#include "frame/SqlTrace.h"
#include "framework/NDataSet.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class CadastroCliente : public ::testing::Test {
protected:
  // Null when the query fails or returns no row, so a bad query shows up as a wrong value rather
  // than as an error.
  QVariant valor(const QString& sql) {
    QSqlQuery q(m_db.db());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
  }
  void exec(const QString& sql, const QVariantList& v = {}) {
    QSqlQuery q(m_db.db());
    ASSERT_TRUE(Sql::exec(q, sql, v)) << q.lastError().text().toStdString();
  }
  // A client saved through its register; its key.
  int novo(const QString& nome, const QVariant& cod = {}, const QVariant& margem = {}) {
    CadastroCli c(m_db.db());
    c.sd().Params().setValue("Cli_Id", QVariant());
    c.sd().Open();
    c.sd().Insert();
    c.sd().FieldByName("CLI_NOME").setValue(nome);
    c.sd().FieldByName("CLI_RS").setValue(nome);
    c.sd().FieldByName("CLI_COD").setValue(cod);
    c.sd().FieldByName("CLI_PRODS_MARGEM").setValue(margem);
    c.sd().Post();
    c.sd().ApplyUpdates(0);
    return c.chave().toInt();
  }
  int contato(int cli, const QString& nome) {
    CadastroCliCont c(m_db.db());
    c.sd().Params().setValue("CliCont_Id", QVariant());
    c.sd().Open();
    c.sd().Insert();
    c.sd().FieldByName("CLI_ID").setValue(cli);
    c.sd().FieldByName("CLICONT_NOME").setValue(nome);
    c.sd().Post();
    c.sd().ApplyUpdates(0);
    return c.chave().toInt();
  }
  // Deletes through the register; the dictionary's text of a refusal, empty when done.
  QString excluir(int cli) {
    TNDBDic dic;
    InicializarDicionario(dic);
    QString recusa;
    CadastroCli c(m_db.db());
    // Cancel drops the refused delete; recusa stays empty when the apply meets no error.
    c.sd().events.OnReconcileError = [&](TNDataSet&, const TNDelta&, const EDatabaseError& e, UpdateKind k) {
      recusa = dic.GetErrMsg(e.message(), k);
      return TNReconcileAction::Cancel;
    };
    c.sd().Params().setValue("Cli_Id", cli);
    c.sd().Open();
    c.sd().Delete();
    c.sd().ApplyUpdates(0);
    return recusa;
  }
  test::FreshDatabase m_db;
};

} // namespace

TEST_F(CadastroCliente, KeysCodesAndTheMargin) {
  const int a = novo("Fazenda D'Ávila", "F1");
  EXPECT_GT(a, 0);
  EXPECT_EQ(valor(QString("select Cli_Nome from Cli where Cli_Id = %1").arg(a)).toString(),
            "Fazenda D'Ávila");
  EXPECT_NE(novo("Sem código 1"), novo("Sem código 2")) << "empty codes may repeat";
  try {
    novo("Outra", "F1");
    FAIL() << "a repeated code was saved";
  } catch (const EUserException& e) {
    EXPECT_EQ(e.message(), QString::fromUtf8(CadastroCli::kMsgCodigoDuplicado));
  }
  // A margin of 100 is refused while 99.5 is saved. Together with the refused duplicate, that
  // leaves four clients: a, the two without code and the 99.5 one.
  EXPECT_THROW(novo("Margem cheia", {}, 100), EUserException);
  EXPECT_NE(novo("Margem alta", {}, 99.5), 0);
  EXPECT_EQ(valor("select count(*) from Cli").toInt(), 4);
}

TEST_F(CadastroCliente, ContactsGoWithTheirClientButSolutionsStopTheDelete) {
  const int soContatos = novo("Só contatos");
  contato(soContatos, "Ana");
  contato(soContatos, "Bruno");
  EXPECT_EQ(excluir(soContatos), QString());
  EXPECT_EQ(valor("select count(*) from CliCont").toInt(), 0);
  EXPECT_EQ(valor("select count(*) from Cli").toInt(), 0);

  const int comSolucao = novo("Com solução");
  contato(comSolucao, "Carla");
  // The solution row points at the client, which makes the database refuse the delete.
  exec("insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, Form_RestrICP, "
       "Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos) values (1, ?, 'F1', current_timestamp, 0, 5, "
       "'F', 'F', "
       "'T', 'T')",
       {comSolucao});
  EXPECT_FALSE(excluir(comSolucao).isEmpty()) << "the database refuses, the dictionary tells";
  EXPECT_EQ(valor("select count(*) from CliCont").toInt(), 1) << "nothing half deleted";
  EXPECT_EQ(valor("select count(*) from Cli").toInt(), 1);
}
