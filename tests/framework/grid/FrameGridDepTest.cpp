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
  const auto estado = [&] {
    return std::vector<bool>{frame.btnInc->isEnabled(), frame.btnEdt->isEnabled(), frame.btnExc->isEnabled()};
  };
  EXPECT_EQ(estado(), (std::vector<bool>{true, false, false})); // empty
  ds.Append();
  EXPECT_EQ(estado(), (std::vector<bool>{false, false, false})); // inserting
  ds.FieldByName("NOME").setValue("um");
  ds.Post();
  EXPECT_EQ(estado(), (std::vector<bool>{true, true, true}));
  int edicoes = 0;
  QObject::connect(frame.btnEdt, &QPushButton::clicked, [&] { ++edicoes; });
  emit frame.grid->doubleClicked(frame.grid->model()->index(0, 0));
  EXPECT_EQ(edicoes, 1);
  ds.Edit();
  emit frame.grid->doubleClicked(frame.grid->model()->index(0, 0));
  EXPECT_EQ(edicoes, 1); // edit is off while the row is being edited
  ds.Cancel();
}

TEST(Splitter, GripOfLightAndDarkDotsOrABevel) {
  const QColor base(100, 240, 10);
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
  QSplitterHandle* h = s.handle(1);
  const QImage grip = h->grab().toImage();
  EXPECT_EQ(QColor(grip.pixel(0, 0)), TNSplitterHandle::clara(base));
  EXPECT_EQ(QColor(grip.pixel(1, 1)), TNSplitterHandle::escura(base));
  EXPECT_EQ(QColor(grip.pixel(1, 0)), base);
  s.setBeveled(true);
  const QImage bevel = h->grab().toImage();
  EXPECT_NE(QColor(bevel.pixel(1, 1)), TNSplitterHandle::escura(base));
}

} // namespace
