/*
 * Checks the database layer through a fresh database: exact numeric round trips via Sql::numeric,
 * UTF-8 text whose limit counts characters, a clean error when creation can't write its file,
 * nesting of Transaction objects on one connection, SqlTrace recording only while active, and
 * forced writes being on in a created file. The local scalar helper returns the raw QVariant so
 * each caller picks its own conversion. It returns an invalid QVariant when no row comes back.
 */
#include "DbFixture.h"

#include "data/EUserException.h"
#include "frame/DataServices.h"
#include "frame/DatabaseCreator.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery q(db);
  Sql::execOrThrow(q, sql, values);
  return q.next() ? q.value(0) : QVariant();
}

} // namespace

TEST(Database, NumericColumnsRoundTripExactly) {
  test::FreshDatabase fx;
  QSqlQuery q(fx.db());
  Sql::execOrThrow(q, "insert into Forn (Forn_Id, Forn_RS) values (1, 'F')");
  Sql::execOrThrow(q,
                   "insert into Prod (Prod_Id, Forn_Id, Prod_Nome, Prod_Custo, Prod_Moeda, Prod_UsoMax) "
                   "values (?, 1, ?, ?, 0, ?)",
                   {1, "Ureia", 512.1234, 45.123456});
  // Each case pairs a column with the scale passed to Sql::numeric. The value written has exactly
  // that many decimals: 512.1234 has four and 45.123456 has six.
  const struct {
    const char* column;
    int scale;
    double expected;
  } cases[] = {{"Prod_Custo", 4, 512.1234}, {"Prod_UsoMax", 6, 45.123456}};
  for (const auto& c : cases) {
    const QVariant raw =
        scalar(fx.db(), QStringLiteral("select %1 from Prod where Prod_Id = 1").arg(c.column));
    // Sql::numeric takes the raw column value and the column's scale, and the double it yields
    // must equal the written literal exactly.
    EXPECT_EQ(Sql::numeric(raw, c.scale).toDouble(), c.expected) << c.column;
    // The stored value is exact: the engine's own text shows no stray digits.
    const QString text =
        scalar(fx.db(), QStringLiteral("select cast(%1 as varchar(30)) from Prod").arg(c.column)).toString();
    // QString::number with 'f' and the scale gives the expected text; for example, 45.123456 at
    // scale 6 gives "45.123456".
    EXPECT_EQ(text, QString::number(c.expected, 'f', c.scale)) << c.column;
  }
  // A null double stays null through Sql::numeric instead of turning into 0.
  EXPECT_TRUE(Sql::numeric(QVariant(QMetaType::fromType<double>()), 4).isNull());
}

TEST(Database, TextIsUtf8AndLengthsCountCharacters) {
  test::FreshDatabase fx;
  QSqlQuery q(fx.db());
  // 30 accented characters fill GrpNutr_Nome VARCHAR(30) exactly.
  const QString name = QString(30, QChar(0x00E7));
  Sql::execOrThrow(q, "insert into GrpNutr (GrpNutr_Id, GrpNutr_Nome, GrpNutr_Cor) values (1, ?, 0)", {name});
  EXPECT_EQ(scalar(fx.db(), "select GrpNutr_Nome from GrpNutr").toString(), name);
  // Thirty of these two-byte characters were accepted, but one character more is refused, so the
  // VARCHAR limit counts characters and not encoded bytes. Sql::exec reports the refusal by
  // returning false.
  EXPECT_FALSE(Sql::exec(q, "insert into GrpNutr (GrpNutr_Id, GrpNutr_Nome, GrpNutr_Cor) values (2, ?, 0)",
                         {name + "x"}));
}

