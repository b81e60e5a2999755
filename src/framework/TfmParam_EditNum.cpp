/*
 * Builds a one-row parameter frame holding a numeric edit set to one decimal place.
 */
#include "framework/TfmParam_EditNum.h"

#include "framework/TNEditNum.h"

#include <QLabel>

namespace qv {

TfmParam_EditNum::TfmParam_EditNum(QWidget* parent) : TfmParam(parent) {
  lblNum = new QLabel(QStringLiteral("Número"), this);
  edtNum = new TNEditNum(this);
  edtNum->setDecimais(1);
  adicionarLinha(lblNum, edtNum);
}

} // namespace qv
