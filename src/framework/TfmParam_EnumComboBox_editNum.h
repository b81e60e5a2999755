#pragma once

#include "framework/TfmParam_EnumComboBox.h"

namespace qv {

class TNEditNum;

// A choice from a list of texts with a number typed beside it.
class TfmParam_EnumComboBox_editNum : public TfmParam_EnumComboBox {
  Q_OBJECT
public:
  explicit TfmParam_EnumComboBox_editNum(QWidget* parent = nullptr);

  QLabel* lblNum;
  TNEditNum* edtNum;

  bool Check() override;
};

} // namespace qv
