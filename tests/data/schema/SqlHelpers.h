#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <gtest/gtest.h>
#include <vector>

namespace qv::test {

// A NULL of the given type, bound as a database NULL.
QVariant nullInt();
QVariant nullText();

// Runs one statement with positional arguments; a failure fails the test with the
// statement and the engine's text.
void execOk(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});

// Runs a statement that must fail and returns the engine's text of the failure
// (empty, with a test failure, when it succeeded).
QString execError(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});

// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});
int count(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});

// Every row, each column converted to text (NULL as "<null>"), so results compare
// as plain strings; NUMERIC columns should be cast to VARCHAR in the statement.
std::vector<QStringList> rows(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});

// Executes a stored procedure with positional arguments and returns its output row
// (empty for a procedure without outputs); callError expects it to fail and returns
// the engine's text.
QVariantList call(const QSqlDatabase& db, const QString& procedure, const QVariantList& args);
QString callError(const QSqlDatabase& db, const QString& procedure, const QVariantList& args);

// A small, complete world: company, user, supplier, two groups (incompatible),
// nutrient group, nutrients N (1), P2O5 (2), K2O (3), raw materials Ureia (1),
// MAP (2) and KCl (3) with compositions, client 1 "Fazenda Boa Vista" with Ureia and
// MAP in its library, a contact, and solution 1 "04-14-08" (type 0, code "F1") with
// requirements for N and P2O5 and both library raw materials. Keys are explicit;
// the generators are moved past them.
void seedWorld(const QSqlDatabase& db);

// The seeded database shared by every test of this executable (creating a database
// costs seconds). Each test runs inside a transaction that is rolled back afterwards,
// so every test starts from the same seeded world.
class WorldTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  static QSqlDatabase db();
};

} // namespace qv::test
