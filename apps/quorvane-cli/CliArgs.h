#pragma once

#include <QString>
#include <QStringList>

// The command line of quorvane-cli: global options may stand before or after the
// command; what is left are the command and its own arguments.
struct CliArgs {
  QString command;
  QStringList arguments;
  QString database;        // --db REF
  QString backend;         // --backend mosek|glpk
  bool json = false;       // --json
  bool demo = false;       // --demo (init-db)
  bool ifAbsent = false;   // --if-absent (init-db)
  QString form;            // --form ID (optimise)
  QString client;          // --client NAME (optimise)
  bool all = false;        // --all (optimise)
  bool refresh = false;    // --refresh (optimise)
  bool updateRate = false; // --update-rate (optimise)
  bool help = false;       // --help, -h or the command "help"
  QString error;           // a Portuguese message when the line cannot be understood

  static CliArgs parse(const QStringList& argv);
};
