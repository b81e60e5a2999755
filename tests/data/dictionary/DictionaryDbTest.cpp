/*
 * Runs statements the schema refuses against a fresh database and checks that the data dictionary
 * turns the engine's error texts into user messages. SetUp fills the dictionary, then inserts one
 * client and one solution of that client. Each test then collides with those rows: it deletes the
 * referenced client, repeats a unique name or a primary key, or points the solution at a missing
 * client.
 */
#include "DbFixture.h"
#include "data/NDBDic.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The dictionary against the errors the real engine raises for this schema.
class DictionaryEngine : public ::testing::Test {
protected:
  void SetUp() override {
    InicializarDicionario(m_dic);
    ok("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1, 'Fazenda Boa Esperança', 'Boa Esperança "
       "Ltda')");
    ok("insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, Form_RestrICP, "
       "Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos) "
       "values (1, 1, 'Soja 04-14-08', current_timestamp, 0, 5, 'T', 'T', 'F', 'F')");
  }
  // Setup statements must succeed; a failure reports the driver's error text.
  void ok(const QString& sql) {
    QSqlQuery q(m_db.db());
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
  }
  // The engine's text for a statement it refuses.
  QString refused(const QString& sql) {
    QSqlQuery q(m_db.db());
    EXPECT_FALSE(q.exec(sql));
    // databaseText is the engine's own message, and that is the form these tests hand to the
    // dictionary.
    return q.lastError().databaseText();
  }
  test::FreshDatabase m_db;
  TNDBDic m_dic;
};

} // namespace

TEST_F(DictionaryEngine, ClientWithSolutionsCannotBeDeleted) {
  const QString e = refused("delete from Cli where Cli_Id = 1");
  // The engine names the violated constraint in double quotes, and the dictionary finds the
  // constraint by that quoted name.
  EXPECT_TRUE(e.contains("\"FK_FORM_CLI\"")) << e.toStdString();
  EXPECT_EQ(m_dic.GetErrMsg(e, UpdateKind::Delete),
            "Exclusão não permitida. Há registros de Soluções relacionados ao registro de Cliente / Grupo de "
            "Soluções");
}

TEST_F(DictionaryEngine, DuplicateClientName) {
  const QString e =
      refused("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (2, 'Fazenda Boa Esperança', 'X')");
  // The unique key found in the message is the same entry as the one looked up by name.
  EXPECT_EQ(m_dic.FindUQInMsg(e), m_dic.FindUQ("UQ_CLI_NOME"));
  EXPECT_EQ(m_dic.GetErrMsg(e, UpdateKind::Insert),
            "Já existe um outro registro de Cliente / Grupo de Soluções, com os mesmos valores para Nome.");
}

TEST_F(DictionaryEngine, SolutionNameRepeatedInOneClient) {
  const QString e = refused(
      "insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, Form_RestrICP, "
      "Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos) "
      "values (2, 1, 'Soja 04-14-08', current_timestamp, 0, 5, 'T', 'T', 'F', 'F')");
  // Names are unique within a client, so the same name for client 1 is refused and the message
  // lists both captions.
  EXPECT_EQ(m_dic.GetErrMsg(e, UpdateKind::Insert),
            "Já existe um outro registro de Solução, com os mesmos valores para Nome da Fórmula e Cliente.");
}

TEST_F(DictionaryEngine, MissingReferenceAndPrimaryKey) {
  // Client 99 does not exist, so the foreign key refuses the update and the Modify message says
  // the reference was not found.
  const QString fk = refused("update Form set Cli_Id = 99 where Form_Id = 1");
  EXPECT_EQ(m_dic.GetErrMsg(fk, UpdateKind::Modify),
            "A referencia de Cliente / Grupo de Soluções não foi encontrada.");
  // Cli_Id 1 already exists from SetUp while the name is new, so the primary key is broken rather
  // than the name key.
  const QString pk = refused("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1, 'Outro', 'Outro')");
  EXPECT_EQ(
      m_dic.GetErrMsg(pk, UpdateKind::Insert),
      "Já existe um outro registro de Cliente / Grupo de Soluções, com a mesma identificação primária.");
}
