/*
 * Reads, and edits in place, the first 64 bytes of a Firebird database's header page.
 * ehBancoFirebird is a quiet test that returns false on anything it cannot read. marcaBackup and
 * limparMarcaBackup go through lerCabecalho, which accepts only a header page whose version, with
 * the high bit masked off, is 12, and which throws otherwise. Clearing the mark rewrites only the
 * two flag bytes and keeps the other flags.
 */
#include "frame/CabecalhoFdb.h"

#include "data/EUserException.h"

#include <QFile>
#include <QtEndian>

namespace qv {

namespace {

constexpr int kTipoPagina = 0; // page type byte; 1 is the header page
constexpr int kTamanhoPagina = 16; // unsigned 16-bit
constexpr int kVersaoOds = 18; // unsigned 16-bit; high bit marks a Firebird file
constexpr int kBandeiras = 42; // unsigned 16-bit header flags
constexpr quint16 kEstadoBackup = 0x0C00;
constexpr int kTamanhoLido = 64;

QByteArray lerCabecalho(QFile& f) {
  const QByteArray c = f.read(kTamanhoLido);
  // Any of the three checks failing (short read, wrong page type or wrong version) gives the same
  // error text.
  if (c.size() < kTamanhoLido || c.at(kTipoPagina) != 1 ||
      (qFromLittleEndian<quint16>(c.constData() + kVersaoOds) & 0x7FFF) != 12)
    throw EUserException(QStringLiteral("\"%1\" não é um banco de dados Firebird 3.").arg(f.fileName()));
  return c;
}

quint16 bandeiras(const QByteArray& c) {
  return qFromLittleEndian<quint16>(c.constData() + kBandeiras);
}

} // namespace

bool CabecalhoFdb::ehBancoFirebird(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  const QByteArray c = f.read(kTamanhoLido);
  if (c.size() < kTamanhoLido || c.at(kTipoPagina) != 1)
    return false;
  const quint16 pagina = qFromLittleEndian<quint16>(c.constData() + kTamanhoPagina);
  const quint16 ods = qFromLittleEndian<quint16>(c.constData() + kVersaoOds);
  // Pages of 1 to 32 KiB, and the Firebird mark on the on-disk structure's version.
  return pagina >= 1024 && pagina <= 32768 && (pagina & (pagina - 1)) == 0 && (ods & 0x8000) != 0;
}

bool CabecalhoFdb::marcaBackup(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw EUserException(QStringLiteral("Não foi possível ler \"%1\": %2").arg(arquivo, f.errorString()));
  // The file counts as marked when either of the two bits is set.
  return (bandeiras(lerCabecalho(f)) & kEstadoBackup) != 0;
}

void CabecalhoFdb::limparMarcaBackup(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadWrite))
    throw EUserException(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(arquivo, f.errorString()));
  const quint16 b = bandeiras(lerCabecalho(f));
  // When the bits are already clear, nothing is written and the file is left untouched.
  if ((b & kEstadoBackup) == 0)
    return;
  uchar novo[2];
  qToLittleEndian<quint16>(static_cast<quint16>(b & ~kEstadoBackup), novo);
  // Only the two bytes at offset 42 are written, with every other flag bit kept; a failed seek, a
  // short write or a failed flush throws.
  if (!f.seek(kBandeiras) || f.write(reinterpret_cast<const char*>(novo), 2) != 2 || !f.flush())
    throw EUserException(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(arquivo, f.errorString()));
}

} // namespace qv
