#include "app/QvApplication.h"
#include "frame/FirebirdEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>
#include <unistd.h>

// The shell's tests run with the program's own application object, so an error that
// escapes an event handler reaches the general error handler as it does for users.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  qv::FirebirdEnvironment::prepare(QDir::tempPath() + QStringLiteral("/quorvane-test-%1").arg(::getuid()));
  ::testing::InitGoogleTest(&argc, argv);
  qv::QvApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
