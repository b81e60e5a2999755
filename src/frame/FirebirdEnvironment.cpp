/*
 * Sets FIREBIRD_LOCK and FIREBIRD in the process environment when they are unset. The lock folder
 * must be a directory of this user, or prepare returns a reason. The configuration folder receives
 * copies of two system files and a firebird.conf made from the system one plus appended settings.
 * That file is rewritten only when its text would change.
 */
#include "frame/FirebirdEnvironment.h"

#include "frame/GravacaoSegura.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Searched in this order; the first one holding firebird.conf is used.
const char* const kSystemConfigDirs[] = {"/etc/firebird/3.0", "/usr/lib/x86_64-linux-gnu/firebird/3.0",
                                         "/usr/lib/firebird/3.0"};

// Empty when no candidate has the file. The configuration is then just the appended settings, with
// nothing copied.
QString systemConfigDir() {
  for (const char* d : kSystemConfigDirs)
    if (QFile::exists(QString::fromLatin1(d) + "/firebird.conf"))
      return QString::fromLatin1(d);
  return {};
}

// The lock folder must belong to this user alone: a folder of another user would make
// every open fail, and a shared one would let others tamper with the lock tables.
QString ensurePrivateFolder(const QString& path) {
  ::mkdir(QFile::encodeName(path).constData(), 0700);
  // mkdir's result is ignored because an existing folder is fine. lstat does not follow links, so
  // a link, a non-directory or another user's folder yields an empty result. chmod then narrows a
  // folder this user already had.
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::getuid())
    return {};
  ::chmod(QFile::encodeName(path).constData(), 0700);
  return path;
}

void writeConfig(const QString& folder) {
  const QString sys = systemConfigDir();
  QDir().mkpath(folder);
  for (const char* name : {"fbintl.conf", "plugins.conf"}) {
    const QString target = folder + "/" + name;
    if (!sys.isEmpty() && !QFile::exists(target))
      QFile::copy(sys + "/" + name, target);
  }
  QString conf;
  QFile in(sys + "/firebird.conf");
  if (in.open(QIODevice::ReadOnly))
    conf = QString::fromUtf8(in.readAll());
  // Appended after the system text.
  conf += "\n# Several processes of this user may open the same database file.\nServerMode = SuperClassic\n"
          "# That mode keeps 256 pages per connection: a solution's rows and their old versions do not\n"
          "# fit, and with forced writes every page pushed out is a synchronous write.\n"
          "DefaultDbCachePages = 2048\n";
  QFile existing(folder + "/firebird.conf");
  // Identical text leaves the file untouched, so repeated starts do not rewrite it.
  if (existing.open(QIODevice::ReadOnly) && QString::fromUtf8(existing.readAll()) == conf)
    return;
  // On a full disk the file there stays as it was.
  GravacaoSegura::gravar(folder + "/firebird.conf", conf.toUtf8());
}

} // namespace

// A set variable wins. Otherwise the folder depends on the user, for example uid 1000 gives
// /tmp/quorvane-firebird-1000.
QString FirebirdEnvironment::lockFolder() {
  const QByteArray set = qgetenv("FIREBIRD_LOCK");
  if (!set.isEmpty())
    return QString::fromLocal8Bit(set);
  return QStringLiteral("/tmp/quorvane-firebird-%1").arg(::getuid());
}

QString FirebirdEnvironment::configFolder() {
  // Empty until prepare, or the user, sets FIREBIRD.
  return QString::fromLocal8Bit(qgetenv("FIREBIRD"));
}

// The lock folder is handled before the configuration. When the folder fails, neither variable is
// set and the reason is returned.
QString FirebirdEnvironment::prepare(const QString& configRoot) {
  if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
    const QString lock = ensurePrivateFolder(lockFolder());
    if (lock.isEmpty())
      return QStringLiteral("A pasta de bloqueio do Firebird \"%1\" não pertence a este usuário.")
          .arg(lockFolder());
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
  }
  if (qEnvironmentVariableIsEmpty("FIREBIRD")) {
    const QString folder = QDir(configRoot).filePath("firebird");
    writeConfig(folder);
    qputenv("FIREBIRD", QFile::encodeName(folder));
  }
  return {};
}

} // namespace qv
