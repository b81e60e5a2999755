/*
 * Exercises the in-memory TNDataSet through a fixture that declares three fields, appends three
 * rows and merges the change log, so each test starts in Browse on ID 1 with no pending changes.
 * The tests drive the dataset through its public calls and check state, field values, the change
 * log, event order, ordering, filtering, bookmarks, clones, calculated fields and display
 * freezing. Several tests Close the fixture's dataset to add fields or to start again from an
 * empty table, then Open it before adding rows.
 */
#include "framework/NDataSet.h"
#include "framework/NDelta.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A small in-memory table: (ID, NOME, QT) with rows 1 "b" 10, 2 "A" 20, 3 "c" NULL.
class MemoryDataSet : public ::testing::Test {
protected:
  void SetUp() override {
    // The Brazilian Portuguese locale makes the comma the decimal separator, which FieldRules
    // relies on when setText("7,5") must give 7.5.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_ds.AddField("ID", TNFieldType::Integer);
    m_ds.AddField("NOME", TNFieldType::String, 20);
    // The trailing 2 matches the two decimals StatesPostAndCancel expects, where 12.345 reads back
    // as 12.35.
    m_ds.AddField("QT", TNFieldType::BCD, 0, TNFieldKind::Data, 2);
    m_ds.Open();
    add(1, "b", 10);
    add(2, "A", 20);
    // An empty QVariant leaves QT NULL on ID 3, the row that the filter and descending-order tests
    // single out.
    add(3, "c", QVariant());
    // Folding the appends into the base data makes ChangeCount start at 0, so later counts only
    // see each test's own edits.
    m_ds.MergeChangeLog();
    m_ds.First();
  }
  // Appends and posts one row; used by SetUp and by tests that reopen the dataset and rebuild the
  // three rows.
  void add(int id, const QString& nome, const QVariant& qt) {
    m_ds.Append();
    m_ds.FieldByName("ID").setValue(id);
    m_ds.FieldByName("NOME").setValue(nome);
    m_ds.FieldByName("QT").setValue(qt);
    m_ds.Post();
  }
  // Collects the visible IDs from First to Eof; it looks the field up as "id", so it also relies
  // on names matching in any case.
  QList<int> ids(TNDataSet& ds) {
    QList<int> r;
    const TNBookmark b = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next())
      r << ds.FieldByName("id").Value().toInt();
    // After the loop the cursor sits at Eof; it returns to the saved row only if that row is still
    // reachable, for example not hidden by a filter.
    if (ds.BookmarkValid(b))
      ds.GotoBookmark(b);
    return r;
  }
  TNDataSet m_ds;
};

} // namespace

// Names match regardless of case, the first of two alike wins, whatever was asked before,
// and a column added later is found too.
TEST_F(MemoryDataSet, FieldsByNameInAnyCase) {
  EXPECT_EQ(m_ds.FindField("qt")->Index(), 2);
  EXPECT_EQ(m_ds.FindField("Nome")->Index(), 1);
  EXPECT_EQ(m_ds.FindField("XYZ"), nullptr);
  m_ds.Close();
  // "Qt" gets index 3 and clashes with QT in any case; the lookups below must still return index
  // 2, the first declared.
  m_ds.AddField("Qt", TNFieldType::Integer);
  m_ds.AddField("EXTRA", TNFieldType::Integer);
  for (const char* nome : {"QT", "Qt", "qt"})
    EXPECT_EQ(m_ds.FindField(nome)->Index(), 2) << nome;
  // EXTRA lands at index 4 because the duplicate Qt took index 3.
  EXPECT_EQ(m_ds.FindField("extra")->Index(), 4);
  EXPECT_EQ(m_ds.FindField("EXTRA")->Index(), 4);
}

TEST_F(MemoryDataSet, StatesPostAndCancel) {
  EXPECT_EQ(m_ds.State(), TNDataSetState::Browse);
  EXPECT_EQ(m_ds.RecordCount(), 3);
  m_ds.Edit();
  EXPECT_EQ(m_ds.State(), TNDataSetState::Edit);
  m_ds.FieldByName("NOME").setValue("bb");
  // Cancel throws away the unposted "bb", so the row reads "b" again and nothing is logged.
  m_ds.Cancel();
  EXPECT_EQ(m_ds.FieldByName("NOME").AsString(), "b");
  EXPECT_EQ(m_ds.ChangeCount(), 0);

  m_ds.Edit();
  m_ds.FieldByName("QT").setValue(12.345);
  m_ds.Post();
  EXPECT_DOUBLE_EQ(m_ds.FieldByName("QT").AsFloat(), 12.35); // two decimals
  // OldValue keeps the merged 10, since only the posted edit is in the change log.
  EXPECT_DOUBLE_EQ(m_ds.FieldByName("QT").OldValue().toDouble(), 10);
  EXPECT_EQ(m_ds.UpdateStatus(), TNUpdateStatus::Modified);
  EXPECT_EQ(m_ds.ChangeCount(), 1);

  // Dropping the log restores the merged value and leaves no pending changes.
  m_ds.CancelUpdates();
  EXPECT_DOUBLE_EQ(m_ds.FieldByName("QT").AsFloat(), 10);
  EXPECT_EQ(m_ds.ChangeCount(), 0);
}

