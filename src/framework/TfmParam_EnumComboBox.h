#pragma once

#include "framework/TfmParam.h"
#include "framework/TftEnum.h"

#include <QStringList>

class QComboBox;

namespace qv {

// A parameter chosen from a list of texts.
class TfmParam_EnumComboBox : public TfmParam {
  Q_OBJECT
public:
  explicit TfmParam_EnumComboBox(QWidget* parent = nullptr);

  QLabel* lblEnum;
  QComboBox* cboEnum;

  // The index, among textos[0..ultimo], of the chosen text (compared without regard to
  // case); padrao when it is not there.
  int EnumOf(const QStringList& textos, int ultimo, int padrao) const;
  TftEnum Filtro(const QStringList& textos, int ultimo, int padrao) const;

  // Lists the texts with none of them chosen.
  void Preencher(const QStringList& textos);

  bool Check() override;
};

} // namespace qv
