// ConvQuorvane SOURCE TARGET [-auto] [-log]: creates a database of the current schema at
// TARGET and copies every row of SOURCE into it.
// Exit codes: 0 structure and every row copied; 1 the structure could not be created;
// 2 the copy failed (nothing is left at TARGET); 3 wrong command line.
#include "data/EUserException.h"
#include "frame/AppEnvironment.h"
#include "frame/DatabaseCopier.h"
#include "frame/DatabaseCreator.h"
#include "frame/SqlTrace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QTextStream>

#include <exception>

namespace {

class Log {
public:
  explicit Log(const QString& path) {
    if (!path.isEmpty()) {
      m_file.setFileName(path);
      // Owner-only also when an older version left the log open to others.
      if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
  }
  void operator()(const QString& line) {
    const QString stamped = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss ") + line + '\n';
    QTextStream(stderr) << stamped;
    if (m_file.isOpen())
      m_file.write(stamped.toUtf8());
  }

private:
  QFile m_file;
};

QSqlDatabase open(const QString& name, const QString& ref, const qv::Settings& settings) {
  return qv::Sql::abrir(name, ref, settings.databaseUser(), settings.databasePassword());
}

int convert(const QString& source, const QString& target, const qv::Settings& settings, Log& log) {
  if (QFile::exists(target)) {
    log(QStringLiteral("O destino \"%1\" já existe.").arg(target));
    return 1;
  }
  // The rows are copied before the new database takes the target's name, so a failed copy
  // leaves no target behind.
  bool structureCreated = false;
  const auto copyRows = [&](const QString& building) {
    structureCreated = true;
    log(QStringLiteral("Estrutura criada em %1").arg(target));
    std::exception_ptr failure;
    try {
      QSqlDatabase src = open(QStringLiteral("origem"), source, settings);
      QSqlDatabase dst = open(QStringLiteral("destino"), building, settings);
      qv::DatabaseCopier(src, dst, [&log](const QString& l) { log(l); }).copy();
    } catch (...) {
      failure = std::current_exception();
    }
    QSqlDatabase::database(QStringLiteral("origem"), false).close();
    QSqlDatabase::database(QStringLiteral("destino"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("origem"));
    QSqlDatabase::removeDatabase(QStringLiteral("destino"));
    if (failure)
      std::rethrow_exception(failure);
  };
  try {
    qv::DatabaseCreator::create(target, settings.databaseUser(), settings.databasePassword(), false,
                                copyRows);
  } catch (const qv::EDatabaseError& e) {
    log((structureCreated ? QStringLiteral("Falha: ") : QString()) + e.message() + ' ' + e.detail());
    return structureCreated ? 2 : 1;
  }
  log(QStringLiteral("Conversão concluída."));
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList paths;
  bool withLog = false;
  for (const QString& a : app.arguments().mid(1)) {
    if (a.compare(QLatin1String("-log"), Qt::CaseInsensitive) == 0)
      withLog = true;
    else if (a.compare(QLatin1String("-auto"), Qt::CaseInsensitive) != 0)
      paths << a;
  }
  if (paths.size() != 2) {
    QTextStream(stderr) << "Uso: ConvQuorvane ORIGEM DESTINO [-auto] [-log]\n";
    return 3;
  }
  const qv::AppEnvironment env =
      qv::AppEnvironment::init(QCoreApplication::applicationDirPath(), app.arguments());
  Log log(withLog ? env.folders.dirLog + QStringLiteral("ConvQuorvane.log") : QString());
  log(QStringLiteral("Convertendo %1 para %2").arg(paths[0], paths[1]));
  return convert(paths[0], paths[1], env.settings, log);
}
