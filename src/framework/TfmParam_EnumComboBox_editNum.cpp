/*
 * Adds a number row below the inherited combo row.
 */
#include "framework/TfmParam_EnumComboBox_editNum.h"

#include "framework/TNEditNum.h"

#include <QLabel>

namespace qv {

TfmParam_EnumComboBox_editNum::TfmParam_EnumComboBox_editNum(QWidget* parent)
    : TfmParam_EnumComboBox(parent) {
  lblNum = new QLabel(QStringLiteral("Número"), this);
  edtNum = new TNEditNum(this);
  adicionarLinha(lblNum, edtNum);
}

bool TfmParam_EnumComboBox_editNum::Check() {
  // The combo's check runs first, so at most one message is shown. After it, an active frame needs
  // Numero() to test true.
  if (!TfmParam_EnumComboBox::Check())
    return false;
  return !Ativo() || edtNum->Numero() || recusar(kMsgValido);
}

} // namespace qv
