#pragma once

#include <QString>

class QFile;

namespace qv {

// The backup's working copies of the database in the temp folder. Each is held under an
// exclusive lock (flock) for as long as its program keeps it open; the lock goes with the
// process, so a copy left by a program that was killed holds none, and the next program
// to start removes it.
class CopiaDeTrabalho {
public:
  // The name of a copy, for a QTemporaryFile in the temp folder.
  static constexpr const char* kModelo = "backup-XXXXXX.fdb";

  // Locks an open copy; false when it cannot.
  static bool travar(QFile& copia);
  // Removes the copies in `dirTemp` that no running program holds; gives how many.
  static int removerAbandonadas(const QString& dirTemp);
};

} // namespace qv
