#pragma once

#include <QString>

namespace qv {

// The header page of a Firebird (ODS 12) database file. A file copied while its database
// was under "ALTER DATABASE BEGIN BACKUP" keeps that state in its header and the engine
// then wants the delta file beside it; clearing the state makes the copy an ordinary
// database, which is all the engine's own fix-up does.
class CabecalhoFdb {
public:
  // True when the header carries a physical-backup state; throws EUserException when the
  // file is not a database of this engine version.
  static bool marcaBackup(const QString& arquivo);
  static void limparMarcaBackup(const QString& arquivo);
  // True when the file opens with the header page of a Firebird database of any version.
  // Read only: the caller makes sure it is a regular file, so the read cannot block.
  static bool ehBancoFirebird(const QString& arquivo);
};

} // namespace qv
