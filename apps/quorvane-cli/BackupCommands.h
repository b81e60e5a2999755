#pragma once

#include "CliArgs.h"

#include <QTextStream>

namespace qv {
struct AppEnvironment;
}

// backup [--out FILE.qv1dbz] and restore ARCHIVE [--to PATH] [--replace]: the main window's
// "Backup" and "Restaurar" without their dialogs.
int backupCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err);
int restoreCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err);
