#pragma once

#include <QString>

namespace qv {

// Prepares the process for the embedded Firebird engine before its client library is
// first used: a lock folder shared by every process of this OS user, and a
// configuration folder that switches the engine to its multi-process mode so that the
// program and the command-line tool can open the same file at once.
class FirebirdEnvironment {
public:
  // Idempotent; respects FIREBIRD and FIREBIRD_LOCK when the user has set them.
  // configRoot is where the configuration folder is kept (normally dirAppData).
  // Returns an empty text, or the Portuguese reason why the engine cannot be used.
  static QString prepare(const QString& configRoot);

  static QString lockFolder();
  static QString configFolder();
};

} // namespace qv
