#include "frame/DatabaseCreator.h"

#include "data/EUserException.h"
#include "frame/SqlScript.h"
#include "frame/SqlTrace.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

static void initSqlResources() {
  Q_INIT_RESOURCE(sql);
}

namespace qv {

namespace {

QString statusText(const ISC_STATUS* status) {
  QString text;
  char buf[512];
  const ISC_STATUS* p = status;
  while (fb_interpret(buf, sizeof buf, &p) > 0) {
    if (!text.isEmpty())
      text += ' ';
    text += QString::fromUtf8(buf);
  }
  return text;
}

QString systemText(int code) {
  return QString::fromLocal8Bit(std::strerror(code));
}

// The engine tells why a file could not be written with the system's own text for the
// error; the causes a user can act on are told again in Portuguese.
QString diskCause(const QString& engineText) {
  static const struct {
    int code;
    const char* cause;
  } causes[] = {
      {ENOSPC, "o disco está cheio"},
      {EDQUOT, "a cota de disco do usuário se esgotou"},
      {EFBIG, "o arquivo atingiu o tamanho máximo permitido"},
      {EROFS, "o disco só permite leitura"},
      {EACCES, "não há permissão para gravar na pasta"},
      {ENOENT, "a pasta não existe"},
      {EEXIST, "já existe um arquivo com esse nome"},
  };
  for (const auto& c : causes)
    if (engineText.contains(systemText(c.code)))
      return QString::fromUtf8(c.cause);
  return {};
}

// Called from a handler: the failure of one step of a creation becomes the failure to
// create the database the user named, with the engine's cause. Other errors pass as they are.
[[noreturn]] void failCreating(const QString& reference) {
  try {
    throw;
  } catch (const EDatabaseError& e) {
    QStringList parts;
    for (const QString& part : {e.message(), e.detail()})
      if (!part.isEmpty())
        parts << part;
    const QString detail = parts.join('\n');
    const QString cause = diskCause(detail);
    throw EDatabaseError(QStringLiteral("Não foi possível criar o banco de dados \"%1\"%2.")
                             .arg(reference, cause.isEmpty() ? QString() : QStringLiteral(": ") + cause),
                         detail);
  }
}

void createEmpty(const QString& reference, const QString& user, const QString& password) {
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  const QByteArray sql =
      QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 "
                     "DEFAULT CHARACTER SET UTF8")
          .arg(Sql::quoteLiteral(reference), Sql::quoteLiteral(user), Sql::quoteLiteral(password))
          .toUtf8();
  if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr) ||
      isc_detach_database(status, &db))
    throw EDatabaseError({}, statusText(status));
}

// An attachment through the client API, for what Qt's driver cannot do: switching
// forced writes and dropping a database. Detached when it goes out of scope.
class Attachment {
public:
  Attachment(const QString& ref, const QString& user, const QString& password,
             const QByteArray& extraDpb = {}) {
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    for (const auto& [tag, value] :
         {std::pair{isc_dpb_user_name, user}, std::pair{isc_dpb_password, password}}) {
      const QByteArray v = value.toUtf8().left(255);
      dpb.append(char(tag));
      dpb.append(char(v.size()));
      dpb.append(v);
    }
    dpb.append(extraDpb);
    const QByteArray name = ref.toUtf8();
    if (isc_attach_database(m_status, 0, name.constData(), &m_handle, static_cast<short>(dpb.size()),
                            dpb.constData()))
      throw EDatabaseError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\".").arg(ref),
                           statusText(m_status));
  }
  ~Attachment() {
    if (m_handle)
      isc_detach_database(m_status, &m_handle);
  }
  // Pages still unwritten go to the file here; a failure to write them is an error.
  void detach() {
    if (isc_detach_database(m_status, &m_handle))
      throw EDatabaseError({}, statusText(m_status));
    m_handle = 0;
  }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  void drop() {
    if (isc_drop_database(m_status, &m_handle) == 0)
      m_handle = 0;
  }

private:
  ISC_STATUS_ARRAY m_status{};
  isc_db_handle m_handle = 0;
};

// Building the schema commits a few hundred times; with forced writes off each commit
// no longer waits for the disk. They are switched on again before the file is handed over.
void setForcedWrites(const QString& ref, const QString& user, const QString& password, bool on) {
  const char dpb[] = {char(isc_dpb_force_write), 1, char(on ? 1 : 0)};
  Attachment(ref, user, password, QByteArray(dpb, sizeof dpb)).detach();
}

// Removes a database this run has just created and could not complete.
void dropDatabase(const QString& ref, const QString& user, const QString& password) {
  try {
    Attachment(ref, user, password).drop();
  } catch (const EDatabaseError&) {
    // Nothing was left to remove.
  }
}

// A name beside reference that nothing else uses: the same file system, so the finished
// file can take its name by a rename.
QString temporaryBeside(const QString& reference) {
  return QStringLiteral("%1.%2.tmp").arg(reference, QUuid::createUuid().toString(QUuid::Id128).left(12));
}

void syncToDisk(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int code = errno;
    if (fd >= 0)
      ::close(fd);
    throw EDatabaseError({}, systemText(code));
  }
  ::close(fd);
}

// Gives the finished file its name, never over a file that took that name meanwhile. The
// file is on the disk first, so a power cut never leaves the name on a partial file.
void putInPlace(const QString& building, const QString& reference) {
  syncToDisk(building);
  const QByteArray from = QFile::encodeName(building);
  const QByteArray to = QFile::encodeName(reference);
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
    int code = errno;
    // A file system without the flag: the check and the rename are two steps there.
    if (code == EINVAL)
      code =
          QFile::exists(reference) ? EEXIST : (::rename(from.constData(), to.constData()) == 0 ? 0 : errno);
    if (code != 0)
      throw EDatabaseError({}, systemText(code));
  }
  try {
    syncToDisk(QFileInfo(reference).absolutePath());
  } catch (const EDatabaseError&) {
    // The database is complete and in place; only the folder's entry may wait for the
    // system's own flush.
  }
}

