/*
 * Declares the solution commands that main dispatches to by name; each takes the parsed arguments,
 * the shared environment and the standard output and error streams, and its return value becomes
 * the process exit code.
 */
#pragma once

#include "CliArgs.h"

#include <QTextStream>

namespace qv {
struct AppEnvironment;
}

// The solution commands of quorvane-cli: optimise, batch, recalc, show and explain.
int optimiseCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err);
int batchCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err);
int recalcCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err);
int showCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err);
int explainCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err);
