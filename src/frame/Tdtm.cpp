/*
 * Runs the data module's one connection. The constructor registers a QIBASE connection under a
 * fresh name without opening it, and sqlCon opens it on demand through open. open reads the
 * reference and credentials from the settings, logs the connection, arms an exit handler and
 * checks the schema version. If the version differs and the user agrees, ConverterBD closes the
 * connection, runs the external converter into a temporary file, swaps files with a backup and
 * reopens through sqlCon. MailArq stands apart: it gets settings and a message through its hooks,
 * then sends the file.
 */
#include "frame/Tdtm.h"

#include "data/EUserException.h"
#include "data/NDBDic.h"
#include "data/Prompter.h"
#include "frame/DataServices.h"
#include "frame/EnvioCorreio.h"
#include "frame/EstatisticasIndices.h"
#include "frame/FirebirdEnvironment.h"
#include "frame/Settings.h"
#include "frame/SqlTrace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cstdlib>

namespace qv {

namespace {

// The first data module gets "sqlCon", later ones "sqlCon1", "sqlCon2" and so on. The atomic
// counter keeps the names distinct even when modules are made on several threads, so two modules
// never share one QSqlDatabase entry.
QString newConnectionName() {
  static std::atomic<int> counter{0};
  const int n = counter++;
  return n == 0 ? QStringLiteral("sqlCon") : QStringLiteral("sqlCon%1").arg(n);
}

// The data module whose connection is open, for the exit handler below.
std::atomic<Tdtm*> g_conectado{nullptr};

// An exit that bypasses the program's own end (the display server gone: Qt calls exit)
// runs the database engine's exit handler; with an attachment still open it never
// returns and holds every other program of the user. Registered after the engine's own
// handler (at the first connection), this one runs first and closes the connection.
void fecharAoSair() {
  // exchange takes the pointer and leaves null in its place, so a second call, or a call after the
  // destructor cleared it, finds nothing to close.
  if (Tdtm* d = g_conectado.exchange(nullptr))
    d->close();
}

} // namespace

// DataServices gets a callback rather than the connection, so each use goes through sqlCon and
// opens the database lazily.
Tdtm::Tdtm(Folders folders, const Settings& settings, Prompter& prompter, bool debug)
    : m_folders(std::move(folders)), m_settings(settings), m_prompter(prompter), m_debug(debug),
      m_connectionName(newConnectionName()),
      m_services(std::make_unique<DataServices>([this] { return sqlCon(); })),
      m_dic(std::make_unique<TNDBDic>()) {
  InicializarDicionario(*m_dic);
  // The error text returned here is ignored; open prepares the environment again and throws on an
  // error.
  FirebirdEnvironment::prepare(m_folders.dirAppData);
  if (m_debug)
    SqlTrace::setActive(true);
  // This only registers the driver under the name; nothing is opened until sqlCon is first called.
  QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
}

Tdtm::~Tdtm() {
  Tdtm* eu = this;
  // The handler's pointer is cleared only if it still points here, so a later exit never closes a
  // destroyed module, and another module's registration stays.
  g_conectado.compare_exchange_strong(eu, nullptr);
  if (m_debug) {
    // The trace is saved before close runs, so the DISCONNECT that close logs is not in dbLog.txt.
    SqlTrace::save(m_folders.dirLog + QStringLiteral("dbLog.txt"));
    SqlTrace::setActive(false);
  }
  close();
  QSqlDatabase::removeDatabase(m_connectionName);
}

DataServices& Tdtm::services() {
  return *m_services;
}

bool Tdtm::connected() const {
  // Passing false means Qt does not try to open the connection, so this check never connects.
  return QSqlDatabase::database(m_connectionName, false).isOpen();
}

void Tdtm::close() {
  QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
  // DISCONNECT is logged only when something was open, so a repeated close, such as the
  // destructor's after the exit handler, is silent.
  if (db.isOpen()) {
    db.close();
    SqlTrace::log(QStringLiteral("DISCONNECT"));
  }
}

QSqlDatabase Tdtm::sqlCon() {
  // When open throws before the database opens, the connection stays closed and the next call
  // tries again.
  if (!connected())
    open();
  return QSqlDatabase::database(m_connectionName, false);
}

void Tdtm::open() {
  const QString envError = FirebirdEnvironment::prepare(m_folders.dirAppData);
  if (!envError.isEmpty())
    throw EDatabaseError(envError);
  QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
  // The reference is read again before every opening, so an edited settings file takes
  // effect at the next connection.
  m_reference = m_settings.databaseReference();
  db.setDatabaseName(m_reference);
  db.setUserName(m_settings.databaseUser());
  db.setPassword(m_settings.databasePassword());
  // The UTF8 character set is why CHAR columns come back blank-padded (see Sql::charText).
  db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
  // An empty reference throws without an attempt to open.
  if (m_reference.isEmpty() || !db.open())
    throw EDatabaseError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\".").arg(m_reference),
                         db.lastError().text());
  SqlTrace::log(QStringLiteral("CONNECT %1").arg(m_reference));
  // The function-local static registers fecharAoSair once per process, at the first successful
  // opening, after the engine's own handler. std::atexit runs handlers in reverse order, so this
  // one runs first.
  static const bool registrado = std::atexit(fecharAoSair) == 0;
  Q_UNUSED(registrado);
  // Each later opening, including one by another module, replaces the pointer, and only the last
  // module opened is closed at exit.
  g_conectado = this;
  // A conversion here reopens through sqlCon, so open runs again inside itself before this call
  // returns.
  VerificarVersaoBD();
  if (db.isOpen()) // a conversion at the version check closes it and opens it anew
    EstatisticasIndices::atualizarVazias(db);
  if (afterConnect)
    afterConnect();
}

