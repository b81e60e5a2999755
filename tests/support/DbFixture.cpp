/*
 * Supplies the database fixtures for tests. TempHome redirects HOME and the XDG variables for its
 * lifetime and restores them when destroyed. FreshDatabase copies a template database, built once
 * per process, into its own temporary folder and registers a uniquely named connection on the
 * copy; its destructor closes and removes that connection. The helpers open extra connections with
 * the same credentials, count a connection's sequential record reads, dump every user-table row
 * for comparison, and locate the build and source folders from environment variables.
 */
#include "DbFixture.h"

#include "frame/DatabaseCopier.h"
#include "frame/DatabaseCreator.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

namespace qv::test {

// The old values are captured in the initializer list, before the body overwrites them, so the
// destructor can put them back.
TempHome::TempHome()
    : m_oldHome(qgetenv("HOME")), m_oldData(qgetenv("XDG_DATA_HOME")),
      m_oldConfig(qgetenv("XDG_CONFIG_HOME")) {
  qputenv("HOME", m_dir.path().toLocal8Bit());
  qputenv("XDG_DATA_HOME", (m_dir.path() + "/.local/share").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/.config").toLocal8Bit());
}

TempHome::~TempHome() {
  qputenv("HOME", m_oldHome);
  // An empty saved value is restored as unset, so a variable that was set but empty comes back
  // unset.
  if (m_oldData.isEmpty())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", m_oldData);
  if (m_oldConfig.isEmpty())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QSqlDatabase openConnection(const QString& path, const QString& connectionName) {
  return Sql::abrir(connectionName, path, FreshDatabase::user(), FreshDatabase::password());
}

namespace {

// Creating a database runs a few hundred statements; each test process does it once per
// kind and every fixture gets a copy of that closed file.
QString templateDatabase(bool demo) {
  // The static folder and the templates in it last until the process exits and are shared by every
  // FreshDatabase.
  static QTemporaryDir dir;
  const QString path = dir.path() + (demo ? QStringLiteral("/demo.fdb") : QStringLiteral("/empty.fdb"));
  if (!QFile::exists(path))
    DatabaseCreator::create(path, FreshDatabase::user(), FreshDatabase::password(), demo);
  return path;
}

} // namespace

FreshDatabase::FreshDatabase(bool demo)
    : m_path(m_dir.path() + QStringLiteral("/test.fdb")),
      m_connectionName(QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::Id128)) {
  if (!QFile::copy(templateDatabase(demo), m_path))
    throw std::runtime_error("cannot copy the template database");
  // Sets owner read and write on the copy, whatever permissions it came with.
  QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
  openConnection(m_path, m_connectionName);
}

FreshDatabase::~FreshDatabase() {
  {
    // The inner block drops this local handle before removeDatabase, which Qt warns about while a
    // handle to the connection is still alive.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase FreshDatabase::db() const {
  return QSqlDatabase::database(m_connectionName, false);
}

qint64 leiturasSequenciais(QSqlDatabase db) {
  Transaction t(db);
  QSqlQuery q(db);
  Sql::execOrThrow(q, QStringLiteral("select R.Mon$Record_Seq_Reads from Mon$Attachments A join Mon$Record_Stats R "
                                     "on R.Mon$Stat_Id = A.Mon$Stat_Id where A.Mon$Attachment_Id = current_connection"));
  // Returns -1 when the monitoring query yields no row.
  const qint64 n = q.next() ? q.value(0).toLongLong() : -1;
  q.finish();
  t.commit();
  return n;
}

QStringList todasAsLinhas(const QSqlDatabase& db) {
  QStringList linhas;
  for (const QString& tabela : DatabaseCopier::userTables(db)) {
    QSqlQuery q(db);
    Sql::execOrThrow(q, QStringLiteral("select * from %1").arg(Sql::quoteIdentifier(tabela)));
    while (q.next()) {
      QStringList campos{tabela};
      for (int i = 0; i < q.record().count(); ++i)
        campos << q.value(i).toString();
      linhas << campos.join('|');
    }
  }
  linhas.sort();
  return linhas;
}

QString binDir() {
  const QByteArray env = qgetenv("QV_BIN_DIR");
  // QV_BIN_DIR overrides the test executable's own folder.
  return env.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(env);
}

QString sourceDir() {
  return QString::fromLocal8Bit(qgetenv("QV_SOURCE_DIR"));
}

} // namespace qv::test
