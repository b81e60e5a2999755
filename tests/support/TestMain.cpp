#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs with an application object, so Qt's plugins (the SQL
// driver, the offscreen platform) load as they do in the program.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