QString Tdtm::LerSysConfig(const QString& param) {
  // This reads without opening. A closed connection, a failed query or no row all give an empty
  // string.
  QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
  if (!db.isOpen())
    return {};
  QSqlQuery q(db);
  if (!Sql::exec(q, QStringLiteral("select VALOR from GET_SYSCONFIG (:PARAM)"), {param}) || !q.next())
    return {};
  return q.value(0).toString();
}

void Tdtm::VerificarVersaoBD() {
  QString versao = LerSysConfig(QStringLiteral("QUORVANE_DB_VER"));
  // A database without this entry counts as 1.0.0, so it is offered conversion.
  if (versao.isEmpty())
    versao = QStringLiteral("1.0.0");
  // Only an exact text match passes; a database newer than the program also prompts.
  if (versao == QLatin1String(kVersaoEsperada))
    return;
  const QString text =
      QStringLiteral("A versão do banco de dados é diferente do aplicativo. \rVersão esperada: [%1] "
                     "\rVersão encontrada: [%2] \rA conversão do banco de dados é requerida para "
                     "o funcionamento perfeito do programa. \rDeseja converter agora?")
          .arg(QLatin1String(kVersaoEsperada), versao);
  // If the user declines, the connection stays open on the old schema and no error is raised.
  if (m_prompter.warnYesNo(text))
    ConverterBD();
}

int Tdtm::ExecutarEsperar(const QString& program, const QStringList& arguments, int /*showWindow*/) {
  QProcess p;
  // The child's output is forwarded to this program's channels. The waits have no timeout, so the
  // caller blocks until the converter ends.
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(program, arguments);
  if (!p.waitForStarted(-1))
    return -1;
  p.waitForFinished(-1);
  if (p.exitStatus() != QProcess::NormalExit)
    return 3; // a crash is never success
  return p.exitCode();
}

QString Tdtm::converterProgram() const {
  return m_folders.dirApp + QStringLiteral("ConvQuorvane");
}

int Tdtm::otherAttachments() {
  QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
  // This counts user attachments other than this one. A failed query counts as none, so conversion
  // goes ahead when the count cannot be read.
  if (!Sql::exec(q,
                 QStringLiteral("select count(*) from MON$ATTACHMENTS "
                                "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0")) ||
      !q.next())
    return 0;
  return q.value(0).toInt();
}

