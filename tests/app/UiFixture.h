#pragma once

#include "DbFixture.h"

#include "data/ScriptedPrompter.h"
#include "frame/Folders.h"
#include "frame/Settings.h"
#include "frame/Tdtm.h"
#include "framework/TNContexto.h"

#include <QLocale>
#include <QSettings>
#include <memory>

namespace qv::test {

// A program environment over a fresh database: folders and settings in a home of the
// test's own, a data module whose settings name the database, Brazilian number format.
struct UiProgram {
  TempHome home;
  FreshDatabase database;
  Folders folders = Folders::compute(binDir());
  Settings settings;
  ScriptedPrompter prompter;
  std::unique_ptr<Tdtm> dtm;
  std::unique_ptr<TNContexto> ctx;

  explicit UiProgram(bool demo) : database(demo) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    folders.createAtStart();
    {
      QSettings ini(folders.arqIni, QSettings::IniFormat);
      ini.setValue("QuorVane/Database", database.path());
    }
    settings = Settings(folders.arqIni, folders.dirUsuario, folders.defaultDatabase());
    settings.Ler();
    dtm = std::make_unique<Tdtm>(folders, settings, prompter, false);
    ctx = std::make_unique<TNContexto>([this] { return dtm->sqlCon(); }, dtm->Dic(), prompter);
  }
  ~UiProgram() {
    ctx.reset();
    dtm.reset();
  }
};

} // namespace qv::test
