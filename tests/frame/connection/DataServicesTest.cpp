/*
 * Exercises DataServices against a freshly created database: drawing keys from generators,
 * look-ups and counts by name or client, and the wrappers around stored computations that copy,
 * clear and delete rows. Each test builds its own FreshDatabase and seeds rows directly through
 * the helpers below, which insert with explicit ids. It then checks each service's answer against
 * an independent query. The last test passes true to the fixture and relies on Form rows already
 * being there, since it copies the lowest existing Form_Id.
 */
#include "DbFixture.h"

#include "data/EUserException.h"
#include "frame/DataServices.h"
#include "frame/SqlTrace.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Returns the first column of the first row as an int. It returns -1 when no row comes back, so a
// missing row can't be mistaken for a count of 0.
int scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery q(db);
  Sql::execOrThrow(q, sql, values);
  return q.next() ? q.value(0).toInt() : -1;
}

// Inserts with an explicit id and bypasses the generator, so each test knows its keys in advance.
// Cli_RS is derived from the name.
void addClient(const QSqlDatabase& db, int id, const QString& name) {
  QSqlQuery q(db);
  Sql::execOrThrow(q, "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (?, ?, ?)",
                   {id, name, name + " Ltda"});
}

// Every other column gets a fixed value, so only the id, the owning client and the name vary
// between calls.
void addForm(const QSqlDatabase& db, int id, int cliId, const QString& name) {
  QSqlQuery q(db);
  Sql::execOrThrow(q,
                   "insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, "
                   "Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos) "
                   "values (?, ?, ?, current_timestamp, 0, 5, 'T', 'T', 'T', 'F')",
                   {id, cliId, name});
}

} // namespace

TEST(DataServices, KeysComeFromTheGeneratorsAndAFilledKeyIsKept) {
  test::FreshDatabase fx;
  DataServices s(fx.db());
  // Generator names are matched without regard to case, so the lower-case call advances the same
  // generator and yields first + 1.
  const int first = s.Get_Id("GEN_CLI");
  EXPECT_EQ(s.Get_Id("gen_cli"), first + 1);
  QVariant key = 42;
  // Gen_Id keeps a key that already holds a value, so 42 survives the call.
  s.Gen_Id(key, "GEN_CLI");
  EXPECT_EQ(key.toInt(), 42);
  // A typed but null int counts as empty, so this call draws the next key from the generator.
  QVariant empty(QMetaType::fromType<int>());
  s.Gen_Id(empty, "GEN_CLI");
  EXPECT_EQ(empty.toInt(), first + 2); // the kept key consumed nothing
  // Generator names are the program's own: anything else never reaches the statement.
  EXPECT_THROW(s.Get_Id("GEN_CLI,1) from RDB$DATABASE; --"), EDatabaseError);
  // An unknown generator name is refused with the same error as a malformed one.
  EXPECT_THROW(s.Get_Id("GEN_NADA"), EDatabaseError);
}

TEST(DataServices, LookUpsAndCountsBindTheirValues) {
  test::FreshDatabase fx;
  DataServices s(fx.db());
  addClient(fx.db(), 1, "Fazenda D'Ouro");
  addClient(fx.db(), 2, "Cooperativa Sul");
  // The apostrophes show that values are bound rather than pasted into the SQL text. Giving two
  // clients the same solution name makes a look-up without a client ambiguous.
  addForm(fx.db(), 10, 1, "NPK d'água");
  addForm(fx.db(), 11, 2, "NPK d'água");
  addForm(fx.db(), 12, 2, "20-00-20");
  EXPECT_EQ(s.Get_Cli_Id("Fazenda D'Ouro"), 1);
  // An unknown client name gives 0, while the unknown solution name below gives a null variant
  // instead.
  EXPECT_EQ(s.Get_Cli_Id("ninguém"), 0);
  // Without a client, either of the two rows with this name may be returned.
  EXPECT_TRUE(QList<int>({10, 11}).contains(s.Get_Form_Id("NPK d'água").toInt()));
  EXPECT_TRUE(s.Get_Form_Id("não existe").isNull());
  // Passing the client narrows the search, and client 2 owns solution 11.
  EXPECT_EQ(s.Get_Form_Id("NPK d'água", 2), 11);
  // A name that exists only under another client is not found, and the result is 0 rather than
  // null.
  EXPECT_EQ(s.Get_Form_Id("20-00-20", 1), 0);
  EXPECT_EQ(s.Count_Cli_Form(2), 2);
  // No RelCliProd rows were added for client 2, so the count is 0.
  EXPECT_EQ(s.Count_Cli_RelCliProd(2), 0);
}

TEST(DataServices, StoredComputationsThroughTheirWrappers) {
  test::FreshDatabase fx(true);
  DataServices s(fx.db());
  const int forms = scalar(fx.db(), "select count(*) from Form");
  const int formId = scalar(fx.db(), "select min(Form_Id) from Form");
  const int cliId = scalar(fx.db(), "select Cli_Id from Form where Form_Id = ?", {formId});
  // Client 0 and an empty name pass NULLs: same client, a name that does not clash.
  const int copy = s.CP_Form(formId, 0, QString());
  EXPECT_GT(copy, 0);
  EXPECT_EQ(scalar(fx.db(), "select Cli_Id from Form where Form_Id = ?", {copy}), cliId);
  // The copy carries as many RelFormProd rows as its source.
  EXPECT_EQ(scalar(fx.db(), "select count(*) from RelFormProd where Form_Id = ?", {copy}),
            scalar(fx.db(), "select count(*) from RelFormProd where Form_Id = ?", {formId}));
  EXPECT_EQ(scalar(fx.db(), "select count(*) from Form"), forms + 1);

  // count of a column skips nulls, so a result of 0 means no RelFormProd row of the copy still
  // holds a RelFormProd_Max value.
  s.Clear_RelFormProd_UsoMax(copy);
  EXPECT_EQ(scalar(fx.db(), "select count(RelFormProd_Max) from RelFormProd where Form_Id = ?", {copy}), 0);

  // With a null code, each uniqueness check reports no clash.
  EXPECT_TRUE(s.check_uq_Cli_Cod(cliId, QVariant()));
  EXPECT_TRUE(s.check_uq_Form_Cod(formId, QVariant(), cliId));
  EXPECT_TRUE(s.check_uq_Prod_Cod(1, QVariant()));

  // The clone owns as many solutions as its source, which shows CP_Cli copies the client's
  // solutions along with the client.
  const int clone = s.CP_Cli(cliId, "Clone de teste");
  EXPECT_EQ(s.Count_Cli_Form(clone), s.Count_Cli_Form(cliId));
  // After Del_Cli, the client row, its solutions and its RelCliProd rows all count as zero.
  s.Del_Cli(clone);
  EXPECT_EQ(scalar(fx.db(), "select count(*) from Cli where Cli_Id = ?", {clone}), 0);
  EXPECT_EQ(s.Count_Cli_Form(clone), 0);
  EXPECT_EQ(s.Count_Cli_RelCliProd(clone), 0);
}
