#pragma once

#include "DbFixture.h"

#include "data/ScriptedPrompter.h"
#include "frame/Folders.h"
#include "frame/Settings.h"

#include <QSettings>

namespace qv::test {

// A program's folders and settings in a home of the test's own, the settings naming a
// database of the test's, and a scripted prompter.
struct AmbientePrograma {
  TempHome home;
  Folders folders = Folders::compute(binDir());
  Settings settings;
  ScriptedPrompter prompter;

  explicit AmbientePrograma(const QString& database) {
    folders.createAtStart();
    QSettings ini(folders.arqIni, QSettings::IniFormat);
    ini.setValue("QuorVane/Database", database);
    ini.sync();
    settings = Settings(folders.arqIni, folders.dirUsuario, folders.defaultDatabase());
    settings.Ler();
  }
};

} // namespace qv::test
