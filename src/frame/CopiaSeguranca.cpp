/*
 * Backs up the database by copying its file while the engine holds it in physical-backup mode,
 * clearing that mark in the copy and packing it into an archive, and restores by unpacking an
 * archive's single database beside its destination before renaming it into place. The sequence in
 * backup is fixed: check the destination, copy under the engine lock, end the lock, close the main
 * connection, clear the header mark, then compress. A restore checks the unpacked file's schema
 * before anything is moved. When the file being replaced is the current database, the main
 * connection is closed around the swap and reopened afterwards. Fase runs the caller's progress
 * callbacks around each step, and ConexaoAvulsa gives those checks a connection separate from the
 * main one.
 */
#include "frame/CopiaSeguranca.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "frame/ArquivoCompactado.h"
#include "frame/CabecalhoFdb.h"
#include "frame/CopiaDeTrabalho.h"
#include "frame/GravacaoSegura.h"
#include "frame/DestinoSaida.h"
#include "frame/Settings.h"
#include "frame/SqlTrace.h"
#include "frame/Tdtm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <atomic>

namespace qv {

namespace {

const QString kTituloSaveBak = QStringLiteral("Selecione o local e o nome do arquivo de destino");
const QString kTituloLoadBkp = QStringLiteral("Selecione o local e o nome do arquivo de origem");
const QString kTituloSaveDB = QStringLiteral("Selecione o nome e local do banco de dados restaurado");
const QString kFiltroSaveBak =
    QStringLiteral("Banco de Dados do Quorvane compactado  (*.qv1dbz);;Todos os arquivos (*)");
const QString kFiltroLoadBkp =
    QStringLiteral("Banco de Dados do Quorvane compactado (*.qv1dbz);;Todos os Arquivos (*)");
const QString kFiltroSaveDB = QStringLiteral("Banco de Dados do Quorvane (*.fdb);;Todos os arquivos (*)");

// A name typed without extension gets the dialog's default one.
QString comExtensao(const QString& caminho, const QString& extensao) {
  // Any suffix at all counts as an extension: "/tmp/base" with "fdb" becomes "/tmp/base.fdb",
  // while "/tmp/base.old" is kept as typed.
  return QFileInfo(caminho).suffix().isEmpty() ? caminho + '.' + extensao : caminho;
}

// A cancelled dialog (nullopt) passes through unchanged, so callers can treat "no file" and "file"
// with one test.
std::optional<QString> comExtensao(const std::optional<QString>& caminho, const QString& extensao) {
  return caminho ? std::optional<QString>(comExtensao(*caminho, extensao)) : std::nullopt;
}

// canonicalFilePath resolves links and relative parts and is empty for a file that does not exist,
// so two missing paths never count as the same file.
bool mesmoArquivo(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The caller's start and end around one piece of work, the end also after a failure.
class Fase {
public:
  // Either callback may be empty and is then skipped; because fim runs in the destructor, it also
  // runs while an exception unwinds through the work.
  Fase(const CopiaSeguranca::Andamento& a, const QString& legenda) : m_a(a) {
    if (m_a.inicio)
      m_a.inicio(legenda);
  }
  ~Fase() {
    if (m_a.fim)
      m_a.fim();
  }
  Fase(const Fase&) = delete;
  Fase& operator=(const Fase&) = delete;

private:
  // Held by reference: the Andamento is the owning CopiaSeguranca's member, which outlives every
  // Fase built from it.
  const CopiaSeguranca::Andamento& m_a;
};

// A connection of its own to one database file, removed when it goes.
class ConexaoAvulsa {
public:
  // Qt registers connections globally by name, so each instance takes a fresh number from an
  // atomic counter and two live instances never share a name.
  ConexaoAvulsa(const QString& arquivo, const Settings& s)
      : m_nome(QStringLiteral("qvCopiaSeguranca%1").arg(s_contador++)) {
    m_db = Sql::abrir(m_nome, arquivo, s.databaseUser(), s.databasePassword());
  }
  // The handle is closed and dropped before removeDatabase, because Qt warns and leaves the entry
  // in place while a QSqlDatabase still refers to it.
  ~ConexaoAvulsa() {
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nome);
  }
  ConexaoAvulsa(const ConexaoAvulsa&) = delete;
  ConexaoAvulsa& operator=(const ConexaoAvulsa&) = delete;
  const QSqlDatabase& db() const { return m_db; }

private:
  static inline std::atomic<int> s_contador{0};
  QString m_nome;
  QSqlDatabase m_db;
};

// Copies in 1 MiB blocks; read returns 0 at the end, which ends the loop, and a negative count or
// a short write throws with the matching error text.
void copiarArquivo(const QString& de, const QString& para) {
  QFile origem(de);
  QFile destino(para);
  if (!origem.open(QIODevice::ReadOnly))
    throw EUserException(QStringLiteral("Não foi possível ler \"%1\": %2").arg(de, origem.errorString()));
  // A working copy, gone once packed: no need to wait for the disk, only to see every failure.
  if (!destino.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
    throw EUserException(
        QStringLiteral("Não foi possível gravar \"%1\": %2").arg(para, destino.errorString()));
  QByteArray bloco(1 << 20, Qt::Uninitialized);
  QString erro;
  while (const qint64 n = origem.read(bloco.data(), bloco.size())) {
    if (n < 0 || !GravacaoSegura::escreverTudo(destino, bloco.constData(), n, erro))
      throw EUserException(QStringLiteral("Não foi possível copiar \"%1\" para \"%2\": %3")
                               .arg(de, para, n < 0 ? origem.errorString() : erro));
  }
}

} // namespace

CopiaSeguranca::CopiaSeguranca(Tdtm& dtm, const Settings& settings, Prompter& prompter, Andamento andamento)
    : m_dtm(dtm), m_settings(settings), m_prompter(prompter), m_andamento(std::move(andamento)) {}

// Built on each call from the data folder; mkpath also succeeds when the folder already exists.
QString CopiaSeguranca::dirBackup() const {
  const QString dir = m_dtm.folders().dirDB + QStringLiteral("backup/");
  QDir().mkpath(dir);
  return dir;
}

// The live connection's reference wins; the settings' one is used only while the connection has
// none.
QString CopiaSeguranca::bancoDeDados() const {
  return m_dtm.databaseReference().isEmpty() ? m_settings.databaseReference() : m_dtm.databaseReference();
}

// completeBaseName drops only the last suffix, so "loja.v2.fdb" gives "loja.v2" followed by the
// "yyyyMMdd HHmm" stamp.
QString CopiaSeguranca::nomeProposto(const QString& bancoDeDados, const QDateTime& agora) {
  return QFileInfo(bancoDeDados).completeBaseName() + ' ' + agora.toString(QStringLiteral("yyyyMMdd HHmm")) +
         '.' + QLatin1String(kExtensao);
}

// Tries the plain name first, then "_2", "_3"… until no file has it: when "base_<stamp>.fdb"
// exists, the result is "base_<stamp>_2.fdb". A database without suffix gets no trailing dot.
QString CopiaSeguranca::NomeBackupAntigo(const QString& bancoDeDados, const QString& dirBackup,
                                         const QDateTime& agora) {
  const QFileInfo info(bancoDeDados);
  const QString base =
      dirBackup + info.completeBaseName() + '_' + agora.toString(QStringLiteral("yyyyMMdd_HHmm"));
  const QString extensao = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
  QString nome = base + extensao;
  for (int n = 2; QFileInfo::exists(nome); ++n)
    nome = base + '_' + QString::number(n) + extensao;
  return nome;
}

QString CopiaSeguranca::entradaDoBanco(const QString& arquivo) {
  QStringList bancos;
  for (const QString& nome : ArquivoCompactado::entradas(arquivo))
    if (nome.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
      bancos << nome;
  // A backup holds one database: with several, taking any one would be a guess.
  if (bancos.size() > 1)
    throw EUserException(QStringLiteral("O arquivo \"%1\" contém %2 bancos de dados (%3); um backup do "
                                        "Quorvane contém um só. Nada foi restaurado.")
                             .arg(arquivo)
                             .arg(bancos.size())
                             .arg(bancos.join(QStringLiteral(", "))));
  // An entry inside a folder is treated like no entry: {"base.fdb", "leia.txt"} gives "base.fdb",
  // while {"dados/base.fdb"} throws the "does not contain" message.
  if (bancos.size() == 1 && !bancos.first().contains('/'))
    return bancos.first();
  throw EUserException(
      QStringLiteral("O arquivo \"%1\" não contém um banco de dados do Quorvane (*.fdb).").arg(arquivo));
}

// Proposes the backup folder and a timestamped name; errors from backup reach the caller, and the
// message is shown only after it returned.
bool CopiaSeguranca::actBackupDB() {
  const QString banco = bancoDeDados();
  const auto destino = comExtensao(
      m_prompter.saveFileName(kTituloSaveBak, dirBackup() + nomeProposto(banco, QDateTime::currentDateTime()),
                              kFiltroSaveBak),
      QLatin1String(kExtensao));
  if (!destino)
    return false;
  backup(*destino);
  m_prompter.information(QStringLiteral("Backup concluído."));
  return true;
}

// The save dialog does not ask about overwriting, because restaurar asks through confirmar only
// when the chosen file exists; both Gravada and Substituida count as done.
bool CopiaSeguranca::actRestoreDB() {
  const auto arquivo = m_prompter.openFileNameIn(kTituloLoadBkp, dirBackup(), kFiltroLoadBkp);
  if (!arquivo)
    return false;
  const auto escolher = [this](const QString& proposto) {
    return comExtensao(m_prompter.saveFileNameNoConfirm(kTituloSaveDB, proposto, kFiltroSaveDB),
                       QStringLiteral("fdb"));
  };
  const auto confirmar = [this] {
    return m_prompter.warnYesNo(QStringLiteral("Deseja substituir o banco de dados atual?"));
  };
  return restaurar(*arquivo, escolher, confirmar) != Restauracao::Cancelada;
}

// Refuses a server reference, and anything that is not a regular file, such as a missing path or a
// folder.
QString CopiaSeguranca::bancoLocal() const {
  const QString banco = bancoDeDados();
  if (Sql::isServerReference(banco))
    throw EUserException(
        QStringLiteral("O backup só pode ser feito de um banco de dados local; \"%1\" está em um servidor.")
            .arg(banco));
  if (!QFileInfo(banco).isFile())
    throw EUserException(QStringLiteral("O banco de dados \"%1\" não foi encontrado.").arg(banco));
  return banco;
}

// The destination is checked against the current database and the list bancosAbertos gives before
// the Fase starts, so a refused destination never shows progress. The temporary copy is deleted
// when this method returns, on success or failure.
void CopiaSeguranca::backup(const QString& destino) {
  DestinoSaida(QStringList{bancoDeDados()} + DestinoSaida::bancosAbertos()).conferir(destino);
  const Fase fase(m_andamento, QStringLiteral("Compactando banco de dados"));
  const QString banco = bancoLocal();
  // Kept open under its lock until removed, so that no other program's start takes it for
  // the leftover of a killed backup.
  QTemporaryFile copia(m_dtm.folders().dirTemp + QLatin1String(CopiaDeTrabalho::kModelo));
  if (!copia.open() || !CopiaDeTrabalho::travar(copia))
    throw EUserException(QStringLiteral("Não foi possível criar a cópia de trabalho em \"%1\": %2")
                             .arg(m_dtm.folders().dirTemp, copia.errorString()));
  // The copy must be taken before m_dtm.close, because the engine lock is set and released through
  // that connection.
  copiarSobBloqueio(banco, copia.fileName());
  m_dtm.close();
  // The copy keeps the lock's state in its header; the archive holds an ordinary database.
  CabecalhoFdb::limparMarcaBackup(copia.fileName());
  // The archive entry is named after the database file, not the temporary name, so that
  // entradaDoBanco later finds a "*.fdb" entry at the top level.
  ArquivoCompactado::compactar(copia.fileName(), QFileInfo(banco).fileName(), destino, m_andamento.posicao);
}

// Under the lock the engine writes every change to a delta file and leaves the database
// file as it stood, so other programs may go on working while it is copied.
void CopiaSeguranca::copiarSobBloqueio(const QString& banco, const QString& copia) {
  // END BACKUP is always run, also after a failed copy; otherwise the database would stay in
  // backup mode, with every change going to the delta file. A copy failure is rethrown before any
  // failure to end the mode.
  const QSqlDatabase con = m_dtm.sqlCon();
  QSqlQuery inicio(con);
  if (!Sql::exec(inicio, QStringLiteral("ALTER DATABASE BEGIN BACKUP")))
    throw EDatabaseError(
        QStringLiteral("Não foi possível preparar o banco de dados \"%1\" para o backup.").arg(banco),
        inicio.lastError().text());
  std::exception_ptr falha;
  try {
    copiarArquivo(banco, copia);
  } catch (...) {
    falha = std::current_exception();
  }
  QSqlQuery fim(con);
  const bool liberado = Sql::exec(fim, QStringLiteral("ALTER DATABASE END BACKUP"));
  if (falha)
    std::rethrow_exception(falha);
  if (!liberado)
    throw EDatabaseError(
        QStringLiteral("O banco de dados \"%1\" não pôde sair do modo de backup.").arg(banco),
        fim.lastError().text());
}

// The archive is checked before any dialog, and the restored file is proposed beside the current
// database under the entry's name. Until the last rename, a throw leaves the extracted file to be
// deleted with restaurado.
CopiaSeguranca::Restauracao CopiaSeguranca::restaurar(const QString& arquivo, const EscolherDestino& escolher,
                                                      const ConfirmarSubstituicao& confirmar) {
  const QString entrada = entradaDoBanco(arquivo);
  const auto escolhido = escolher(QFileInfo(bancoDeDados()).absolutePath() + '/' + entrada);
  if (!escolhido)
    return Restauracao::Cancelada;
  const QString destino = QFileInfo(*escolhido).absoluteFilePath();
  DestinoSaida::conferirTipo(destino);
  const bool existe = QFileInfo::exists(destino);
  if (existe && !confirmar())
    return Restauracao::Cancelada;
  // Unpacked beside its destination, so that taking its place is a rename.
  QTemporaryFile restaurado(QFileInfo(destino).absolutePath() + QStringLiteral("/.restauro-XXXXXX.fdb"));
  if (!restaurado.open())
    throw EUserException(QStringLiteral("Não foi possível gravar na pasta de \"%1\": %2")
                             .arg(destino, restaurado.errorString()));
  // Only the unique name is needed: the file stays on disk after close and is removed with the
  // object unless autoRemove is switched off.
  restaurado.close();
  {
    const Fase fase(m_andamento, QStringLiteral("Restaurando banco de dados"));
    ArquivoCompactado::extrair(arquivo, entrada, restaurado.fileName(), m_andamento.posicao);
  }
  // Runs before anything is moved, so a file that is not a Quorvane database throws while the
  // destination is still untouched.
  avisarVersao(versaoDoBanco(restaurado.fileName()), destino);
  if (existe) {
    substituir(restaurado.fileName(), destino);
    restaurado.setAutoRemove(false);
    return Restauracao::Substituida;
  }
  // Reached only when nothing stood at the destination at the earlier check; setAutoRemove(false)
  // then keeps the temporary object from deleting the name it no longer owns.
  if (!QFile::rename(restaurado.fileName(), destino))
    throw EUserException(
        QStringLiteral("Não foi possível gravar o banco de dados restaurado em \"%1\".").arg(destino));
  restaurado.setAutoRemove(false);
  return Restauracao::Gravada;
}

// A missing or blank configured version reads as "1.0.0". When the procedure call fails, all four
// tables CLI, PROD, FORM and RELFORMPROD must exist: a file with only CLI and PROD counts 2 and
// throws.
QString CopiaSeguranca::versaoDoBanco(const QString& arquivo) const {
  const QString primeira = QStringLiteral("1.0.0");
  try {
    // Declared before the queries, so they are destroyed first, and the connection is removed only
    // after nothing uses it.
    const ConexaoAvulsa c(arquivo, m_settings);
    QSqlQuery q(c.db());
    if (Sql::exec(q, QStringLiteral("select VALOR from GET_SYSCONFIG (:PARAM)"),
                  {QStringLiteral("QUORVANE_DB_VER")})) {
      const QString versao = q.next() ? q.value(0).toString().trimmed() : QString();
      return versao.isEmpty() ? primeira : versao;
    }
    // The first schema had no version procedure; its tables still say whose it is.
    QSqlQuery t(c.db());
    if (Sql::exec(t, QStringLiteral("select count(*) from RDB$RELATIONS where TRIM(RDB$RELATION_NAME) in "
                                    "('CLI', 'PROD', 'FORM', 'RELFORMPROD')")) &&
        t.next() && t.value(0).toInt() == 4)
      return primeira;
  } catch (const EDatabaseError&) {
  }
  throw EUserException(
      QStringLiteral("O backup não contém um banco de dados do Quorvane que possa ser aberto; "
                     "nada foi alterado."));
}

// An older schema is restored as it is; whoever opens it is offered the conversion, as at
// every connection, so the user is told before it takes its place.
void CopiaSeguranca::avisarVersao(const QString& versao, const QString& destino) const {
  // Any other version, newer or older, gets the message.
  if (versao == QLatin1String(Tdtm::kVersaoEsperada))
    return;
  m_prompter.information(
      QStringLiteral("O backup contém um banco de dados do Quorvane da versão %1; este programa usa a versão "
                     "%2. Ele será restaurado em \"%3\" como está e precisa ser convertido: ao abri-lo, o "
                     "programa oferece a conversão, que guarda a versão anterior na pasta \"backup\" ao "
                     "lado dele.")
          .arg(versao, QLatin1String(Tdtm::kVersaoEsperada), destino));
}

// Counts user attachments other than this check's own connection; a failed query, or a file that
// cannot be opened, gives 0.
int CopiaSeguranca::conexoesDeOutros(const QString& arquivo) const {
  try {
    const ConexaoAvulsa c(arquivo, m_settings);
    QSqlQuery q(c.db());
    if (Sql::exec(q, QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                    "CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0")) &&
        q.next())
      return q.value(0).toInt();
  } catch (const EDatabaseError&) {
    // Not a database: nobody can hold it.
  }
  return 0;
}

// The main connection is closed first when the destination is the current database, so that it
// neither counts as another program nor holds the file while it moves. A reopen is tried even
// after a failure, and the first error wins.
void CopiaSeguranca::substituir(const QString& restaurado, const QString& destino) {
  const bool atual = mesmoArquivo(destino, bancoDeDados());
  if (atual)
    m_dtm.close();
  std::exception_ptr falha;
  try {
    // Moving a file that another process has open would corrupt both copies.
    if (conexoesDeOutros(destino) > 0)
      throw EUserException(
          QStringLiteral("O banco de dados \"%1\" está aberto em outro programa. Feche as outras "
                         "conexões e tente a restauração novamente; nada foi alterado.")
              .arg(destino));
    // Named after the destination, so the kept file carries the destination's base name and
    // suffix.
    const QString antigo = NomeBackupAntigo(destino, dirBackup(), QDateTime::currentDateTime());
    if (!QFile::rename(destino, antigo))
      throw EUserException(
          QStringLiteral("Não foi possível mover o banco de dados \"%1\" para \"%2\"; nada foi alterado.")
              .arg(destino, antigo));
    if (!QFile::rename(restaurado, destino)) {
      // Puts the old database back under its own name so the destination is not left empty.
      QFile::rename(antigo, destino);
      throw EUserException(
          QStringLiteral("Não foi possível colocar o banco de dados restaurado em \"%1\"; nada foi alterado.")
              .arg(destino));
    }
    m_prompter.information(QStringLiteral("O banco de dados antigo foi renomeado para \"%1\"").arg(antigo));
  } catch (...) {
    falha = std::current_exception();
  }
  // m_dtm.sqlCon() opens the connection again; its own failure is reported only when the
  // replacement itself went through.
  if (atual) {
    try {
      m_dtm.sqlCon();
    } catch (...) {
      if (!falha)
        falha = std::current_exception();
    }
  }
  if (falha)
    std::rethrow_exception(falha);
}

} // namespace qv
