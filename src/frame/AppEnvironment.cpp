#include "frame/AppEnvironment.h"

#include "frame/FirebirdEnvironment.h"

namespace qv {

AppEnvironment AppEnvironment::init(const QString& appDir, const QStringList& arguments) {
  AppEnvironment env;
  env.folders = Folders::compute(appDir);
  env.folders.createAtStart();
  env.debug = modoDebug(arguments);
  env.settings = Settings(env.folders.arqIni, env.folders.dirUsuario, env.folders.defaultDatabase());
  env.settings.Ler();
  FirebirdEnvironment::prepare(env.folders.dirAppData);
  return env;
}

} // namespace qv