TEST_F(MemoryDataSet, EventsInOrder) {
  QStringList seen;
  // Each call builds a handler that appends its own name to seen, so the list records the order
  // the events fired.
  auto rec = [&seen](const char* name) { return [&seen, name](TNDataSet&) { seen << name; }; };
  m_ds.events.BeforeInsert = rec("BeforeInsert");
  m_ds.events.OnNewRecord = rec("OnNewRecord");
  m_ds.events.AfterInsert = rec("AfterInsert");
  m_ds.events.BeforePost = rec("BeforePost");
  m_ds.events.AfterPost = rec("AfterPost");
  m_ds.events.AfterScroll = rec("AfterScroll");
  m_ds.events.BeforeDelete = rec("BeforeDelete");
  m_ds.events.AfterDelete = rec("AfterDelete");
  m_ds.Insert();
  m_ds.FieldByName("ID").setValue(9);
  m_ds.Post();
  m_ds.Delete();
  // AfterScroll fires once after the insert and again after the delete, when the cursor moves to
  // another row.
  EXPECT_EQ(seen, QStringList({"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost",
                               "AfterPost", "BeforeDelete", "AfterDelete", "AfterScroll"}));
}

TEST_F(MemoryDataSet, BeforePostErrorKeepsEditAndRequiredFields) {
  m_ds.events.BeforePost = [](TNDataSet& ds) {
    if (ds.FieldByName("NOME").AsString() == "x")
      throw EUserException("Nome inválido.");
  };
  m_ds.Edit();
  m_ds.FieldByName("NOME").setValue("x");
  // A throwing BeforePost aborts the post and leaves the row in Edit, with the typed value still
  // in place.
  EXPECT_THROW(m_ds.Post(), EUserException);
  EXPECT_EQ(m_ds.State(), TNDataSetState::Edit);
  m_ds.Cancel();

  // With QT required and left unset on the new row, Post must refuse it with a message naming the
  // display label.
  m_ds.FieldByName("QT").setRequired(true);
  m_ds.FieldByName("QT").setDisplayLabel("Quantidade");
  m_ds.Append();
  m_ds.FieldByName("ID").setValue(4);
  try {
    m_ds.Post();
    // Reached only if Post accepts the row without QT.
    FAIL();
  } catch (const EUserException& e) {
    EXPECT_EQ(e.message(), "O campo 'Quantidade' deve ter um valor.");
  }
  EXPECT_EQ(m_ds.State(), TNDataSetState::Insert);
}

TEST_F(MemoryDataSet, FieldRules) {
  TNField& qt = m_ds.FieldByName("QT");
  // The range bounds are inclusive: 101 is refused and 100 accepted.
  qt.setRange(0, 100);
  m_ds.Edit();
  EXPECT_THROW(qt.setValue(101), EUserException);
  qt.setValue(100);
  int changes = 0;
  qt.OnValidate = [](TNField& f) {
    if (f.AsFloat() == 50)
      throw EUserException("não");
  };
  // OnChange is attached after the value 100, so the counter only sees changes made from here on.
  qt.OnChange = [&changes](TNField&) { ++changes; };
  EXPECT_THROW(qt.setValue(50), EUserException);
  EXPECT_DOUBLE_EQ(qt.AsFloat(), 100); // refused value undone
  qt.setText("7,5");
  EXPECT_DOUBLE_EQ(qt.AsFloat(), 7.5);
  // Only the setText to 7.5 counts; the refused 50 did not fire OnChange.
  EXPECT_EQ(changes, 1);
  EXPECT_THROW(qt.setText("abc"), EUserException);
  m_ds.FieldByName("NOME").setReadOnly(true);
  EXPECT_THROW(m_ds.FieldByName("NOME").setValue("z"), EUserException);
  m_ds.Cancel();
  // Back in Browse, an assignment fails with EDatabaseError rather than the field-rule
  // EUserException.
  EXPECT_THROW(qt.setValue(1), EDatabaseError); // browsing
}

