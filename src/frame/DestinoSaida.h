#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Whether a path may receive one of the program's output files (backup, report, sheet, ERP
// file). Writing goes through a temporary file renamed over the target, so a wrong target is
// lost whole: the database in use (the same file through any link), any other Firebird
// database, or something that is not a regular file (a folder, a device, a FIFO, a socket).
// Only stat is used before the header is read, since opening a FIFO would block.
class DestinoSaida {
public:
  // `bancos` are the database files never to be replaced; by default those of the open
  // connections.
  explicit DestinoSaida(QStringList bancos = bancosAbertos());

  // Empty when `caminho` may be written (a new file or an ordinary existing one);
  // otherwise why not, in a sentence for the user.
  QString problema(const QString& caminho) const;
  // Throws EUserException with the problem; nothing is touched.
  void conferir(const QString& caminho) const;

  // Only that an existing `caminho` is a regular file: a restored database replaces a
  // database by design, but never a folder or a device.
  static QString problemaDeTipo(const QString& caminho);
  static void conferirTipo(const QString& caminho);

  // The files of the database connections of this thread, open or closed.
  static QStringList bancosAbertos();

private:
  QStringList m_bancos;
};

} // namespace qv
