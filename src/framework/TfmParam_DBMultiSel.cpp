/*
 * Builds the multi-record parameter row: a read-only memo beside a "..." button. The button only
 * emits selecionarPedido, and the owner answers by calling Selecionar.
 */
#include "framework/TfmParam_DBMultiSel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qv {

TfmParam_DBMultiSel::TfmParam_DBMultiSel(QWidget* parent) : TfmParam(parent) {
  lblParam = new QLabel(QStringLiteral("Parâmetro"), this);
  memoText = new QPlainTextEdit(this);
  memoText->setReadOnly(true);
  // Three text lines plus 12 pixels for the frame.
  memoText->setFixedHeight(3 * memoText->fontMetrics().lineSpacing() + 12);
  btnSel = new QPushButton(QStringLiteral("..."), this);
  btnSel->setToolTip(QStringLiteral("Selecionar"));
  btnSel->setFixedWidth(btnSel->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  btnSel->setAutoDefault(false);
  adicionarLinha(lblParam, memoText, btnSel);
  connect(btnSel, &QPushButton::clicked, this, &TfmParam_DBMultiSel::selecionarPedido);
}

void TfmParam_DBMultiSel::Selecionar(const TArrayInteger& ids, const QString& texto) {
  vet_Id = ids;
  Texto = texto;
  memoText->setPlainText(texto);
  // A long list is read whole in the hint.
  memoText->setToolTip(texto);
}

bool TfmParam_DBMultiSel::Check() {
  // An inactive frame passes. An active one needs some text; otherwise recusar tells the user and
  // returns false.
  return !Ativo() || !memoText->toPlainText().isEmpty() || recusar(kMsgPreencher);
}

} // namespace qv
