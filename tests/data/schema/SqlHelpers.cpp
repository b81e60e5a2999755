/*
 * Runs SQL for the tests against one shared, seeded database and turns any error into a non-fatal
 * gtest failure instead of an exception. Every helper goes through run, which prepares the
 * statement, binds positional arguments in order and executes it; on failure the helper reports
 * the statement with the engine message and returns an empty result. A global test environment
 * creates the database once and seeds it with seedWorld before any test. WorldTest then wraps each
 * test in a transaction that TearDown rolls back, so every test starts from the same rows.
 */
#include "SqlHelpers.h"

#include "DbFixture.h"

#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

namespace qv::test {

namespace {

// Returns false if either prepare or exec fails, leaving the reason in q.lastError() for the
// caller. Forward-only is set before prepare, so rows are read once in order without being cached.
bool run(QSqlQuery& q, const QString& sql, const QVariantList& args) {
  q.setForwardOnly(true);
  if (!q.prepare(sql))
    return false;
  for (const QVariant& a : args)
    q.addBindValue(a);
  return q.exec();
}

// Puts the statement first and the driver's full error text on an indented second line.
QString describe(const QString& sql, const QSqlQuery& q) {
  return sql + QStringLiteral("\n  -> ") + q.lastError().text();
}

} // namespace

// Built from a QMetaType, so this is a null value that still carries its type rather than an
// invalid QVariant. The binding therefore knows what kind of NULL it sends.
QVariant nullInt() {
  return QVariant(QMetaType::fromType<int>());
}
QVariant nullText() {
  return QVariant(QMetaType::fromType<QString>());
}

void execOk(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
  QSqlQuery q(db);
  // ADD_FAILURE records the error but lets the test continue with its later checks.
  if (!run(q, sql, args))
    ADD_FAILURE() << describe(sql, q).toStdString();
}

QString execError(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
  QSqlQuery q(db);
  // A statement that succeeds here is itself the failure. The empty return then makes an isEmpty()
  // check in the caller fail as well.
  if (run(q, sql, args)) {
    ADD_FAILURE() << "expected an error from: " << sql.toStdString();
    return {};
  }
  // databaseText() returns only the engine's message, without the driver prefix that describe
  // includes.
  return q.lastError().databaseText();
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
  QSqlQuery q(db);
  if (!run(q, sql, args)) {
    ADD_FAILURE() << describe(sql, q).toStdString();
    return {};
  }
  // No row yields an invalid QVariant, which count() turns into 0.
  return q.next() ? q.value(0) : QVariant();
}

int count(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
  // A failed statement and an empty result both produce 0. Only the failed statement also records
  // a test failure.
  return scalar(db, sql, args).toInt();
}

std::vector<QStringList> rows(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
  std::vector<QStringList> result;
  QSqlQuery q(db);
  if (!run(q, sql, args)) {
    ADD_FAILURE() << describe(sql, q).toStdString();
    return result;
  }
  while (q.next()) {
    QStringList row;
    // Every column of each row is converted to text, so whole results compare with a single
    // equality.
    for (int i = 0; i < q.record().count(); ++i) {
      const QVariant v = q.value(i);
      // "<null>" keeps NULL distinct from an empty string. trimmed() drops the trailing blanks
      // that fixed-length CHAR values can carry.
      row << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
    }
    result.push_back(row);
  }
  return result;
}

namespace {

// Builds one "?" per argument. For example, procedure P with three arguments gives "execute
// procedure P (?, ?, ?)", and zero arguments gives "()".
QString callText(const QString& procedure, int argCount) {
  QStringList marks;
  for (int i = 0; i < argCount; ++i)
    marks << QStringLiteral("?");
  return QStringLiteral("execute procedure %1 (%2)").arg(procedure, marks.join(QStringLiteral(", ")));
}

} // namespace

QVariantList call(const QSqlDatabase& db, const QString& procedure, const QVariantList& args) {
  QSqlQuery q(db);
  // The placeholder count always equals args.size(), so each argument binds to exactly one marker.
  const QString sql = callText(procedure, int(args.size()));
  QVariantList out;
  if (!run(q, sql, args)) {
    ADD_FAILURE() << describe(sql, q).toStdString();
    return out;
  }
  // Qt's Firebird driver crashes when next() is called on a procedure without outputs
  if (q.record().count() > 0 && q.next())
    for (int i = 0; i < q.record().count(); ++i)
      out << q.value(i);
  return out;
}

QString callError(const QSqlDatabase& db, const QString& procedure, const QVariantList& args) {
  // Reuses execError, so a procedure that succeeds is reported as a failure and returns empty
  // text.
  return execError(db, callText(procedure, int(args.size())), args);
}

void seedWorld(const QSqlDatabase& db) {
  // Rows are listed with each referenced key inserted before the rows that use it, for example Emp
  // 1 before Usr 1 and Prod 1–3 before RelProdNutr. The inserts with bare VALUES lists depend on
  // the table's declared column order.
  static const char* const statements[] = {
      "insert into Emp (Emp_Id, Emp_Nome, Emp_RS) values (1, 'Quorvane Agro', 'Quorvane Agro Ltda')",
      "insert into Usr (Usr_Id, Emp_Id, Usr_Nome, Usr_Login, Usr_Padrao) values (1, 1, 'Ana Souza', 'ana', "
      "'T')",
      "insert into Forn (Forn_Id, Forn_RS) values (1, 'Fertilizantes do Brasil S.A.')",
      "insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (1, 'Nitrogenados')",
      "insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (2, 'Fosfatados')",
      "insert into IcpGrpProd (GrpProd1_Id, GrpProd2_Id) values (1, 2)",
      "insert into GrpNutr (GrpNutr_Id, GrpNutr_Nome, GrpNutr_Cor, GrpNutr_Ordem) values (1, 'Macro', 255, "
      "1)",
      "insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Padrao)"
      " values (1, 1, 'Nitrogênio', 'N', 0, 0, 'T')",
      "insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Padrao)"
      " values (2, 1, 'Fósforo', 'P2O5', 0, 0, 'T')",
      "insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Padrao)"
      " values (3, 1, 'Potássio', 'K2O', 0, 0, 'F')",
      "insert into Prod (Prod_Id, GrpProd_Id, Forn_Id, Prod_Nome, Prod_Cod, Prod_Custo, Prod_Moeda, "
      "Prod_UsoMax)"
      " values (1, 1, 1, 'Ureia', 'UR45', 2500.1234, 0, 100)",
      "insert into Prod (Prod_Id, GrpProd_Id, Forn_Id, Prod_Nome, Prod_Cod, Prod_Custo, Prod_Moeda, "
      "Prod_UsoMax)"
      " values (2, 2, 1, 'MAP 11-52', NULL, 600.5, 1, 40)",
      "insert into Prod (Prod_Id, Prod_Nome, Prod_Cod, Prod_Custo, Prod_Moeda, Prod_UsoMax)"
      " values (3, 'Cloreto de Potássio', 'KCL', 2100, 0, 60.5)",
      "insert into RelProdNutr values (1, 1, 45)",
      "insert into RelProdNutr values (2, 1, 11)",
      "insert into RelProdNutr values (2, 2, 52)",
      "insert into RelProdNutr values (2, 3, 0)",
      "insert into RelProdNutr values (3, 3, 60.123456)",
      "insert into Cli (Cli_Id, Cli_Nome, Cli_RS, Cli_Cod, Cli_Fabr_Cod, Cli_CNPJ, Cli_Cidade, Cli_UF,"
      " Cli_Prods_Acresc, Cli_Prods_Margem, Cli_Prods_Moeda)"
      " values (1, 'Fazenda Boa Vista', 'Fazenda Boa Vista Agropecuária Ltda', 'C001', 'F01',"
      " '12.345.678/0001-90', 'Rio Verde', 'GO', 10.5, 20, 0)",
      "insert into CliCont (CliCont_Id, Cli_Id, CliCont_Nome) values (1, 1, 'João Pereira')",
      "insert into RelCliProd values (1, 1, 2600.5, 0, 3000, NULL, 100, 'F', 'F')",
      "insert into RelCliProd values (1, 2, 610.25, 1, NULL, 5, 40, 'T', 'T')",
      "insert into RelCliProdNutr values (1, 1, 1, 46)",
      "insert into RelCliProdNutr values (1, 2, 1, 10.5)",
      "insert into RelCliProdNutr values (1, 2, 2, 51.25)",
      "insert into Form (Form_Id, Cli_Id, Usr_Id, Form_Nome, Form_Cod, Form_DataCad, Form_DHUA, Form_Obs,"
      " Form_Tipo, Form_OtimizStatus, Form_Qt, Form_CotDolar, Form_Custo, Form_Preco, Form_Prods_Acresc,"
      " Form_Prods_Margem, Form_RestrICP, Form_RestrProd, Form_RestrProdInt, Form_RestrProdOpc,"
      " Form_TolNutr, Form_TolNutr_MinMax, Form_CliProdAtual, Form_CliProdTodos)"
      " values (1, 1, 1, '04-14-08', 'F1', '2024-01-02 10:00:00', '2024-01-03 11:00:00', 'Plantio de soja',"
      " 0, 1, 100, 5.1234, 1800.5, 2200.75, 10.5, 20, 'T', 'T', 'F', 'F', 'T', 2.5, 'T', 'T')",
      "insert into RelFormNutr values (1, 1, 'T', 4, NULL, 4.1, 4.1)",
      "insert into RelFormNutr values (1, 2, 'T', 14, 16, 14, 14)",
      "insert into RelFormProd (Form_Id, Prod_Id, RelFormProd_Custo, RelFormProd_Moeda, RelFormProd_Restr,"
      " RelFormProd_Min, RelFormProd_Max, RelFormProd_Qt, RelFormProd_Prop, RelFormProd_CustoTotal)"
      " values (1, 1, 2600.5, 0, 'F', NULL, 100, 91.111111, 9.111111, 236.9344)",
      "insert into RelFormProd (Form_Id, Prod_Id, RelFormProd_Custo, RelFormProd_Moeda, RelFormProd_Restr,"
      " RelFormProd_Min, RelFormProd_Max, RelFormProd_Qt, RelFormProd_Prop, RelFormProd_CustoTotal)"
      " values (1, 2, 610.25, 1, 'T', 5, 40, 269.230769, 26.923077, 164.2981)",
      "insert into RelFormProdNutr values (1, 1, 1, 46)",
      "insert into RelFormProdNutr values (1, 2, 1, 10.5)",
      "insert into RelFormProdNutr values (1, 2, 2, 51.25)",
  };
  for (const char* s : statements)
    execOk(db, QString::fromUtf8(s));
  for (const char* gen : {"GEN_CLI", "GEN_CLICONT", "GEN_EMP", "GEN_FORM", "GEN_FORN", "GEN_GRPNUTR",
                          "GEN_GRPPROD", "GEN_Prod", "Gen_Nutr", "Gen_Usr"})
    execOk(db, QStringLiteral("alter sequence %1 restart with 100").arg(QLatin1String(gen)));
}

} // namespace qv::test