// Runs the scripts through a connection of Qt's driver, closed again before this returns.
void runScripts(const QString& reference, const QString& user, const QString& password,
                const QStringList& texts) {
  const QString conn = QStringLiteral("qv_create_") + QUuid::createUuid().toString(QUuid::Id128);
  std::exception_ptr failure;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), conn);
    db.setDatabaseName(reference);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    try {
      if (!db.open())
        throw EDatabaseError(QStringLiteral("Não foi possível abrir o banco de dados criado."),
                             db.lastError().text());
      for (const QString& text : texts)
        DatabaseCreator::runScript(conn, text);
      db.close();
    } catch (...) {
      db.close();
      failure = std::current_exception();
    }
  }
  QSqlDatabase::removeDatabase(conn);
  if (failure)
    std::rethrow_exception(failure);
}

} // namespace

QStringList DatabaseCreator::scriptNames(bool demo) {
  QStringList names{QStringLiteral("schema.sql"), QStringLiteral("procedures.sql")};
  if (demo)
    names << QStringLiteral("demo.sql");
  return names;
}

QString DatabaseCreator::scriptText(const QString& name) {
  initSqlResources();
  QFile f(QStringLiteral(":/sql/") + name);
  if (!f.open(QIODevice::ReadOnly))
    throw EDatabaseError(QStringLiteral("O script \"%1\" não está disponível.").arg(name));
  return QString::fromUtf8(f.readAll());
}

void DatabaseCreator::runScript(const QString& connectionName, const QString& script) {
  QSqlDatabase db = QSqlDatabase::database(connectionName, false);
  bool inTransaction = false;
  // A commit is where the engine writes the pages: a full disk shows there.
  const auto commit = [&](const QString& stmt) {
    inTransaction = false;
    if (!db.commit())
      throw EDatabaseError(QStringLiteral("Erro ao executar o script do banco de dados."),
                           db.lastError().text() + QStringLiteral("\n") + stmt.left(400));
  };
  for (const QString& stmt : SqlScript::split(script)) {
    if (stmt.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0 ||
        stmt.compare(QStringLiteral("COMMIT WORK"), Qt::CaseInsensitive) == 0) {
      if (inTransaction)
        commit(stmt);
      continue;
    }
    // Data statements of a script share one transaction (fast); DDL commits on its own.
    const bool ddl = stmt.startsWith(QStringLiteral("CREATE"), Qt::CaseInsensitive) ||
                     stmt.startsWith(QStringLiteral("ALTER"), Qt::CaseInsensitive) ||
                     stmt.startsWith(QStringLiteral("RECREATE"), Qt::CaseInsensitive) ||
                     stmt.startsWith(QStringLiteral("DROP"), Qt::CaseInsensitive) ||
                     stmt.startsWith(QStringLiteral("SET GENERATOR"), Qt::CaseInsensitive) ||
                     stmt.startsWith(QStringLiteral("GRANT"), Qt::CaseInsensitive) ||
                     stmt.startsWith(QStringLiteral("COMMENT"), Qt::CaseInsensitive);
    if (ddl && inTransaction)
      commit(stmt);
    if (!ddl && !inTransaction) {
      if (!db.transaction())
        throw EDatabaseError(QStringLiteral("Erro ao executar o script do banco de dados."),
                             db.lastError().text());
      inTransaction = true;
    }
    QSqlQuery q(db);
    // DDL runs outside a transaction: Qt's driver commits it itself and tells a failed
    // commit only through lastError, while exec still answers true.
    if (!Sql::execDirect(q, stmt) || q.lastError().isValid()) {
      const QString err = q.lastError().text();
      if (inTransaction)
        db.rollback();
      throw EDatabaseError(QStringLiteral("Erro ao executar o script do banco de dados."),
                           err + QStringLiteral("\n") + stmt.left(400));
    }
  }
  if (inTransaction)
    commit(QStringLiteral("COMMIT"));
}

void DatabaseCreator::create(const QString& reference, const QString& user, const QString& password,
                             bool demo, const Fill& fill) {
  QStringList texts;
  for (const QString& name : scriptNames(demo))
    texts << scriptText(name);
  createFromScripts(reference, user, password, texts, fill);
}

void DatabaseCreator::createFromScripts(const QString& reference, const QString& user,
                                        const QString& password, const QStringList& texts, const Fill& fill) {
  // A file being built has a name of its own: whatever stops the creation half-way (a full
  // disk, a killed process) never leaves a file that looks like a finished database.
  const bool local = !Sql::isServerReference(reference);
  const QString building = local ? temporaryBeside(reference) : reference;
  bool created = false;
  try {
    createEmpty(building, user, password);
    created = true;
    // The engine gives a new file a mode of its own, open to the group, whatever the umask.
    if (local && !QFile::setPermissions(building, QFile::ReadOwner | QFile::WriteOwner))
      throw EDatabaseError(QStringLiteral("Não foi possível restringir o acesso ao arquivo."));
    setForcedWrites(building, user, password, false);
    runScripts(building, user, password, texts);
    if (fill)
      fill(building);
    setForcedWrites(building, user, password, true);
    if (local)
      putInPlace(building, reference);
  } catch (...) {
    if (created)
      dropDatabase(building, user, password);
    // The engine leaves what it wrote when it cannot drop a damaged file.
    if (local)
      QFile::remove(building);
    failCreating(reference);
  }
}

} // namespace qv
