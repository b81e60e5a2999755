#pragma once

#include "framework/NdlgBaseFicha.h"

namespace qv {

enum class TCadOper { coNenhum, coCustom, coRefFunc, coCli, coProd, coForm };

// The record-form class of each operation (coCli, coProd, coForm); the entity editors
// register themselves at start; the others have none.
const TNdlgFichaClass* CadOperFicha(TCadOper op);
void RegistrarCadOperFicha(TCadOper op, const TNdlgFichaClass* cls);

// A record or a list to be opened later, for instance from a list of warnings.
class TRecCadOper {
public:
  explicit TRecCadOper(TCadOper op) : m_cadOper(op) {}
  virtual ~TRecCadOper() = default;
  TCadOper GetCadOper() const { return m_cadOper; }
  virtual TCadRet Exb() const = 0;

private:
  TCadOper m_cadOper;
};

// Opens the record for editing through the class's default key.
class TRecCadOper_Ficha : public TRecCadOper {
public:
  TRecCadOper_Ficha(TCadOper op, const QVariant& keyValues) : TRecCadOper(op), m_keyValues(keyValues) {}
  QVariant GetKeyValues() const { return m_keyValues; }
  TCadRet Exb() const override;

private:
  QVariant m_keyValues;
};

// Opens the class's list restricted to some keys: "(KeyField in (KeyListValues))".
class TRecCadOper_Lista : public TRecCadOper {
public:
  TRecCadOper_Lista(TCadOper op, const QString& keyField, const QString& keyListValues)
      : TRecCadOper(op), m_keyField(keyField), m_keyListValues(keyListValues) {}
  TCadRet Exb() const override;

private:
  QString m_keyField;
  QString m_keyListValues;
};

} // namespace qv
