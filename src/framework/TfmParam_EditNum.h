#pragma once

#include "framework/TfmParam.h"

namespace qv {

class TNEditNum;

// A number with one decimal.
class TfmParam_EditNum : public TfmParam {
  Q_OBJECT
public:
  explicit TfmParam_EditNum(QWidget* parent = nullptr);

  QLabel* lblNum;
  TNEditNum* edtNum;
};

} // namespace qv