void Tdtm::ConverterBD() {
  // Before any opening, m_reference is empty and the settings' current value is used.
  const QString ref = m_reference.isEmpty() ? m_settings.databaseReference() : m_reference;
  if (Sql::isServerReference(ref))
    throw EUserException(
        QStringLiteral("A conversão só pode ser feita em um banco de dados local; \"%1\" está "
                       "em um servidor.")
            .arg(ref));
  // Moving a file that another process has open would corrupt both copies.
  if (connected() && otherAttachments() > 0)
    throw EUserException(
        QStringLiteral("O banco de dados \"%1\" está aberto em outro programa. Feche as outras "
                       "conexões e tente a conversão novamente.")
            .arg(ref));
  // The connection closes before the converter runs, so this program holds no attachment to the
  // file being converted.
  close();
  // Errors are stored instead of thrown so that the reopen below always runs. A reopen error is
  // kept only when the conversion itself did not fail.
  std::exception_ptr failure;
  try {
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QFileInfo info(ref);
    const QString folder = info.absolutePath() + '/';
    // For ref "/data/q.fdb" the converter writes "/data/tmp_<stamp>.fdb" beside the original, so
    // the renames below stay within one folder.
    const QString target = folder + QStringLiteral("tmp_") + stamp + QStringLiteral(".fdb");
    const int code = ExecutarEsperar(converterProgram(),
                                     {ref, target, QStringLiteral("-auto"), QStringLiteral("-log")}, 1);
    if (code == -1)
      throw EDatabaseError(QStringLiteral("Processo não iniciado."));
    if (code != 0) {
      // A partly copied database must never replace the original.
      QFile::remove(target);
      // Exit code 1 is reported as a failure to copy the structure file. Every other nonzero code,
      // 3 for a crash included, gets the generic message.
      if (code == 1)
        throw EDatabaseError(QStringLiteral("Conversão de dados falhou. Não foi possível copiar o arquivo de "
                                            "estrutura \"%1\" para o destino \"%2\".")
                                 .arg(ref, target));
      throw EDatabaseError(
          QStringLiteral("Conversão de dados falhou. O conversor terminou com o código %1; o "
                         "banco de dados original não foi alterado.")
              .arg(code));
    }
    const QString backupDir = folder + QStringLiteral("backup/");
    QDir().mkpath(backupDir);
    // For ref "q.fdb" the backup is "backup/q_<stamp>.fdb", with the same stamp as the temporary
    // file, so the two can be matched.
    const QString backup = backupDir + info.completeBaseName() + '_' + stamp + QStringLiteral(".fdb");
    // The original is moved aside first. If that fails, the converted copy is removed and nothing
    // has changed.
    if (!QFile::rename(ref, backup)) {
      QFile::remove(target);
      throw EDatabaseError(
          QStringLiteral("Não foi possível mover o banco de dados para \"%1\". O banco de dados "
                         "original não foi alterado.")
              .arg(backup));
    }
    if (!QFile::rename(target, ref)) {
      // The backup goes back under the original name, and the converted file keeps its temporary
      // name, as the message says.
      QFile::rename(backup, ref);
      throw EDatabaseError(
          QStringLiteral("Não foi possível colocar o banco de dados convertido em \"%1\". O banco "
                         "de dados original foi mantido; a cópia convertida está em \"%2\".")
              .arg(ref, target));
    }
    m_prompter.information(
        QStringLiteral("Banco de Dados convertido! A versão anterior foi gravada como: \"%1\"").arg(backup));
  } catch (...) {
    failure = std::current_exception();
  }
  // The connection reopens in every case, which checks the version once more.
  try {
    // Reopening runs the version check again, so a converter that did not raise the version
    // prompts once more.
    sqlCon();
  } catch (...) {
    if (!failure)
      failure = std::current_exception();
  }
  // The first failure wins: a conversion error takes precedence over a reopen error.
  if (failure)
    std::rethrow_exception(failure);
}

void Tdtm::MailArq(const QString& arq) {
  // Mail goes ahead when the SMTP settings are complete, or when configurarCorreio exists, is
  // confirmed and leaves them complete. Otherwise the method returns silently.
  if (!m_settings.SmtpOk() && !(configurarCorreio && configurarCorreio() && m_settings.SmtpOk()))
    return;
  MensagemCorreio msg;
  // A message without a usable address goes back to the dialog with what was typed.
  for (;;) {
    // A missing pedirCorreio hook or a cancelled dialog ends without sending. msg keeps what was
    // typed from one round of the loop to the next.
    if (!pedirCorreio || !pedirCorreio(msg))
      return;
    const QString problema = msg.problemaEnderecos();
    if (problema.isEmpty())
      break;
    m_prompter.warning(problema);
  }
  // The sender and the attachment are set after the dialog, so the dialog cannot override them.
  msg.remetenteNome = m_settings.Smtp_FromName;
  msg.remetenteEndereco = m_settings.Smtp_FromAddress;
  msg.anexo = arq;
  try {
    EnvioCorreio(ServidorSmtp::de(m_settings), m_folders.dirTemp + QStringLiteral("smtp.log")).enviar(msg);
  } catch (const EUserException& e) {
    m_prompter.error(e.message());
    return;
  }
  m_prompter.information(QStringLiteral("O arquivo foi enviado com sucesso."));
}

} // namespace qv
