/*
 * Tests TNDBGrid over a TNDataSetModel of six rows, two of whose fields carry dictionary entries
 * that pick their cell control. Cell colours come from TNConfig by row parity, current cell and
 * selection mode, with read-only greys only when asked. Further tests cover keyboard and wheel
 * input, pick-list editing, header sorting, and cursor sync between grid and dataset. Later tests
 * cover fixed columns that stay while the rest scrolls, and refused edits reported through the
 * window's context.
 */
#include "framework/NDBGrid.h"
#include "framework/NDataSet.h"
#include "framework/TNContexto.h"

#include "ContextoTeste.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class Grade : public ::testing::Test {
protected:
  void SetUp() override {
    m_ds.AddField("NOME", TNFieldType::String, 20);
    m_ds.AddField("ATIVO", TNFieldType::String, 1);
    m_ds.AddField("TIPO", TNFieldType::SmallInt);
    m_ds.Open();
    // Mixed case in the names lets the header-sort test show that ordering ignores case.
    const QStringList nomes{"Delta", "alfa", "Charlie", "bravo", "Eco", "foxtrot"};
    for (int i = 0; i < nomes.size(); ++i) {
      m_ds.Append();
      m_ds.FieldByName("NOME").setValue(nomes[i]);
      // Even rows get ATIVO "T" and TIPO 0, odd rows "F" and TIPO 1.
      m_ds.FieldByName("ATIVO").setValue(i % 2 ? "F" : "T");
      m_ds.FieldByName("TIPO").setValue(i % 2);
      m_ds.Post();
    }
    // The dictionary entries decide each column's control: a yes/no control for ATIVO, a pick list
    // for TIPO.
    m_ds.FieldByName("ATIVO").setDicField(&m_dicAtivo);
    m_ds.FieldByName("TIPO").setDicField(&m_dicTipo);
    m_ds.First();
    m_model = std::make_unique<TNDataSetModel>(m_ds);
    m_grid.setNConfig(&m_config);
    m_grid.setDataSetModel(m_model.get());
    m_grid.resize(400, 300);
    m_grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_grid));
  }
  // Model index of a row and a field, looking the column up by field name.
  QModelIndex cell(int row, const char* field) const {
    return m_model->index(row, m_model->columnOfField(field));
  }

  // Members are destroyed in reverse order, so the grid goes before the model and the model before
  // the dataset and the dictionary fields it points at.
  TNDBDicField m_dicAtivo{"ATIVO", domBOOL};
  TNDBDicField m_dicTipo{"TIPO", domTipForm};
  TNDataSet m_ds;
  TNConfig m_config;
  std::unique_ptr<TNDataSetModel> m_model;
  TNDBGrid m_grid;
};

} // namespace

TEST_F(Grade, CellsTakeTheSchemeByRowCurrencyAndSelection) {
  m_grid.setSelectionBehavior(QAbstractItemView::SelectItems);
  m_grid.setCurrentIndex(cell(2, "NOME"));
  struct Caso {
    int row;
    const char* field;
    QColor bk;
    QColor font;
  };
  // With single-cell selection only the current cell takes colour B with white text; the rest of
  // its row takes A, and other rows alternate, row 0 in colour 2 and rows 1 and 3 in colour 1.
  const Caso casos[] = {
      {2, "NOME", m_config.bkGridColorB, Qt::white}, {2, "TIPO", m_config.bkGridColorA, Qt::black},
      {0, "NOME", m_config.bkGridColor2, Qt::black}, {1, "NOME", m_config.bkGridColor1, Qt::black},
      {3, "TIPO", m_config.bkGridColor1, Qt::black},
  };
  for (const Caso& c : casos) {
    const TNConfig::CellStyle s = m_grid.cellStyle(cell(c.row, c.field));
    EXPECT_EQ(s.background, c.bk) << c.row << c.field;
    EXPECT_EQ(s.font.color, c.font) << c.row << c.field;
  }
  m_grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  // With whole-row selection every cell of the current row takes colour B.
  EXPECT_EQ(m_grid.cellStyle(cell(2, "TIPO")).background, m_config.bkGridColorB);
}

TEST_F(Grade, ReadOnlyColumnsAreGreyOnlyInListGrids) {
  m_ds.FieldByName("NOME").setReadOnly(true);
  // Read-only alone changes nothing until the grid is told to grey such columns.
  EXPECT_EQ(m_grid.cellStyle(cell(1, "NOME")).background, m_config.bkGridColor1);
  m_grid.setReadOnlyGreys(true);
  // Rows 2 and 3 take the two read-only shades in turn; TIPO, not read-only, keeps its usual
  // colour.
  EXPECT_EQ(m_grid.cellStyle(cell(2, "NOME")).background, QColor::fromRgb(TNConfig::kReadOnlyOdd));
  EXPECT_EQ(m_grid.cellStyle(cell(3, "NOME")).background, QColor::fromRgb(TNConfig::kReadOnlyEven));
  EXPECT_EQ(m_grid.cellStyle(cell(3, "TIPO")).background, m_config.bkGridColor1);
}

