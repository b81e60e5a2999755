#include "frame/DatabaseCreator.h"

#include "data/EUserException.h"
#include "frame/SqlScript.h"
#include "frame/SqlTrace.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <exception>
#include <ibase.h>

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

void createEmpty(const QString& reference, const QString& user, const QString& password) {
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  const QByteArray sql =
      QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 "
                     "DEFAULT CHARACTER SET UTF8")
          .arg(Sql::quoteLiteral(reference), Sql::quoteLiteral(user), Sql::quoteLiteral(password))
          .toUtf8();
  if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr))
    throw EDatabaseError(QStringLiteral("Não foi possível criar o banco de dados \"%1\".").arg(reference),
                         statusText(status));
  isc_detach_database(status, &db);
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
  Attachment(ref, user, password, QByteArray(dpb, sizeof dpb));
}

// Removes a database this run has just created and could not complete.
void dropDatabase(const QString& ref, const QString& user, const QString& password) {
  try {
    Attachment(ref, user, password).drop();
  } catch (const EDatabaseError&) {
    // Nothing was left to remove.
  }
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
  for (const QString& stmt : SqlScript::split(script)) {
    if (stmt.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0 ||
        stmt.compare(QStringLiteral("COMMIT WORK"), Qt::CaseInsensitive) == 0) {
      if (inTransaction)
        db.commit();
      inTransaction = false;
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
    if (ddl && inTransaction) {
      db.commit();
      inTransaction = false;
    }
    if (!ddl && !inTransaction) {
      db.transaction();
      inTransaction = true;
    }
    QSqlQuery q(db);
    if (!Sql::execDirect(q, stmt)) {
      const QString err = q.lastError().text();
      if (inTransaction)
        db.rollback();
      throw EDatabaseError(QStringLiteral("Erro ao executar o script do banco de dados."),
                           err + QStringLiteral("\n") + stmt.left(400));
    }
  }
  if (inTransaction)
    db.commit();
}

void DatabaseCreator::create(const QString& reference, const QString& user, const QString& password,
                             bool demo) {
  QStringList texts;
  for (const QString& name : scriptNames(demo))
    texts << scriptText(name);
  createFromScripts(reference, user, password, texts);
}

void DatabaseCreator::createFromScripts(const QString& reference, const QString& user,
                                        const QString& password, const QStringList& texts) {
  createEmpty(reference, user, password);
  setForcedWrites(reference, user, password, false);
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
        throw EDatabaseError(
            QStringLiteral("Não foi possível abrir o banco de dados criado \"%1\".").arg(reference),
            db.lastError().text());
      for (const QString& text : texts)
        runScript(conn, text);
      db.close();
    } catch (...) {
      db.close();
      failure = std::current_exception();
    }
  }
  QSqlDatabase::removeDatabase(conn);
  if (failure) {
    dropDatabase(reference, user, password);
    std::rethrow_exception(failure);
  }
  setForcedWrites(reference, user, password, true);
}

} // namespace qv
