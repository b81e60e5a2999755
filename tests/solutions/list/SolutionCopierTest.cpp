/*
 * Exercises SolutionCopier against the demo database. Each case opens a copier on origin solution
 * 1, overwrites the destination's name and client through the fixture's destino helper, then calls
 * Copiar. It then checks either the user error raised or the rows written. Counts taken with
 * contar before and after each attempt show two outcomes. A refused copy leaves the Form table
 * unchanged and the destination still in Insert. An accepted copy adds one Form row with as many
 * RelFormProd and RelFormNutr rows as the origin.
 */
#include "DbFixture.h"

#include "data/EUserException.h"
#include "solutions/SolutionCopier.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Expected whenever the destination client already has a solution with that name, whether it is
// the origin's own client or another one.
const QString kRecusa = "O cliente já tem uma formulação com esse nome. Altere o nome para salvar.";

// Binds the values positionally in list order and returns the first column of the first row as an
// int. A failed exec or an empty result gives -1, so a count comparison fails instead of quietly
// matching 0.
int contar(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery q(db);
  q.prepare(sql);
  for (const QVariant& v : values)
    q.addBindValue(v);
  if (!q.exec() || !q.next())
    return -1;
  return q.value(0).toInt();
}

int solucoes(QSqlDatabase db) {
  return contar(db, "select count(*) from Form");
}

// Solution 1 of the demo database is "04-14-08" of client 1; client 2 has "10-10-10".
class Copier : public ::testing::Test {
protected:
  // Writes straight into the destination record, so each case starts from the origin's defaults
  // and changes only name and client.
  void destino(SolutionCopier& c, const QVariant& nome, const QVariant& cliId) {
    c.destino().FieldByName("FORM_NOME").setValue(nome);
    c.destino().FieldByName("CLI_ID").setValue(cliId);
  }
  // gtest builds a new fixture, and with it this database object, for every test.
  test::FreshDatabase m_db{true};
};

} // namespace

TEST_F(Copier, OpensWithTheOriginsClientAndName) {
  SolutionCopier c(m_db.db(), 1);
  EXPECT_EQ(c.origFormNome(), "04-14-08");
  EXPECT_EQ(c.origCliId(), 1);
  EXPECT_EQ(c.origCliNome(), "Cooperativa Vale do Rio Claro");
  // A new copier is already in Insert and prefilled with the origin's name and client. Pressing on
  // without edits therefore meets the duplicate-name check.
  EXPECT_EQ(c.destino().State(), TNDataSetState::Insert);
  EXPECT_EQ(c.destino().FieldByName("FORM_NOME").AsString(), "04-14-08");
  EXPECT_EQ(c.destino().FieldByName("CLI_ID").AsInteger(), 1);
  EXPECT_EQ(c.destino().FieldByName("CLI_NOME").AsString(), "Cooperativa Vale do Rio Claro");
}

TEST_F(Copier, RefusedDestinationsWriteNothingAndStayBeingEdited) {
  const struct {
    const char* nome;
    QVariant cliId;
    QString message;
  } cases[] = {
      {"04-14-08", 1, kRecusa},   // its own client, name unchanged
      {"10-10-10", 2, kRecusa},   // another client's existing solution
      {"04-14-08  ", 1, kRecusa}, // the database compares names without trailing blanks
      {"", 2, "O campo 'Nome da Formulação' deve ter um valor."},
      {"   ", 2, "O campo 'Nome da Formulação' deve ter um valor."},
      {"Nova", QVariant(), "O campo 'Cliente' deve ter um valor."},
  };
  // Counted once, because every refused case must leave this same total.
  const int antes = solucoes(m_db.db());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nome);
    SolutionCopier copier(m_db.db(), 1);
    // An empty name is passed as a null QVariant rather than an empty string. A name of only
    // blanks stays a string, yet both must get the required-field message.
    destino(copier, QString::fromUtf8(c.nome).isEmpty() ? QVariant() : QVariant(QString::fromUtf8(c.nome)),
            c.cliId);
    try {
      copier.Copiar();
      ADD_FAILURE() << "copied";
    } catch (const EUserException& e) {
      EXPECT_EQ(e.message(), c.message);
    }
    // After a refusal the destination stays in Insert, so the same copier could be corrected and
    // tried again.
    EXPECT_EQ(copier.destino().State(), TNDataSetState::Insert);
    EXPECT_EQ(solucoes(m_db.db()), antes);
  }
}

TEST_F(Copier, AcceptedDestinationsGetACopyWithAllItsRows) {
  const struct {
    const char* nome;
    int cliId;
  } cases[] = {
      {"04-14-08", 2},         // same name, another client
      {"04-14-08 (cópia)", 1}, // its own client, new name
  };
  // Origin 1's product and nutrient row counts. The ASSERT_GTs below keep the copy comparisons
  // from passing as 0 == 0.
  const int prods = contar(m_db.db(), "select count(*) from RelFormProd where Form_Id = 1");
  const int nutrs = contar(m_db.db(), "select count(*) from RelFormNutr where Form_Id = 1");
  ASSERT_GT(prods, 0);
  ASSERT_GT(nutrs, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nome);
    SolutionCopier copier(m_db.db(), 1);
    destino(copier, QString::fromUtf8(c.nome), c.cliId);
    // Copiar returns the new solution's id, which the queries below look up.
    const int novo = copier.Copiar();
    ASSERT_GT(novo, 0);
    EXPECT_EQ(contar(m_db.db(),
                     "select count(*) from Form where Form_Id = ? and Form_Nome = ? and Cli_Id = ?",
                     {novo, QString::fromUtf8(c.nome), c.cliId}),
              1);
    EXPECT_EQ(contar(m_db.db(), "select count(*) from RelFormProd where Form_Id = ?", {novo}), prods);
    EXPECT_EQ(contar(m_db.db(), "select count(*) from RelFormNutr where Form_Id = ?", {novo}), nutrs);
  }
}

TEST_F(Copier, CancellingDropsTheEditAndAnUnknownOriginIsAUserError) {
  const int antes = solucoes(m_db.db());
  {
    SolutionCopier copier(m_db.db(), 1);
    destino(copier, "Outra", 2);
    copier.Cancelar();
    // Cancelar returns the destination to Browse. Leaving the block destroys the copier, and the
    // count after it shows nothing was written.
    EXPECT_EQ(copier.destino().State(), TNDataSetState::Browse);
  }
  EXPECT_EQ(solucoes(m_db.db()), antes);
  try {
    // The constructor itself throws for an origin that does not exist, so FAIL is reached only if
    // construction returns.
    SolutionCopier copier(m_db.db(), 999);
    FAIL();
  } catch (const EUserException& e) {
    EXPECT_EQ(e.message(), "Solução 999 não encontrada.");
  }
}