TEST(Database, CreationFailsCleanlyOnABadPath) {
  test::TempHome home;
  try {
    // The nested folders don't exist under the temporary home, so creation must fail before any
    // database file is made.
    DatabaseCreator::create(home.path() + "/no/such/folder/x.fdb", "SYSDBA", "pinecloud", false);
    FAIL() << "expected an error";
  } catch (const EDatabaseError& e) {
    // Only the message's fixed opening is matched, so any detail after it can vary.
    EXPECT_TRUE(e.message().startsWith("Não foi possível criar o banco de dados"))
        << e.message().toStdString();
  }
}

TEST(Transaction, InnerTransactionsJoinAndOnlyTheOutermostCommits) {
  test::FreshDatabase fx;
  QSqlDatabase db = fx.db();
  {
    Transaction outer(db);
    {
      // This one opens while outer is still open, so it joins outer's work, and its commit doesn't
      // end the transaction.
      Transaction inner(db);
      QSqlQuery q(db);
      Sql::execOrThrow(q, "insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (1, 'A')");
      inner.commit();
    }
    EXPECT_TRUE(Transaction::isOpen(db));
    // Not committed yet: another connection does not see the row.
    QSqlDatabase other = test::openConnection(fx.path(), "other_tx");
    EXPECT_EQ(scalar(other, "select count(*) from GrpProd").toInt(), 0);
    other.close();
    outer.commit();
  }
  // removeDatabase runs only after the block has ended and the handle other has been destroyed, so
  // no QSqlDatabase copy still refers to the connection name.
  QSqlDatabase::removeDatabase("other_tx");
  // Once outer commits, no transaction remains open and the row is visible.
  EXPECT_FALSE(Transaction::isOpen(db));
  EXPECT_EQ(scalar(db, "select count(*) from GrpProd").toInt(), 1);
}

TEST(Transaction, AFailedInnerStepRollsTheWholeWorkBack) {
  test::FreshDatabase fx;
  QSqlDatabase db = fx.db();
  {
    Transaction outer(db);
    QSqlQuery q(db);
    Sql::execOrThrow(q, "insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (1, 'A')");
    { Transaction inner(db); } // gave up without commit
    // The inner transaction was destroyed without committing, which marks the shared work as
    // failed. The outer commit therefore throws, and the insert is rolled back.
    EXPECT_THROW(outer.commit(), EDatabaseError);
  }
  EXPECT_EQ(scalar(db, "select count(*) from GrpProd").toInt(), 0);
  // The connection is usable again afterwards.
  Transaction t(db);
  QSqlQuery q(db);
  Sql::execOrThrow(q, "insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (2, 'B')");
  t.commit();
  EXPECT_EQ(scalar(db, "select count(*) from GrpProd").toInt(), 1);
}

TEST(SqlTrace, RecordsStatementsWithTheirValuesOnlyWhenActive) {
  test::FreshDatabase fx;
  // SqlTrace is process-wide state, so it is cleared both before and after the test to leave an
  // empty, inactive trace for other tests.
  SqlTrace::clear();
  QSqlQuery q(fx.db());
  Sql::execOrThrow(q, "select count(*) from Cli where Cli_Nome = ?", {"sem traço"});
  // Tracing is off by default, so the first statement records nothing.
  EXPECT_TRUE(SqlTrace::lines().isEmpty());
  SqlTrace::setActive(true);
  Sql::execOrThrow(q, "select count(*) from Cli where Cli_Nome = ?", {"com traço"});
  SqlTrace::setActive(false);
  ASSERT_EQ(SqlTrace::lines().size(), 1);
  // The recorded line carries the bound value, not just the placeholder.
  EXPECT_TRUE(SqlTrace::lines().first().contains("com traço"));
  SqlTrace::clear();
}

TEST(Database, ACreatedDatabaseWritesThroughToDisk) {
  // Creation switches forced writes off for speed; the file handed over must have them on.
  test::FreshDatabase fx;
  // MON$FORCED_WRITES reads 1 when every write goes straight to disk.
  EXPECT_EQ(scalar(fx.db(), "select MON$FORCED_WRITES from MON$DATABASE").toInt(), 1);
}
