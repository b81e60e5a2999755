#pragma once

#include "CliArgs.h"

#include <QTextStream>

namespace qv {
struct AppEnvironment;
}

// The export commands of quorvane-cli: export-erp.
int exportErpCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err);
