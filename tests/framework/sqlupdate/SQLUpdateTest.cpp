/*
 * Tests the builder that turns a row delta into INSERT, UPDATE or DELETE text with positional
 * parameters. The fixture fills a fresh database with two nutrients, a product and one composition
 * row, opens a dataset on that product's rows, marks both ids as keys and points the builder at
 * that dataset. Cases check the statement text for each update mode, the errors for empty or
 * keyless statements and for rows not found, an append-edit-delete round trip, the order and
 * rollback of grouped deletions, and the delta helpers.
 */
#include "DbFixture.h"
#include "framework/NSQLUpdate.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

// Lets gtest print QString values in failure messages; it sits in Qt's namespace so
// argument-dependent lookup finds it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << s.toStdString();
}
QT_END_NAMESPACE

namespace {

// A typed null int, used for a field whose value is NULL; an empty optional passed to fld means
// that side has no value at all, which the classification test tells apart.
const QVariant kNullInt = QVariant(QMetaType::fromType<int>());

// Builds a delta field named name on both name slots, with the given old and new values; an empty
// newV leaves the column unchanged, as the Modified deltas below rely on.
TNDeltaField fld(const char* name, std::optional<QVariant> oldV, std::optional<QVariant> newV,
                 TNFieldType t = TNFieldType::Integer) {
  return TNDeltaField{name, name, t, true, 0, std::move(oldV), std::move(newV)};
}

// A composition row of one raw material: the source dataset carries the provider flags.
class SQLUpdate : public ::testing::Test {
protected:
  // Each test starts from Nutr rows 1 and 2, Prod 1 and one RelProdNutr row (1, 1, 45); the
  // provider flags are set after Open, on the fields it opened.
  void SetUp() override {
    exec("insert into Nutr (Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Padrao) "
         "values (1, 'Nitrogênio', 'N', 0, 0, 'T')");
    exec("insert into Nutr (Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Padrao) "
         "values (2, 'Fósforo', 'P2O5', 0, 0, 'T')");
    exec("insert into Prod (Prod_Id, Prod_Nome, Prod_Moeda, Prod_UsoMax) values (1, 'Ureia', 0, 100)");
    exec("insert into RelProdNutr (Prod_Id, Nutr_Id, RelProdNutr_Qt) values (1, 1, 45)");
    m_ds.setCommandText("select Prod_Id, Nutr_Id, RelProdNutr_Qt from RelProdNutr where Prod_Id = :Prod_Id");
    m_ds.Params().setValue("Prod_Id", 1);
    m_ds.Open();
    m_ds.FieldByName("PROD_ID").setProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    m_ds.FieldByName("NUTR_ID").setProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    m_upd.SetSimpleDataSet(&m_ds);
    m_upd.TableName = "RELPRODNUTR";
    // Given with stray spaces and a tab on purpose; FieldNamesLoseTheirSpaces checks they are
    // stripped.
    m_upd.setFieldNames(" PROD_ID ;  NUTR_ID;\tRELPRODNUTR_QT ");
  }
  void exec(const QString& sql) {
    QSqlQuery q(m_db.db());
    // A failed ASSERT in this void helper returns from the helper only, not from the calling SetUp
    // or test.
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
  }
  QVariant scalar(const QString& sql) {
    QSqlQuery q(m_db.db());
    q.exec(sql);
    // An empty QVariant when the query fails or returns no row.
    return q.next() ? q.value(0) : QVariant();
  }
  // The bound values of the last built statement, in parameter order.
  QVariantList values() const {
    QVariantList r;
    for (const auto& p : m_upd.Params())
      r << p.value;
    return r;
  }
  test::FreshDatabase m_db;
  TNSimpleDataSet m_ds{m_db.db()};
  TNSQLUpdate m_upd;
};

} // namespace

TEST_F(SQLUpdate, FieldNamesLoseTheirSpaces) {
  EXPECT_EQ(m_upd.FieldNames(), "PROD_ID;NUTR_ID;RELPRODNUTR_QT");
}

