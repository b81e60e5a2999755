#pragma once

#include "framework/TftArrayInteger.h"
#include "framework/TftEnum.h"

#include <QVariant>

namespace qv {

// The choices of "Alteração em várias Formulações": which of a client's solutions, which
// rules to switch (each change's Enum: 0 "Não", 1 "Sim") and what else to do with them.
// A fresh record is the cancelled dialog's: no solutions, no change, no tolerance.
struct TPar_MultiFormAct {
  TftArrayInteger Forms{true, {}};
  TftEnum SolInt;
  TftEnum Opc;
  TftEnum TolNutr;
  // Percentage points; NULL when none was typed.
  QVariant TolNutr_MinMax{QMetaType::fromType<double>()};
  bool Atualizar_Prod = false;
  bool Otimizar = false;
  bool SolInt_MatPrm = false;
  bool Opc_MatPrm = false;
};

} // namespace qv
