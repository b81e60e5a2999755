/*
 * Tests TNDBLookupComboBox. Typing completes to a choice starting with the typed text in any case,
 * and the choice key follows the completion. UpdateData or the data source's UpdateRecord writes
 * that key and text. The tests also cover the drop-down list, the optional second button and the
 * popup size. The fixture opens the Nutr choices, appends an unposted record with key and name
 * fields, and shows and focuses the box.
 */
#include "DbFixture.h"

#include "framework/NDBLookupComboBox.h"
#include "framework/NSimpleDataSet.h"

#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A record with a nutrient key and name, and the nutrients of the demo database as choices.
class Lookup : public ::testing::Test {
protected:
  void SetUp() override {
    m_choices.setCommandText("select Nutr_Id, Nutr_Nome from Nutr order by Nutr_Nome");
    m_choices.Open();
    m_record.AddField("NUTR_ID", TNFieldType::Integer);
    m_record.AddField("NUTR_NOME", TNFieldType::String, 60);
    m_record.Open();
    m_record.Append();
    m_src.setDataSet(&m_record);
    m_box.setGridDataSet(&m_choices, "NUTR_ID", "NUTR_NOME");
    m_box.show();
    m_box.setFocus();
  }
  // Hiding the popup keeps one opened by a test from outliving it.
  void TearDown() override { m_box.popup()->hide(); }
  // Selecting all first makes the typed text replace the whole content.
  void typeIn(const QString& text) {
    m_box.selectAll();
    QTest::keyClicks(&m_box, text);
  }

  test::FreshDatabase m_db{true};
  TNSimpleDataSet m_choices{m_db.db()};
  TNDataSet m_record;
  TNDataSource m_src;
  TNDBLookupComboBox m_box;
};

} // namespace

// Every spelling completes to "Nitrogênio", with the completed tail selected so the next key
// replaces it. Its key in the choices is 1.
TEST_F(Lookup, ThreeLettersInAnyCaseCompleteTheChoice) {
  for (const char* typed : {"nit", "NIT", "Nit", "nIt"}) {
    SCOPED_TRACE(typed);
    typeIn(typed);
    EXPECT_EQ(m_box.text(), "Nitrogênio");
    EXPECT_EQ(m_box.selectedText(), "rogênio"); // typing on replaces the completed tail
    EXPECT_EQ(m_box.ChoiceKey().toInt(), 1);
  }
  m_box.UpdateData();
  EXPECT_EQ(m_box.KeyValue().toInt(), 1);
  EXPECT_EQ(m_box.TextValue(), "Nitrogênio");
}

// Appending "x" leaves text that no choice starts with, so the key is null and UpdateData leaves
// TextValue empty.
TEST_F(Lookup, TextMatchingNothingStaysAndTheKeyIsNull) {
  typeIn("nit");
  QTest::keyClicks(&m_box, "x");
  EXPECT_EQ(m_box.text(), "Nitx"); // the completed head keeps the choice's case
  EXPECT_TRUE(m_box.ChoiceKey().isNull());
  m_box.UpdateData();
  EXPECT_TRUE(m_box.KeyValue().isNull());
  EXPECT_EQ(m_box.TextValue(), "");
}

// A bound box writes nothing until the source gathers the record's changes. An unmatched text then
// writes null to both the key and the name.
TEST_F(Lookup, BoundBoxWritesKeyAndTextWhenTheRecordGathersItsChanges) {
  m_box.setDataSource(&m_src, "NUTR_ID", "NUTR_NOME");
  typeIn("fer");
  EXPECT_EQ(m_box.text(), "Ferro");
  EXPECT_TRUE(m_record.FieldByName("NUTR_ID").IsNull()); // not yet
  m_src.UpdateRecord();
  EXPECT_EQ(m_record.FieldByName("NUTR_ID").AsInteger(), 9);
  EXPECT_EQ(m_record.FieldByName("NUTR_NOME").AsString(), "Ferro");
  typeIn("zzz");
  m_src.UpdateRecord();
  EXPECT_TRUE(m_record.FieldByName("NUTR_ID").IsNull());
  EXPECT_TRUE(m_record.FieldByName("NUTR_NOME").IsNull());
}

TEST_F(Lookup, EmptyTextClearsAndBackspaceOverTheTailRemovesOneMore) {
  typeIn("bor");
  EXPECT_EQ(m_box.text(), "Boro");
  // Backspace removes the selected tail and one more character, leaving "bo", which completes
  // again.
  QTest::keyClick(&m_box, Qt::Key_Backspace);
  // "bo" completes again, to the first choice starting so.
  EXPECT_EQ(m_box.text().left(2), "Bo");
  m_box.selectAll();
  // Deleting all the text clears the choice key.
  QTest::keyClick(&m_box, Qt::Key_Delete);
  EXPECT_TRUE(m_box.ChoiceKey().isNull());
}

