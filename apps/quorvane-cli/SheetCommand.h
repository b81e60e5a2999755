#pragma once

#include "CliArgs.h"

#include <QTextStream>

namespace qv {
struct AppEnvironment;
}

// quorvane-cli export-sheet: the client solution sheet, as "Soluções do Cliente" and
// "Soluções do Cliente - Osvik" write it.
int exportSheetCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err);
