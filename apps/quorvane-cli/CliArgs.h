#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The command line of quorvane-cli: global options may stand before or after the
// command; what is left are the command and its own arguments.
struct CliArgs {
  QString command;
  QStringList arguments;
  QString database;          // --db REF
  QString backend;           // --backend mosek|glpk
  bool json = false;         // --json
  bool demo = false;         // --demo (init-db)
  bool ifAbsent = false;     // --if-absent (init-db)
  QString form;              // --form ID (optimise)
  QString client;            // --client NAME (optimise, batch)
  bool all = false;          // --all (optimise)
  bool refresh = false;      // --refresh (optimise)
  bool updateRate = false;   // --update-rate (optimise)
  QString forms;             // --forms ID,ID… (batch)
  QString solInt;            // --sol-int sim|nao (batch)
  bool solIntMatPrm = false; // --in-materials after --sol-int
  QString opc;               // --opc sim|nao (batch)
  bool opcMatPrm = false;    // --in-materials after --opc
  QString tol;               // --tol sim|nao (batch)
  QString tolValue;          // --tol-value P (batch)
  bool noRefresh = false;    // --no-refresh (batch)
  bool noOptimise = false;   // --no-optimise (batch)
  QString to;                // --to PATH (restore)
  bool replace = false;      // --replace (restore)
  bool help = false;         // --help, -h or the command "help"
  QString error;             // a Portuguese message when the line cannot be understood

  QString out;               // --out FILE (report, export-erp, export-sheet, backup)
  int format = 0;            // --format N (report): the entry of the save dialog, from 1
  QString layout;            // --layout padrao|osvik (export-sheet)

  static CliArgs parse(const QStringList& argv);
  // The solutions of --forms; a bad code raises the message for the user.
  std::vector<int> formIds() const;
  // The exports' line: --client and --out given, no --form, --all or loose argument; its
  // chosen solutions without repeats, in the order given.
  bool soClienteEArquivo() const;
  QList<int> formIdsDistintos() const;
  // Any of the batch command's own options was given.
  bool temOpcoesDeLote() const;
  // The tolerance typed with --tol-value (a comma or a point), in percentage points.
  double tolerancia() const;

private:
  void conferirOpcoesDeLote();
};

// A solution code typed on the command line; a bad one raises the message for the user.
int formIdOf(const QString& text);