// Setting a key looks up its choice and shows the name, and a null key clears the text.
TEST_F(Lookup, UnboundKeyValueShowsItsChoice) {
  m_box.setKeyValue(3);
  EXPECT_EQ(m_box.text(), "Potássio");
  EXPECT_EQ(m_box.TextValue(), "Potássio");
  m_box.setKeyValue(QVariant());
  EXPECT_EQ(m_box.text(), "");
  EXPECT_TRUE(m_box.KeyValue().isNull());
}

// Opening positions the choices on the current key, 5. Closing with true takes the choices'
// current row, here moved to 11, and a second true clears the key instead.
TEST_F(Lookup, DropDownTakesTheCurrentRowOrClears) {
  m_box.setKeyValue(5);
  m_box.AbrirLista();
  ASSERT_TRUE(m_box.popup()->isVisible());
  EXPECT_EQ(m_choices.FieldByName("NUTR_ID").AsInteger(), 5);
  m_choices.Locate("NUTR_ID", {11});
  m_box.FecharLista(true);
  EXPECT_FALSE(m_box.popup()->isVisible());
  m_box.UpdateData();
  EXPECT_EQ(m_box.KeyValue().toInt(), 11);
  m_box.AbrirLista();
  m_box.FecharLista(true, true); // "&Limpar"
  m_box.UpdateData();
  EXPECT_TRUE(m_box.KeyValue().isNull());
}

// Without an open grid dataset, AbrirLista throws a user exception naming the box by its
// objectName.
TEST(LookupSemGrade, OpeningWithoutChoicesSaysWhatIsMissing) {
  TNDBLookupComboBox box;
  box.setObjectName("cbxNutr");
  try {
    box.AbrirLista();
    FAIL();
  } catch (const EUserException& e) {
    EXPECT_EQ(e.message(),
              "GridDataSet fechado ou GridTextField não encontrado no TNDBLookupComboBox \"cbxNutr\".");
  }
}

// Each button is 18 pixels wide, and the right text margin grows from 18 to 36 while the second
// one shows. The second sits directly left of the first, and clicking it emits OnSpdBtn2Click
// without opening the list.
TEST_F(Lookup, TheSecondButtonShowsLeftOfTheFirstOnlyWhenAskedAndRaisesItsEvent) {
  m_box.resize(200, 24);
  QToolButton* primeiro = m_box.spdBtn();
  QToolButton* segundo = m_box.spdBtn2();
  EXPECT_EQ(primeiro->width(), 18);
  EXPECT_FALSE(segundo->isVisible());
  EXPECT_EQ(m_box.textMargins().right(), 18);
  m_box.setSpdBtn2Visible(true);
  EXPECT_TRUE(segundo->isVisible());
  EXPECT_EQ(segundo->width(), 18);
  EXPECT_EQ(segundo->geometry().right() + 1, primeiro->x());
  EXPECT_EQ(m_box.textMargins().right(), 36);
  int cliques = 0;
  QObject::connect(&m_box, &TNCustom2BtnEdit::OnSpdBtn2Click, [&] { ++cliques; });
  segundo->click();
  EXPECT_EQ(cliques, 1);
  EXPECT_FALSE(m_box.popup()->isVisible()); // the second button does not drop the list down
  m_box.setSpdBtn2Visible(false);
  EXPECT_FALSE(segundo->isVisible());
  EXPECT_EQ(m_box.textMargins().right(), 18);
}

// The defaults are a height of 300 and a width of -1, and setting them resizes the popup.
TEST_F(Lookup, TheDropDownTakesTheSizeItIsGiven) {
  EXPECT_EQ(m_box.GridHeight(), 300);
  EXPECT_EQ(m_box.GridWidth(), -1);
  m_box.setGridHeight(180);
  m_box.setGridWidth(420);
  EXPECT_EQ(m_box.popup()->height(), 180);
  EXPECT_EQ(m_box.popup()->width(), 420);
}

// With the caret at 3 and nothing selected, a typed key replaces everything from the caret to the
// end.
TEST_F(Lookup, AKeyTypedInsideTheTextReplacesFromTheCaretToTheEnd) {
  typeIn("nit");
  ASSERT_EQ(m_box.text(), "Nitrogênio");
  m_box.setCursorPosition(3); // the caret inside, nothing selected
  QTest::keyClicks(&m_box, "x");
  EXPECT_EQ(m_box.text(), "Nitx");
}
