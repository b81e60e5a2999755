/*
 * Runs the console program: it builds the Qt application and its environment, opens the database
 * through Tdtm with a SilentPrompter, and prints a summary of that database with its recorded
 * version. It returns 0 on success. Either exception caught below is written to standard error and
 * gives exit code 1.
 */
#include "frame/ProgramMain.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "frame/AppEnvironment.h"
#include "frame/DatabaseSummary.h"
#include "frame/Tdtm.h"

#include <QCoreApplication>
#include <QTextStream>

namespace qv {

int programMain(int argc, char** argv, const char* backendName) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
  AppEnvironment env = AppEnvironment::init(QCoreApplication::applicationDirPath(), app.arguments());
  QTextStream out(stdout);
  QTextStream err(stderr);
  out << "Quorvane (" << backendName << ")\n";
  try {
    SilentPrompter prompter;
    Tdtm dtm(env.folders, env.settings, prompter, env.debug);
    const QSqlDatabase db = dtm.sqlCon();
    // A database whose system configuration holds no QUORVANE_DB_VER value is summarised as
    // version 1.0.0.
    const QString version = dtm.LerSysConfig(QStringLiteral("QUORVANE_DB_VER"));
    out << DatabaseSummary::read(db, dtm.databaseReference(), version.isEmpty() ? "1.0.0" : version).text();
    return 0;
  } catch (const EDatabaseError& e) {
    // A database error also carries a detail text, which is printed on the line under its message.
    err << "Erro: " << e.message() << '\n' << e.detail() << '\n';
    return 1;
  } catch (const EUserException& e) {
    err << "Erro: " << e.message() << '\n';
    return 1;
  }
}

} // namespace qv