TEST_F(Grade, PaintedRowsShowTheSchemeColours) {
  m_grid.setCurrentIndex(cell(0, "NOME"));
  const QImage img = m_grid.viewport()->grab().toImage();
  const QRect r1 = m_grid.visualRect(cell(1, "NOME"));
  const QRect r2 = m_grid.visualRect(cell(2, "NOME"));
  // Sampling 2 pixels inside the right edge avoids the text drawn at the left of the cell.
  EXPECT_EQ(img.pixelColor(r1.right() - 2, r1.center().y()), m_config.bkGridColor1);
  EXPECT_EQ(img.pixelColor(r2.right() - 2, r2.center().y()), m_config.bkGridColor2);
}

TEST_F(Grade, EachColumnGetsItsControl) {
  EXPECT_EQ(m_grid.ColumnControlStyle(m_model->columnOfField("NOME")), TControlStyle::csSimple);
  EXPECT_EQ(m_grid.ColumnControlStyle(m_model->columnOfField("ATIVO")), TControlStyle::csCustom);
  EXPECT_EQ(m_grid.ColumnControlStyle(m_model->columnOfField("TIPO")), TControlStyle::csPickList);
}

TEST_F(Grade, SpaceOnAYesNoCellTurnsItOver) {
  // Row 1's ATIVO starts as "F"; each space flips it while the current cell and row stay put.
  m_grid.setCurrentIndex(cell(1, "ATIVO"));
  QTest::keyClick(m_grid.viewport(), Qt::Key_Space);
  EXPECT_EQ(m_ds.FieldByName("ATIVO").AsString(), "T");
  EXPECT_EQ(m_grid.currentIndex(), cell(1, "ATIVO"));
  QTest::keyClick(m_grid.viewport(), Qt::Key_Space);
  EXPECT_EQ(m_ds.FieldByName("ATIVO").AsString(), "F");
  EXPECT_EQ(m_ds.RecNo(), 1);
}

TEST_F(Grade, PickListOffersTheCodedTextsAndStoresTheCode) {
  const QModelIndex idx = cell(0, "TIPO");
  m_grid.setCurrentIndex(idx);
  m_grid.edit(idx);
  auto* box = m_grid.viewport()->findChild<QComboBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(1), "Adubação");
  // The box opens on code 0, the stored value; choosing item 1 must store code 1, not its text.
  EXPECT_EQ(box->currentIndex(), 0);
  box->setCurrentIndex(1);
  m_grid.itemDelegate()->setModelData(box, m_model.get(), idx);
  // Moving back to row 0 makes sure the field read is the edited row's.
  m_ds.MoveTo(0);
  EXPECT_EQ(m_ds.FieldByName("TIPO").AsInteger(), 1);
}

