/*
 * Derives every program folder from the program's folder, the documents folder (home when there is
 * none) and the generic data folder, each ending in "/". It creates the working folders at start
 * and restricts three of them to their owner. It also recognises the debug switch among the
 * arguments.
 */
#include "frame/Folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace qv {

namespace {

// cleanPath drops a trailing "/" except on the root, so "/opt/q/bin/" and "/opt/q/bin" both give
// "/opt/q/bin/", and "/" stays "/".
QString withSeparator(const QString& path) {
  const QString clean = QDir::cleanPath(path);
  return clean.endsWith('/') ? clean : clean + '/';
}

} // namespace

Folders Folders::compute(const QString& appDir) {
  Folders f;
  f.dirApp = withSeparator(appDir);
  // Cleaning resolves the "..": "/opt/q/bin/../Help" gives "/opt/q/Help/".
  f.dirHelp = withSeparator(f.dirApp + QStringLiteral("../Help"));
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty())
    docs = QDir::homePath();
  f.dirRaiz = withSeparator(docs + QStringLiteral("/Quorvane"));
  f.dirTemp = f.dirRaiz + QStringLiteral("temp/");
  f.dirLog = f.dirRaiz + QStringLiteral("Log/");
  f.dirUsuario = f.dirRaiz + QStringLiteral("usuário/");
  f.dirDB = f.dirRaiz + QStringLiteral("DB/");
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  f.dirAppData = withSeparator(data + QStringLiteral("/Quorvane"));
  f.arqIni = f.dirAppData + QStringLiteral("quorvane.ini");
  return f;
}

void Folders::createAtStart() const {
  // dirDB is not created here.
  for (const QString& d : {dirTemp, dirLog, dirUsuario, dirAppData})
    QDir().mkpath(d);
  // The program's own folders are closed to other users also where an earlier version
  // created them open.
  for (const QString& d : {dirTemp, dirLog, dirAppData})
    QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool modoDebug(const QStringList& arguments) {
  // "-DEBUG" and "-Debug" count; "--debug" does not.
  for (const QString& a : arguments)
    if (a.compare(QStringLiteral("-debug"), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

} // namespace qv