namespace qv::test {

namespace {

// Created once, inside RUN_ALL_TESTS, so the application object already exists.
class SharedWorld : public ::testing::Environment {
public:
  void SetUp() override {
    // Runs once before the first test. The database is created and seeded before any WorldTest
    // transaction begins.
    s_db = std::make_unique<FreshDatabase>();
    seedWorld(s_db->db());
  }
  // Releases the shared database after the last test has run.
  void TearDown() override { s_db.reset(); }
  // Stays null until SetUp above has run. WorldTest::SetUp checks it before any test touches the
  // database.
  static inline std::unique_ptr<FreshDatabase> s_db;
};

::testing::Environment* const g_world = ::testing::AddGlobalTestEnvironment(new SharedWorld);

} // namespace

QSqlDatabase WorldTest::db() {
  // Dereferences s_db directly; WorldTest::SetUp asserts beforehand that it exists.
  return SharedWorld::s_db->db();
}

void WorldTest::SetUp() {
  // A fatal assertion ends the test here, before db() would dereference a missing database.
  ASSERT_TRUE(SharedWorld::s_db) << "the shared database could not be created";
  QSqlDatabase d = db();
  // Every statement in the test runs inside this transaction on the shared connection.
  ASSERT_TRUE(d.transaction());
}

void WorldTest::TearDown() {
  QSqlDatabase d = db();
  // Undoes everything the test wrote, for example Prod 50 in the schema tests, so the next test
  // sees only the seed. EXPECT reports a failed rollback without aborting teardown.
  EXPECT_TRUE(d.rollback());
}

} // namespace qv::test
