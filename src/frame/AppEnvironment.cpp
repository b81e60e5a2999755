#include "frame/AppEnvironment.h"

#include "frame/CopiaDeTrabalho.h"
#include "frame/FirebirdEnvironment.h"

#include <sys/stat.h>

namespace qv {

AppEnvironment AppEnvironment::init(const QString& appDir, const QStringList& arguments) {
  // The database, the SQL trace, the logs and the optimiser's model files hold the user's
  // formulas and clients: whatever this process creates is its owner's alone, including
  // the files the solver libraries write themselves.
  ::umask(077);
  AppEnvironment env;
  env.folders = Folders::compute(appDir);
  env.folders.createAtStart();
  // A backup that was killed leaves a whole copy of the database behind.
  CopiaDeTrabalho::removerAbandonadas(env.folders.dirTemp);
  env.debug = modoDebug(arguments);
  env.settings = Settings(env.folders.arqIni, env.folders.dirUsuario, env.folders.defaultDatabase());
  env.settings.Ler();
  FirebirdEnvironment::prepare(env.folders.dirAppData);
  return env;
}

// The program speaks Brazilian Portuguese: without a real system locale (C, POSIX) it
// formats and reads numbers and dates as pt_BR rather than in English.
QLocale AppEnvironment::localePrograma(const QLocale& sistema) {
  if (sistema.language() == QLocale::C)
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
  return sistema;
}

} // namespace qv