TEST_F(MemoryDataSet, OldAndNewValuesInTheDelta) {
  m_ds.Edit();
  // Three changes follow: ID 1 modified to NULL, ID 2 deleted, and ID 7 appended.
  m_ds.FieldByName("QT").setValue(QVariant()); // 10 -> NULL
  m_ds.Post();
  m_ds.Next();
  m_ds.Delete();
  m_ds.Append();
  m_ds.FieldByName("ID").setValue(7);
  m_ds.Post();
  ASSERT_EQ(m_ds.ChangeCount(), 3);
  // With ID 2 deleted, First lands on ID 1, the modified row.
  m_ds.First();
  const TNDelta mod(m_ds, *m_ds.currentRow());
  EXPECT_EQ(mod.FieldByName("QT").OldValue().toDouble(), 10);
  // An assigned NULL gives a present but null newValue, which tells it apart from an untouched
  // field.
  ASSERT_TRUE(mod.FieldByName("QT").newValue.has_value());
  EXPECT_TRUE(mod.FieldByName("QT").newValue->isNull());
  EXPECT_FALSE(mod.FieldByName("NOME").newValue.has_value());
  // The appended ID 7 is the last row, so the delta built here is the insert.
  m_ds.Last();
  const TNDelta ins(m_ds, *m_ds.currentRow());
  EXPECT_EQ(ins.Status(), TNUpdateStatus::Inserted);
  EXPECT_EQ(ins.FieldByName("ID").NewValue().toInt(), 7);
  EXPECT_FALSE(ins.FieldByName("NOME").newValue.has_value()); // never assigned: left to the database
}

TEST_F(MemoryDataSet, FiltersOrdersAndBookmarks) {
  // Without case the names order as A (ID 2), b (ID 1), c (ID 3).
  m_ds.setIndexFieldNames("NOME");
  EXPECT_EQ(ids(m_ds), QList<int>({2, 1, 3})); // A b c without case
  // With case on, code order still gives 'A' (65) before 'b' and 'c', so the IDs are unchanged.
  m_ds.setIndexFieldNames("NOME", false);
  EXPECT_EQ(ids(m_ds), QList<int>({2, 1, 3})); // 'A' < 'b' < 'c' in code order too
  // QT descending gives 20 (ID 2), 10 (ID 1), then the NULL of ID 3.
  m_ds.setIndexFieldNames("QT", true, "QT");
  EXPECT_EQ(ids(m_ds), QList<int>({2, 1, 3})); // descending, NULL last
  // The comparator reads "ID" and "id" from the record, so record values are also found in any
  // case; it orders IDs high to low.
  m_ds.setOrder(
      [](const TNRecord& a, const TNRecord& b) { return a.value("ID").toInt() > b.value("id").toInt(); });
  EXPECT_EQ(ids(m_ds), QList<int>({3, 2, 1}));

  m_ds.Locate("ID", {2});
  const TNBookmark onTwo = m_ds.GetBookmark();
  // The filter hides ID 3, whose QT is NULL, leaving 2 then 1 in the custom order.
  m_ds.events.OnFilterRecord = [](const TNRecord& r) { return !r.value("QT").isNull(); };
  m_ds.setFiltered(true);
  EXPECT_EQ(ids(m_ds), QList<int>({2, 1}));
  // ids() could restore the saved bookmark because ID 2 stays visible under the filter.
  EXPECT_EQ(m_ds.FieldByName("ID").Value().toInt(), 2); // position kept
  m_ds.First();
  m_ds.GotoBookmark(onTwo);
  EXPECT_EQ(m_ds.FieldByName("ID").Value().toInt(), 2);
  m_ds.setFiltered(false);
  m_ds.Locate("ID", {3});
  const TNBookmark onThree = m_ds.GetBookmark();
  // The bookmark was taken on ID 3 while unfiltered; once the filter hides that row it becomes
  // invalid and GotoBookmark throws.
  m_ds.setFiltered(true);
  EXPECT_FALSE(m_ds.BookmarkValid(onThree));
  EXPECT_THROW(m_ds.GotoBookmark(onThree), EDatabaseError);
  // The third argument decides case: "a" matches "A" only when it is true.
  EXPECT_TRUE(m_ds.Locate("NOME", {"a"}, true));
  EXPECT_FALSE(m_ds.Locate("NOME", {"a"}, false));
  EXPECT_EQ(m_ds.Lookup("ID", {1}, "NOME").toString(), "b");
}

