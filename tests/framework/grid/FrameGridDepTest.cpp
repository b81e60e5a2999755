/*
 * Tests TNframeGridDep buttons that follow the dataset's rows and state, and a grid double-click
 * that triggers editing. TNSplitter's handle paints a grip from two derived shades, or a bevel
 * when set. A last test saves pictures of the frame and of a TNDBDepPanel, and runs only when
 * QV_SCREENSHOT_DIR is set.
 */
#include "framework/NDataSet.h"
#include "framework/TNSplitter.h"
#include "framework/TNframeGridDep.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(FrameGridDep, ButtonsFollowTheRowsAndADoubleClickEdits) {
  TNDataSet ds;
  ds.AddField("NOME", TNFieldType::String, 20);
  ds.Open();
  TNframeGridDep frame;
  frame.setDataSet(&ds);
  // Snapshot of the include, edit and delete buttons' enabled flags, in that order.
  const auto estado = [&] {
    return std::vector<bool>{frame.btnInc->isEnabled(), frame.btnEdt->isEnabled(), frame.btnExc->isEnabled()};
  };
  // An empty set only allows include; while inserting none apply; one posted row enables all
  // three.
  EXPECT_EQ(estado(), (std::vector<bool>{true, false, false})); // empty
  ds.Append();
  EXPECT_EQ(estado(), (std::vector<bool>{false, false, false})); // inserting
  ds.FieldByName("NOME").setValue("um");
  ds.Post();
  EXPECT_EQ(estado(), (std::vector<bool>{true, true, true}));
  int edicoes = 0;
  QObject::connect(frame.btnEdt, &QPushButton::clicked, [&] { ++edicoes; });
  // A grid double-click must act as a click on btnEdt.
  emit frame.grid->doubleClicked(frame.grid->model()->index(0, 0));
  EXPECT_EQ(edicoes, 1);
  ds.Edit();
  emit frame.grid->doubleClicked(frame.grid->model()->index(0, 0));
  // While the row is in Edit the button is off, so the double-click does nothing.
  EXPECT_EQ(edicoes, 1); // edit is off while the row is being edited
  ds.Cancel();
}

TEST(Splitter, GripOfLightAndDarkDotsOrABevel) {
  const QColor base(100, 240, 10);
  // The expected shades are the base with 51 added or taken from each channel, held within 0 to
  // 255: (100, 240, 10) gives (151, 255, 61) and (49, 189, 0).
  EXPECT_EQ(TNSplitterHandle::clara(base), QColor(151, 255, 61));
  EXPECT_EQ(TNSplitterHandle::escura(base), QColor(49, 189, 0));
  TNSplitter s(Qt::Horizontal);
  s.addWidget(new QWidget);
  s.addWidget(new QWidget);
  s.setHandleWidth(8);
  s.resize(200, 100);
  QPalette pal = s.palette();
  pal.setColor(QPalette::Window, base);
  s.setPalette(pal);
  s.show();
  // Handle 1 is the one between the two widgets.
  QSplitterHandle* h = s.handle(1);
  const QImage grip = h->grab().toImage();
  // The grip alternates: light at (0,0), dark at (1,1), and the base colour showing through at
  // (1,0).
  EXPECT_EQ(QColor(grip.pixel(0, 0)), TNSplitterHandle::clara(base));
  EXPECT_EQ(QColor(grip.pixel(1, 1)), TNSplitterHandle::escura(base));
  EXPECT_EQ(QColor(grip.pixel(1, 0)), base);
  s.setBeveled(true);
  const QImage bevel = h->grab().toImage();
  // With the bevel the dark dot is no longer drawn at (1,1).
  EXPECT_NE(QColor(bevel.pixel(1, 1)), TNSplitterHandle::escura(base));
}

} // namespace

#include "framework/NDBDepPanel.h"

namespace {

// Pictures of the dependent-rows panel and frame, for looking at by eye; only when
// QV_SCREENSHOT_DIR names a folder.
TEST(DependentRows, Pictures) {
  const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
  if (dir.isEmpty())
    GTEST_SKIP() << "QV_SCREENSHOT_DIR não definido";
  TNDataSet ds;
  // AddField returns the field, so its label can be set in the same line.
  ds.AddField("NOME", TNFieldType::String, 20).setDisplayLabel("Contato");
  ds.AddField("FONE", TNFieldType::String, 15).setDisplayLabel("Telefone");
  ds.Open();
  for (const char* n : {"Ana", "Bruno", "Carla"}) {
    ds.Append();
    ds.FieldByName("NOME").setValue(n);
    ds.FieldByName("FONE").setValue("(64) 3000-1100");
    ds.Post();
  }
  TNframeGridDep frame;
  frame.setDataSet(&ds);
  frame.resize(420, 220);
  frame.show();
  frame.grab().save(dir + "/frame-grid-dep.png");
  TNDataSource src;
  src.setDataSet(&ds);
  TNDBDepPanel panel;
  panel.setDataSource(&src);
  panel.resize(420, 220);
  panel.show();
  panel.grab().save(dir + "/dep-panel.png");
}

} // namespace
