/*
 * Checks whether a path may take an output file. problema returns a Portuguese reason or an empty
 * string, and conferir throws it as an EUserException. The checks run in order: a missing path
 * passes, then anything but a regular file is refused, then a file that is one of the given
 * databases, then a file with a Firebird header. problemaDeTipo applies only the type check.
 */
#include "frame/DestinoSaida.h"

#include "data/EUserException.h"
#include "frame/CabecalhoFdb.h"
#include "frame/SqlTrace.h"

#include <QFile>
#include <QSqlDatabase>
#include <sys/stat.h>

namespace qv {

namespace {

// stat follows links: a link to a device is a device, a link to a file is that file.
bool estado(const QString& caminho, struct stat& st) {
  return ::stat(QFile::encodeName(caminho).constData(), &st) == 0;
}

QString tipo(mode_t modo) {
  if (S_ISDIR(modo))
    return QStringLiteral("é uma pasta");
  if (S_ISCHR(modo) || S_ISBLK(modo))
    return QStringLiteral("é um dispositivo");
  if (S_ISFIFO(modo))
    return QStringLiteral("é um FIFO (pipe)");
  if (S_ISSOCK(modo))
    return QStringLiteral("é um socket");
  return QStringLiteral("não é um arquivo comum");
}

QString naoComum(const QString& caminho, mode_t modo) {
  return QStringLiteral("\"%1\" %2, não um arquivo que possa ser substituído; escolha outro nome. "
                        "Nada foi gravado.")
      .arg(caminho, tipo(modo));
}

// Device and inode are compared, so another spelling of the same file (a link or a relative path)
// still matches. Server references are not local files and never match.
bool mesmoArquivo(const struct stat& a, const QString& outro) {
  struct stat b {};
  return !Sql::isServerReference(outro) && estado(outro, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

DestinoSaida::DestinoSaida(QStringList bancos) : m_bancos(std::move(bancos)) {}

QString DestinoSaida::problema(const QString& caminho) const {
  struct stat st {};
  // A path stat cannot reach counts as a new file and passes.
  if (!estado(caminho, st))
    return {}; // a new file
  if (!S_ISREG(st.st_mode))
    return naoComum(caminho, st.st_mode);
  for (const QString& banco : m_bancos)
    if (mesmoArquivo(st, banco))
      return QStringLiteral("\"%1\" é o banco de dados em uso; gravar nele o destruiria. Escolha outro nome. "
                            "Nada foi gravado.")
          .arg(caminho);
  if (CabecalhoFdb::ehBancoFirebird(caminho))
    return QStringLiteral(
               "\"%1\" é um banco de dados do Firebird e não será substituído; escolha outro nome. "
               "Nada foi gravado.")
        .arg(caminho);
  return {};
}

void DestinoSaida::conferir(const QString& caminho) const {
  const QString p = problema(caminho);
  if (!p.isEmpty())
    throw EUserException(p);
}

QString DestinoSaida::problemaDeTipo(const QString& caminho) {
  struct stat st {};
  // A missing path or a regular file has no problem of type.
  if (!estado(caminho, st) || S_ISREG(st.st_mode))
    return {};
  return naoComum(caminho, st.st_mode);
}

void DestinoSaida::conferirTipo(const QString& caminho) {
  const QString p = problemaDeTipo(caminho);
  if (!p.isEmpty())
    throw EUserException(p);
}

QStringList DestinoSaida::bancosAbertos() {
  QStringList r;
  for (const QString& nome : QSqlDatabase::connectionNames()) {
    // The connection is looked up without being opened, and one with no database name is skipped.
    const QSqlDatabase db = QSqlDatabase::database(nome, false);
    if (db.isValid() && !db.databaseName().isEmpty())
      r << db.databaseName();
  }
  return r;
}

} // namespace qv
