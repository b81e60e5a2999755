#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// Creates a database of the current schema from the scripts kept in sql/ (compiled in
// as resources): the program, the converter, the command-line tool and the tests all
// create databases this one way.
class DatabaseCreator {
public:
  // The scripts in the order they run; demo adds the demonstration data.
  static QStringList scriptNames(bool demo);
  static QString scriptText(const QString& name);

  // Writes into the new database, given the reference it is reached by until it is
  // complete (the converter copies the rows of the old one).
  using Fill = std::function<void(const QString& reference)>;

  // Creates the file (or server database), runs the scripts, then fill when given. A file
  // is its owner's only; it is built under a temporary name in the same folder and takes
  // its name when complete; an existing file is never replaced. Throws EDatabaseError
  // with a Portuguese message that tells the engine's cause (a full disk); a database
  // that could not be completed is removed again.
  static void create(const QString& reference, const QString& user, const QString& password, bool demo,
                     const Fill& fill = {});

  // The same from script texts of the caller's (an older shape, in the converter's tests).
  static void createFromScripts(const QString& reference, const QString& user, const QString& password,
                                const QStringList& scriptTexts, const Fill& fill = {});

  // Runs every statement of a script on an open connection ("COMMIT" commits).
  static void runScript(const QString& connectionName, const QString& script);
};

} // namespace qv
