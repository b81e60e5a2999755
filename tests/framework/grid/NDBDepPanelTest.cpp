/*
 * Tests TNDBDepPanel bound to a three-row dataset through a TNDataSource. In Browse the panel
 * shows include, edit and delete; in Insert or Edit it shows OK and cancel instead. The tests also
 * cover where the buttons sit, handlers that replace their actions, and double-click editing, plus
 * the defaults of TNDBGridPanel.
 */
#include "framework/NDBDepPanel.h"
#include "framework/NDataSet.h"

#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class Painel : public ::testing::Test {
protected:
  void SetUp() override {
    m_ds.AddField("NOME", TNFieldType::String, 20);
    m_ds.Open();
    for (const char* n : {"um", "dois", "tres"}) {
      m_ds.Append();
      m_ds.FieldByName("NOME").setValue(QString::fromLatin1(n));
      m_ds.Post();
    }
    m_ds.First();
    m_src.setDataSet(&m_ds);
    m_panel.setDataSource(&m_src);
    m_panel.resize(500, 200);
    m_panel.show();
    // Waiting for exposure makes sure visibility and geometry are read from a laid-out panel.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
  }
  // Visibility of Inc, Edt, Exc, Ok and Ccl, in the order used by kNavegando and kEditando.
  std::vector<bool> visiveis() const {
    return {m_panel.btnInc->isVisible(), m_panel.btnEdt->isVisible(), m_panel.btnExc->isVisible(),
            m_panel.btnOk->isVisible(), m_panel.btnCcl->isVisible()};
  }

  TNDataSet m_ds;
  TNDataSource m_src;
  TNDBDepPanel m_panel;
};

const std::vector<bool> kNavegando{true, true, true, false, false};
const std::vector<bool> kEditando{false, false, false, true, true};

} // namespace

TEST(GridPanel, StartsWithItsSizeMarginsAndAGridFillingIt) {
  TNDBGridPanel p;
  // The default size is 329 × 145, with no right margin, and the panel uses the shared scheme
  // unless told otherwise.
  EXPECT_EQ(p.size(), QSize(329, 145));
  EXPECT_EQ(p.layout()->contentsMargins(), QMargins(4, 4, 0, 4));
  EXPECT_NE(p.Grid(), nullptr);
  EXPECT_EQ(&p.NConfig(), &TNConfig::scheme());
}

TEST_F(Painel, BrowseShowsIncludeEditDeleteAndEditingShowsOkCancel) {
  EXPECT_EQ(visiveis(), kNavegando);
  EXPECT_EQ(m_panel.btnInc->text(), "&Incluir");
  m_panel.btnInc->click();
  EXPECT_EQ(m_ds.State(), TNDataSetState::Insert);
  EXPECT_EQ(visiveis(), kEditando);
  m_ds.FieldByName("NOME").setValue("quatro");
  // OK posts the insert, so the count goes from 3 to 4 and Browse buttons return.
  m_panel.btnOk->click();
  EXPECT_EQ(m_ds.State(), TNDataSetState::Browse);
  EXPECT_EQ(m_ds.RecordCount(), 4);
  EXPECT_EQ(visiveis(), kNavegando);

  m_panel.btnEdt->click();
  EXPECT_EQ(m_ds.State(), TNDataSetState::Edit);
  m_panel.btnCcl->click();
  EXPECT_EQ(m_ds.State(), TNDataSetState::Browse);
  // Delete removes the current row straight away, bringing the count back to 3.
  m_panel.btnExc->click();
  EXPECT_EQ(m_ds.RecordCount(), 3);
}

TEST_F(Painel, ButtonsSitAroundTheCentredEditButton) {
  for (int largura : {500, 700}) {
    m_panel.resize(largura, 200);
    QApplication::processEvents();
    const QWidget* barra = m_panel.btnEdt->parentWidget();
    EXPECT_EQ(barra->height(), TNDBDepPanel::kBarra);
    // Edit is centred: x equals (bar width − button width) / 2, at both widths.
    EXPECT_EQ(m_panel.btnEdt->x(), (barra->width() - m_panel.btnEdt->width()) / 2);
    // Include ends 20 pixels before Edit, and Edit ends 20 pixels before Delete.
    EXPECT_EQ(m_panel.btnInc->geometry().right() + 1 + 20, m_panel.btnEdt->x());
    EXPECT_EQ(m_panel.btnEdt->geometry().right() + 1 + 20, m_panel.btnExc->x());
    // OK sits 40 pixels right of Include and cancel 40 pixels left of Delete.
    EXPECT_EQ(m_panel.btnOk->x(), m_panel.btnInc->x() + 40);
    EXPECT_EQ(m_panel.btnCcl->x(), m_panel.btnExc->x() - 40);
    for (const QWidget* b : {m_panel.btnInc, m_panel.btnEdt, m_panel.btnExc, m_panel.btnOk, m_panel.btnCcl}) {
      EXPECT_EQ(b->y(), 2);
      EXPECT_EQ(b->height(), 23);
    }
  }
}

TEST_F(Painel, HandlersReplaceTheButtonsOwnActions) {
  int exc = 0;
  // The handler takes the place of the delete, so the row count stays at 3.
  m_panel.setOnBtnExc([&] { ++exc; });
  m_panel.btnExc->click();
  EXPECT_EQ(exc, 1);
  EXPECT_EQ(m_ds.RecordCount(), 3);
}

TEST_F(Painel, DoubleClickOnTheGridEdits) {
  const QRect r = m_panel.Grid()->visualRect(m_panel.Grid()->model()->index(1, 0));
  // The single click makes row 1 current before the double-click starts Edit on it.
  QTest::mouseClick(m_panel.Grid()->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(m_panel.Grid()->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(m_ds.State(), TNDataSetState::Edit);
  EXPECT_EQ(m_ds.RecNo(), 1);
  EXPECT_EQ(visiveis(), kEditando);
}
