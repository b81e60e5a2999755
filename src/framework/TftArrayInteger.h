#pragma once

#include "framework/Misc.h"

namespace qv {

// An optional list of keys carried out of its parameter frame.
struct TftArrayInteger {
  bool Ativo = false;
  TArrayInteger vet_Id;

  int AtivoInt() const { return Ativo ? 1 : 0; }
  // The keys as an SQL list, "(3,7)"; "(NULL)" when there are none, which matches no row.
  QString AsSQL() const {
    return vet_Id.isEmpty()
               ? QStringLiteral("(NULL)")
               : QLatin1Char('(') + JuntarInteiros(vet_Id, QStringLiteral(",")) + QLatin1Char(')');
  }
};

} // namespace qv
