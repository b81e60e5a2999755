#pragma once

// Runs the built quorvane-cli as a user would, for the solution tests of the command line.

#include "DbFixture.h"

#include <QProcess>
#include <QStringList>

namespace qv::test {

struct Saida {
  int code = -1; // -2: the process did not end normally
  QString out, err;
};

inline Saida cli(const QStringList& args) {
  QProcess p;
  p.start(binDir() + "/quorvane-cli", args);
  if (!p.waitForFinished(300000))
    return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
          QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace qv::test
