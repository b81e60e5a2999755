#include "frame/FirebirdEnvironment.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <unistd.h>

// Every test executable runs with an application object, so Qt's plugins (the SQL
// driver, the offscreen platform) load as they do in the program; the embedded engine's
// configuration lives in one folder that outlasts every fixture.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  qv::FirebirdEnvironment::prepare(QDir::tempPath() + QStringLiteral("/quorvane-test-%1").arg(::getuid()));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
