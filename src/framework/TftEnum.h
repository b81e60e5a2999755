#pragma once

#include <QString>
#include <QtGlobal>

namespace qv {

// An optional choice carried out of its parameter frame: whether it is in force and the
// index of the chosen text in the frame's list.
struct TftEnum {
  bool Ativo = false;
  qint16 Enum = 0;

  int AtivoInt() const { return Ativo ? 1 : 0; }
  QString AtivoStr() const { return Ativo ? QStringLiteral("T") : QStringLiteral("F"); }
};

} // namespace qv
