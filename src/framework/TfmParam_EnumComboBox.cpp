/*
 * Builds a parameter frame with one combo box. Preencher loads the texts, Check requires a choice
 * while the frame is active, and EnumOf maps the chosen text back to an index.
 */
#include "framework/TfmParam_EnumComboBox.h"

#include <QComboBox>
#include <QLabel>

namespace qv {

TfmParam_EnumComboBox::TfmParam_EnumComboBox(QWidget* parent) : TfmParam(parent) {
  lblEnum = new QLabel(QStringLiteral("Parâmetro"), this);
  cboEnum = new QComboBox(this);
  cboEnum->setMinimumWidth(120);
  adicionarLinha(lblEnum, cboEnum);
}

int TfmParam_EnumComboBox::EnumOf(const QStringList& textos, int ultimo, int padrao) const {
  const QString atual = cboEnum->currentText();
  // Example: with textos A, B, C, ultimo 1 and "c" chosen, C lies past ultimo, so padrao comes
  // back.
  for (int i = 0; i <= ultimo && i < textos.size(); ++i)
    if (textos.at(i).compare(atual, Qt::CaseInsensitive) == 0)
      return i;
  return padrao;
}

TftEnum TfmParam_EnumComboBox::Filtro(const QStringList& textos, int ultimo, int padrao) const {
  return {Ativo(), static_cast<qint16>(EnumOf(textos, ultimo, padrao))};
}

void TfmParam_EnumComboBox::Preencher(const QStringList& textos) {
  cboEnum->clear();
  cboEnum->addItems(textos);
  // No item is chosen, so an active frame fails Check until the user picks one.
  cboEnum->setCurrentIndex(-1);
}

bool TfmParam_EnumComboBox::Check() {
  return !Ativo() || cboEnum->currentIndex() >= 0 || recusar(kMsgPreencher);
}

} // namespace qv