TEST_F(SQLUpdate, StatementTexts) {
  // An inserted row has only new values; each becomes one placeholder, in field-list order.
  const TNDelta ins(TNUpdateStatus::Inserted, {fld("PROD_ID", {}, 1), fld("NUTR_ID", {}, 2),
                                               fld("RELPRODNUTR_QT", {}, 3.5, TNFieldType::BCD)});
  m_upd.Build(UpdateKind::Insert, ins);
  EXPECT_EQ(m_upd.SQL(), "INSERT INTO RELPRODNUTR (PROD_ID, NUTR_ID, RELPRODNUTR_QT) values (?, ?, ?)");
  EXPECT_EQ(values(), QVariantList({1, 2, 3.5}));

  const TNDelta mod(TNUpdateStatus::Modified, {fld("PROD_ID", 1, {}), fld("NUTR_ID", 2, {}),
                                               fld("RELPRODNUTR_QT", 3.5, 4.0, TNFieldType::BCD)});
  struct Case {
    TNUpdateMode mode;
    QString sql;
  };
  // In every mode the SET part holds only the changed quantity; WhereChanged equals WhereAll here
  // because the only non-key column is the changed one.
  const Case cases[] = {
      {TNUpdateMode::WhereAll,
       "UPDATE RELPRODNUTR SET RELPRODNUTR_QT=? WHERE (PROD_ID=? and NUTR_ID=? and RELPRODNUTR_QT=?)"},
      {TNUpdateMode::WhereChanged,
       "UPDATE RELPRODNUTR SET RELPRODNUTR_QT=? WHERE (PROD_ID=? and NUTR_ID=? and "
       "RELPRODNUTR_QT=?)"},
      {TNUpdateMode::WhereKeyOnly, "UPDATE RELPRODNUTR SET RELPRODNUTR_QT=? WHERE (PROD_ID=? and NUTR_ID=?)"},
  };
  for (const auto& c : cases) {
    m_ds.DataSetProvider().UpdateMode = c.mode;
    m_upd.Build(UpdateKind::Modify, mod);
    EXPECT_EQ(m_upd.SQL(), c.sql);
    EXPECT_EQ(m_upd.Params().first().name, "RELPRODNUTR_QT"); // set first, then where
    // WHERE parameters are named with an OLD_ prefix.
    EXPECT_EQ(m_upd.Params().at(1).name, "OLD_PROD_ID");
  }
  // Where-changed leaves out an unchanged non-key column.
  m_ds.FieldByName("NUTR_ID").setProviderFlags(pfInUpdate | pfInWhere);
  m_ds.DataSetProvider().UpdateMode = TNUpdateMode::WhereChanged;
  m_upd.Build(UpdateKind::Modify, mod);
  // With NUTR_ID no longer a key and unchanged, WhereChanged drops it; the changed quantity stays
  // in the WHERE.
  EXPECT_EQ(m_upd.SQL(), "UPDATE RELPRODNUTR SET RELPRODNUTR_QT=? WHERE (PROD_ID=? and RELPRODNUTR_QT=?)");
  // Restores the key flag for the delete check below.
  m_ds.FieldByName("NUTR_ID").setProviderFlags(pfInUpdate | pfInWhere | pfInKey);

  m_ds.DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  m_upd.Build(UpdateKind::Delete, mod);
  // Delete text puts a space before each =, unlike the update text above.
  EXPECT_EQ(m_upd.SQL(), "DELETE FROM RELPRODNUTR WHERE (PROD_ID =? and NUTR_ID =?)");
  EXPECT_EQ(m_upd.Params().at(0).name, "OLD_PROD_ID");
}

