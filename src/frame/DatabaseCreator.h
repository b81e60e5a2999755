#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Creates a database of the current schema from the scripts kept in sql/ (compiled in
// as resources): the program, the converter, the command-line tool and the tests all
// create databases this one way.
class DatabaseCreator {
public:
  // The scripts in the order they run; demo adds the demonstration data.
  static QStringList scriptNames(bool demo);
  static QString scriptText(const QString& name);

  // Creates the file (or server database) and runs the scripts. Throws EDatabaseError
  // with a Portuguese message; a database that could not be completed is dropped again.
  static void create(const QString& reference, const QString& user, const QString& password, bool demo);

  // The same from script texts of the caller's (an older shape, in the converter's tests).
  static void createFromScripts(const QString& reference, const QString& user, const QString& password,
                                const QStringList& scriptTexts);

  // Runs every statement of a script on an open connection ("COMMIT" commits).
  static void runScript(const QString& connectionName, const QString& script);
};

} // namespace qv