TEST_F(Grade, TitleClickOrdersByTheColumnAndBoldensItsTitle) {
  const int nome = m_model->columnOfField("NOME");
  const int tipo = m_model->columnOfField("TIPO");
  emit m_grid.horizontalHeader()->sectionClicked(nome);
  QStringList ordem;
  for (int r = 0; r < m_ds.RecordCount(); ++r)
    ordem << m_ds.textAt(r, m_ds.fieldIndex("NOME"), false);
  // Header clicks sort without case: alfa, bravo, Charlie and so on.
  EXPECT_EQ(ordem, QStringList({"alfa", "bravo", "Charlie", "Delta", "Eco", "foxtrot"}));
  EXPECT_TRUE(m_model->headerData(nome, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(m_model->headerData(tipo, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  emit m_grid.horizontalHeader()->sectionClicked(tipo);
  // Only the column last sorted on has a bold title.
  EXPECT_FALSE(m_model->headerData(nome, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  EXPECT_TRUE(m_model->headerData(tipo, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
}

TEST_F(Grade, WheelMovesOneRowOrAPageWithCtrl) {
  m_grid.setCurrentIndex(cell(0, "NOME"));
  const QPointF p = m_grid.viewport()->rect().center();
  auto roda = [&](int dy, Qt::KeyboardModifiers mods) {
    QWheelEvent ev(p, m_grid.viewport()->mapToGlobal(p), {}, QPoint(0, dy), Qt::NoButton, mods,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_grid.viewport(), &ev);
  };
  // One notch (−120) moves down one row and +120 moves back.
  roda(-120, Qt::NoModifier);
  EXPECT_EQ(m_ds.RecNo(), 1);
  roda(120, Qt::NoModifier);
  EXPECT_EQ(m_ds.RecNo(), 0);
  roda(-120, Qt::ControlModifier);
  // With Ctrl the wheel moves a page, and since all six rows fit in 300 pixels it reaches the
  // last, row 5.
  EXPECT_EQ(m_ds.RecNo(), 5); // a page of 300 pixels holds every row
}

TEST_F(Grade, GridAndDatasetFollowEachOther) {
  m_ds.MoveTo(4);
  EXPECT_EQ(m_grid.currentIndex().row(), 4);
  m_grid.setCurrentIndex(cell(2, "NOME"));
  EXPECT_EQ(m_ds.RecNo(), 2);
}

namespace {

TEST(GradeFixa, FixedColumnsStayWhileTheOthersScroll) {
  TNDataSet ds;
  for (int c = 0; c < 12; ++c)
    ds.AddField(QStringLiteral("C%1").arg(c), TNFieldType::String, 20);
  ds.Open();
  for (int r = 0; r < 30; ++r) {
    ds.Append();
    for (int c = 0; c < 12; ++c)
      ds.Fields(c).setValue(QStringLiteral("v%1_%2").arg(r).arg(c));
    ds.Post();
  }
  ds.First();
  TNDataSetModel model(ds);
  TNDBGrid grid;
  grid.setDataSetModel(&model);
  // One fixed column puts column 0 in a separate view that hides every other column and matches
  // its width.
  grid.setFixedCols(1);
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QTableView* fixa = grid.colunasFixas();
  ASSERT_NE(fixa, nullptr);
  EXPECT_FALSE(fixa->isColumnHidden(0));
  for (int c = 1; c < 12; ++c)
    EXPECT_TRUE(fixa->isColumnHidden(c));
  EXPECT_EQ(fixa->width(), grid.columnWidth(0));
  // Going to the last column scrolls the grid sideways; the fixed view does not move.
  grid.setCurrentIndex(model.index(20, 11));
  EXPECT_GT(grid.horizontalScrollBar()->value(), 0);
  EXPECT_EQ(fixa->columnViewportPosition(0), 0);
  // Rows scroll together, and both views share the current row.
  EXPECT_EQ(fixa->verticalScrollBar()->value(), grid.verticalScrollBar()->value());
  EXPECT_EQ(fixa->currentIndex().row(), 20);
  EXPECT_EQ(ds.RecNo(), 20);
}

} // namespace

namespace {

// A window of the program: it carries the context the grid's messages go through.
class JanelaComContexto : public QWidget, public TNComContexto {
public:
  // The window is built from the test context, so the grid created as its child reports through
  // it.
  explicit JanelaComContexto(const TNContexto& ctx) : TNComContexto(ctx) {}
};

} // namespace

// A value the database refuses is told as the dictionary words its constraint; the
// engine's other lines in Portuguese; a rule's own message as it is.
TEST(GradeRecusa, TheDatabasesRefusalIsToldInTheDictionarysWords) {
  // ContextoTeste has no real database; its prompter records each message shown and its dictionary
  // holds the foreign key named below.
  test::ContextoTeste c{QSqlDatabase()};
  JanelaComContexto janela(c.ctx);
  TNDataSet ds;
  ds.AddField("NOME", TNFieldType::String, 20);
  ds.Open();
  TNDataSetModel model(ds);
  auto* grade = new TNDBGrid(&janela);
  grade->setDataSetModel(&model);
  const QString fk =
      QStringLiteral("violation of FOREIGN KEY constraint \"FK_RELCLIPRODNUTR_NUTR\" on table "
                     "\"RELCLIPRODNUTR\" - Foreign key "
                     "reference target does not exist - Problematic key value is (\"NUTR_ID\" = 99)");
  emit model.editRefused(fk);
  emit model.editRefused(QStringLiteral("lock conflict on no wait transaction - deadlock"));
  emit model.editRefused(QStringLiteral("O valor deve estar entre 0 e 100."));
  // Each refusal gives exactly one message, in the order they were emitted.
  ASSERT_EQ(c.prompter.shown().size(), 3);
  EXPECT_EQ(c.prompter.shown()[0].text.toStdString(),
            c.dic.FindFK("FK_RELCLIPRODNUTR_NUTR")->GetMsg(UpdateKind::Modify).toStdString());
  EXPECT_EQ(c.prompter.shown()[1].text.toStdString(),
            "Conflito de bloqueio: o registro está em uso por outra transação - Impasse entre transações "
            "(deadlock)");
  EXPECT_EQ(c.prompter.shown()[2].text.toStdString(), "O valor deve estar entre 0 e 100.");
}