TEST_F(SQLUpdate, EmptyStatements) {
  const TNDelta unchanged(TNUpdateStatus::Modified, {fld("PROD_ID", 1, {}), fld("NUTR_ID", 1, {}),
                                                     fld("RELPRODNUTR_QT", 45, {}, TNFieldType::BCD)});
  // A Modify delta with no new values yields no statement and touches no row, rather than failing.
  m_upd.Apply(UpdateKind::Modify, unchanged);
  EXPECT_EQ(m_upd.SQL(), "");
  EXPECT_EQ(m_upd.RowsAffected(), 0);

  const TNDelta empty(TNUpdateStatus::Inserted, {fld("PROD_ID", {}, {}), fld("NUTR_ID", {}, {}),
                                                 fld("RELPRODNUTR_QT", {}, {}, TNFieldType::BCD)});
  try {
    // An insert with no value in any column is refused.
    m_upd.Apply(UpdateKind::Insert, empty);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), "Todos os campos estão vazios");
  }
  // With pfInWhere and pfInKey cleared on every field, the update has a SET but nothing for its
  // WHERE, so Apply throws.
  m_ds.FieldByName("PROD_ID").setProviderFlags(pfInUpdate);
  m_ds.FieldByName("NUTR_ID").setProviderFlags(pfInUpdate);
  m_ds.FieldByName("RELPRODNUTR_QT").setProviderFlags(pfInUpdate);
  const TNDelta mod(TNUpdateStatus::Modified, {fld("PROD_ID", 1, {}), fld("NUTR_ID", 1, {}),
                                               fld("RELPRODNUTR_QT", 45, 46, TNFieldType::BCD)});
  try {
    m_upd.Apply(UpdateKind::Modify, mod);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), "Falta campos para WHERE");
  }
}

TEST_F(SQLUpdate, NullOldKeyBecomesIsNull) {
  m_ds.DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  // A NULL old key becomes "is NULL" and binds nothing, leaving two parameters: the SET value and
  // PROD_ID.
  const TNDelta mod(TNUpdateStatus::Modified, {fld("PROD_ID", 1, {}), fld("NUTR_ID", kNullInt, {}),
                                               fld("RELPRODNUTR_QT", 3, 4, TNFieldType::BCD)});
  EXPECT_THROW(m_upd.Apply(UpdateKind::Modify, mod), EDatabaseError); // no such row
  EXPECT_EQ(m_upd.SQL(), "UPDATE RELPRODNUTR SET RELPRODNUTR_QT=? WHERE (PROD_ID =?  and NUTR_ID is NULL )");
  EXPECT_EQ(m_upd.Params().size(), 2);
  // RowsAffected reads -1 after the throw, unlike the 0 of the empty statement that never ran.
  EXPECT_EQ(m_upd.RowsAffected(), -1);
}

TEST_F(SQLUpdate, NothingChangedIsAnError) {
  const TNDelta mod(TNUpdateStatus::Modified, {fld("PROD_ID", 1, {}), fld("NUTR_ID", 2, {}),
                                               fld("RELPRODNUTR_QT", 3, 4, TNFieldType::BCD)});
  m_ds.DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  try {
    // The key (1, 2) matches no row, so the UPDATE changes nothing and Apply reports an update
    // error.
    m_upd.Apply(UpdateKind::Modify, mod);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), "Erro de Atualização");
  }
  EXPECT_EQ(m_upd.RowsAffected(), -1);
}

TEST_F(SQLUpdate, RoundTripOfADetailRow) {
  m_ds.DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  // The hook sets applied and sends each row through m_upd, so the checks below can read m_upd's
  // SQL and row count.
  m_ds.DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& d, UpdateKind k,
                                                     bool& applied) {
    applied = true;
    AplicarNSQLUpdate(k, d, m_upd, true);
  };
  m_ds.Append();
  m_ds.FieldByName("PROD_ID").setValue(1);
  m_ds.FieldByName("NUTR_ID").setValue(2);
  m_ds.FieldByName("RELPRODNUTR_QT").setValue(18.123456);
  m_ds.Post();
  ASSERT_EQ(m_ds.ApplyUpdates(0), 0);
  EXPECT_EQ(m_upd.RowsAffected(), 1);
  // Read back as text so the check sees all six decimals the column kept.
  EXPECT_EQ(
      scalar("select cast(RelProdNutr_Qt as varchar(30)) from RelProdNutr where Nutr_Id = 2").toString(),
      "18.123456");
  m_ds.Edit();
  m_ds.FieldByName("RELPRODNUTR_QT").setValue(20);
  m_ds.Post();
  ASSERT_EQ(m_ds.ApplyUpdates(0), 0);
  // Text built by Apply spaces the WHERE differently from Build's text above, so the two paths'
  // strings are not interchangeable.
  EXPECT_EQ(m_upd.SQL(), "UPDATE RELPRODNUTR SET RELPRODNUTR_QT=? WHERE (PROD_ID =?  and NUTR_ID =? )");
  EXPECT_EQ(scalar("select RelProdNutr_Qt from RelProdNutr where Nutr_Id = 2").toDouble(), 20);
  m_ds.Delete();
  ASSERT_EQ(m_ds.ApplyUpdates(0), 0);
  EXPECT_EQ(m_upd.SQL(), "DELETE FROM RELPRODNUTR WHERE (PROD_ID  =?  and NUTR_ID  =? )");
  // Only the fixture's row is left.
  EXPECT_EQ(scalar("select count(*) from RelProdNutr").toInt(), 1);
}

