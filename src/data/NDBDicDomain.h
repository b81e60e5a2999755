#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv {

// Display text of a column value: (value, display-text flag) -> text.
using TNFieldGetTextProc = QString (*)(const QVariant& value, bool displayText);
// A translatable text kept apart from the code (none of this program's domains uses one).
using TNResStr = QString (*)();
// A fixed list of texts indexed by a stored code.
using TNCodeList = const QStringList& (*)();

// A kind of column: its default caption, width, format, visibility and display text.
struct TNDBDicDomain {
  QString DomainName;
  QString DisplayLabel;
  TNResStr DisplayLabelPtr = nullptr;
  QString DisplayFormat;
  int DisplayWidth = 0;
  bool Currency = false;
  bool Visible = true;
  TNCodeList ArrayString = nullptr;
  TNCodeList ArrayPtrResStr = nullptr;
  TNFieldGetTextProc OnGetText = nullptr;

  // Whether the domain produces its own display text.
  bool hasDisplayText() const { return OnGetText || ArrayString || ArrayPtrResStr; }
  // The display text of a value through the procedure or the code table; the value's
  // own text when the domain has neither.
  QString text(const QVariant& value, bool displayText = true) const;
};

extern const TNDBDicDomain domCodigo;
extern const TNDBDicDomain domBOOL;
extern const TNDBDicDomain domPKInt;
extern const TNDBDicDomain domInt;
extern const TNDBDicDomain domDH;
extern const TNDBDicDomain domNome;
extern const TNDBDicDomain domRS;
extern const TNDBDicDomain domCidade;
extern const TNDBDicDomain domCNPJ;
extern const TNDBDicDomain domUF;
extern const TNDBDicDomain domFone;
extern const TNDBDicDomain domTipForm;
extern const TNDBDicDomain domOtimizStatus;
extern const TNDBDicDomain domUnid;
extern const TNDBDicDomain domUnidAdub;
extern const TNDBDicDomain domMoney;
extern const TNDBDicDomain domCliProdAtual;
extern const TNDBDicDomain domMoeda;

// "T" (any case) -> "Sim", "F" -> "Não", anything else empty.
QString TextoBOOL(const QVariant& value, bool displayText);
// Exactly "T" -> "atualizada", anything else "não-atualizada".
QString TextoCliProdAtual(const QVariant& value, bool displayText);

} // namespace qv