// Rows A(2) b(1) c(3) by name without case; an edited row goes where a full sort puts it,
// rows of equal names in the order they were added.
TEST_F(MemoryDataSet, AnEditedRowTakesItsPlaceInTheOrder) {
  // Each case gives the ID to edit, its new name, and the ID order expected afterwards; for
  // example renaming ID 1 to "d" moves it after "c", giving 2, 3, 1.
  const struct {
    int id;
    const char* nome;
    QList<int> ordem;
  } casos[] = {{1, "d", {2, 3, 1}}, {1, "bb", {2, 1, 3}}, {1, "a", {1, 2, 3}}, {3, "B", {2, 1, 3}},
               {2, "c", {1, 2, 3}}, {2, "0", {2, 1, 3}}};
  for (const auto& c : casos) {
    // Closing and reopening gives each case an empty table, so the three rows are added again and
    // merged.
    m_ds.Close();
    m_ds.Open();
    add(1, "b", 10);
    add(2, "A", 20);
    add(3, "c", QVariant());
    m_ds.MergeChangeLog();
    m_ds.setIndexFieldNames("NOME");
    m_ds.Locate("ID", {c.id});
    m_ds.Edit();
    m_ds.FieldByName("NOME").setValue(QString::fromLatin1(c.nome));
    m_ds.Post();
    EXPECT_EQ(ids(m_ds), c.ordem) << c.id << " " << c.nome;
    EXPECT_EQ(m_ds.FieldByName("ID").Value().toInt(), c.id) << "the cursor stays on the edited row";
  }
}

TEST_F(MemoryDataSet, ClonesShareRows) {
  TNDataSet clone;
  clone.CloneCursor(m_ds);
  // NULL QT reads as 0 here, so at first only ID 2 (20) passes the filter.
  clone.events.OnFilterRecord = [](const TNRecord& r) { return r.value("QT").toDouble() > 15; };
  clone.setFiltered(true);
  EXPECT_EQ(clone.RecordCount(), 1);
  m_ds.Locate("ID", {1});
  m_ds.Edit();
  m_ds.FieldByName("QT").setValue(30);
  m_ds.Post();
  // Raising ID 1 to 30 lets it pass the clone's filter, which shows the rows are shared.
  EXPECT_EQ(clone.RecordCount(), 2); // the clone sees the change
  ASSERT_EQ(m_ds.FieldByName("ID").Value().toInt(), 1);
  m_ds.Delete();
  EXPECT_EQ(m_ds.RecordCount(), 2);
  // Deleting ID 1 removes it from the clone too, which is left on ID 2.
  EXPECT_EQ(clone.RecordCount(), 1);
  EXPECT_EQ(clone.FieldByName("ID").Value().toInt(), 2);
  TNDataSet plain;
  plain.CloneCursor(m_ds);
  add(8, "h", 40); // appended: the unfiltered clone gets it at its end
  EXPECT_EQ(plain.RecordCount(), 3);
  plain.Last();
  EXPECT_EQ(plain.FieldByName("ID").Value().toInt(), 8);
  // The new row's QT of 40 passes the filter, but deleted ID 1 is gone, so the filtered clone
  // still counts 2.
  EXPECT_EQ(clone.RecordCount(), 2);
  EXPECT_EQ(m_ds.FieldByName("ID").Value().toInt(), 8); // the cursor is on the new row
  m_ds.Close();                                         // the clone keeps its rows
  EXPECT_EQ(clone.RecordCount(), 2);
}

TEST_F(MemoryDataSet, CalcFieldsAndFrozenDisplays) {
  // The calculated field can only be added while closed.
  m_ds.Close();
  m_ds.AddField("DOBRO", TNFieldType::Float, 0, TNFieldKind::InternalCalc);
  // DOBRO is twice QT, or NULL when QT is NULL.
  m_ds.events.OnCalcFields = [](TNDataSet& ds) {
    ds.FieldByName("DOBRO").setValue(ds.FieldByName("QT").IsNull() ? QVariant()
                                                                   : ds.FieldByName("QT").AsFloat() * 2);
  };
  m_ds.Open();
  add(1, "a", 4);
  EXPECT_DOUBLE_EQ(m_ds.FieldByName("DOBRO").AsFloat(), 8);
  int layouts = 0;
  // Counts layoutChanged signals to show what the freeze holds back.
  QObject::connect(&m_ds, &TNDataSet::layoutChanged, [&layouts] { ++layouts; });
  {
    // While freeze is alive, no layoutChanged is emitted; leaving the block emits exactly one.
    TNFreezeDisplays freeze(m_ds);
    m_ds.Edit();
    m_ds.FieldByName("QT").setValue(5);
    // OnCalcFields runs on assignment during Edit, not only at Post: 5 × 2 gives 10.
    EXPECT_DOUBLE_EQ(m_ds.FieldByName("DOBRO").AsFloat(), 10); // recomputed while editing
    m_ds.Post();
    EXPECT_EQ(layouts, 0);
  }
  EXPECT_EQ(layouts, 1);
}

TEST_F(MemoryDataSet, EditOnEmptyInserts) {
  TNDataSet ds;
  ds.AddField("A", TNFieldType::Integer);
  ds.Open();
  // Edit on an empty dataset switches to Insert, since there is no row to edit.
  ds.Edit();
  EXPECT_EQ(ds.State(), TNDataSetState::Insert);
  ds.Cancel();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Eof());
  // With no rows, Delete throws EDatabaseError.
  EXPECT_THROW(ds.Delete(), EDatabaseError);
}