TEST_F(SQLUpdate, DeletionsRunInReverseOrderAndRollBackTogether) {
  // A second builder on the same dataset and table, with the key columns only.
  TNSQLUpdate second;
  second.SetSimpleDataSet(&m_ds);
  second.TableName = "RELPRODNUTR";
  second.setFieldNames("PROD_ID;NUTR_ID");
  QStringList order;
  m_upd.BeforeExecute = [&order](TNSQLUpdate&) { order << "first"; };
  second.BeforeExecute = [&order](TNSQLUpdate&) { order << "second"; };
  m_ds.DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  const TNDelta del(TNUpdateStatus::Deleted, {fld("PROD_ID", 1, {}), fld("NUTR_ID", 1, {}),
                                              fld("RELPRODNUTR_QT", 45, {}, TNFieldType::BCD)});
  // The second deletes the row; the first then finds nothing and the whole is undone.
  EXPECT_THROW(AplicarNSQLUpdates(UpdateKind::Delete, del, {&m_upd, &second}, true), EDatabaseError);
  // The list runs from its end: second executes before first.
  EXPECT_EQ(order, QStringList({"second", "first"}));
  // The fixture row survives, so the second builder's delete was rolled back too.
  EXPECT_EQ(scalar("select count(*) from RelProdNutr").toInt(), 1);
}

// Each case pairs old and new values with the class ClassificarAlteracao returns: 2 for null to
// value, 3 for value to null, 1 for a changed value and for null to null, 0 when there is no new
// value.
TEST(SQLUpdateDelta, ClassificarAlteracao) {
  struct Case {
    std::optional<QVariant> oldV, newV;
    int kind;
  };
  const Case cases[] = {
      {kNullInt, 5, 2}, {5, kNullInt, 3}, {5, 6, 1}, {5, std::nullopt, 0}, {kNullInt, kNullInt, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassificarAlteracao(fld("QT", c.oldV, c.newV)), c.kind);
  // ValorAtual gives the new value when there is one, else the old.
  EXPECT_EQ(ValorAtual(fld("QT", 5, std::nullopt)), QVariant(5));
  EXPECT_EQ(ValorAtual(fld("QT", 5, 6)), QVariant(6));
}

TEST(SQLUpdateSource, NeedsADataSetAndAConnection) {
  TNSQLUpdate upd;
  const TNDelta d(TNUpdateStatus::Modified, {});
  try {
    // Apply checks for a dataset first; a dataset without a connection fails next.
    upd.Apply(UpdateKind::Modify, d);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), "DataSet indefinido.");
  }
  TNSimpleDataSet ds;
  upd.SetSimpleDataSet(&ds);
  upd.SetDataSetProvider(nullptr); // ignored
  EXPECT_EQ(upd.DataSet(), &ds);
  try {
    upd.Apply(UpdateKind::Modify, d);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), "Conexão indefinida.");
  }
  // With no provider settings, the mode reads WhereAll.
  EXPECT_EQ(upd.UpdateMode(), TNUpdateMode::WhereAll);
}
