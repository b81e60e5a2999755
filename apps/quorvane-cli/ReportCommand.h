#pragma once

#include "CliArgs.h"

#include <QTextStream>

namespace qv {
struct AppEnvironment;
}

// quorvane-cli report: a solution report written to a file in any of the viewer's formats,
// through the same report code as the viewer. Needs the application object of a GUI.
int reportCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err);
