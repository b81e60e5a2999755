#pragma once

#include <QLocale>
#include "frame/Folders.h"
#include "frame/Settings.h"

#include <QStringList>

namespace qv {

// What every program of the suite sets up before its first window or database access:
// files and folders private to the user (umask 077), the folders (created as needed),
// the settings read from quorvane.ini, the debug flag and the embedded engine's environment;
// it also removes the database copies that killed backups left in the temp folder.
struct AppEnvironment {
  Folders folders;
  Settings settings;
  bool debug = false;

  static AppEnvironment init(const QString& appDir, const QStringList& arguments);
  // The locale the program formats and reads with, given the system's.
  static QLocale localePrograma(const QLocale& sistema);
};

} // namespace qv
