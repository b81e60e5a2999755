/*
 * Builds the OK/Cancel bar: a sunken line above a row that holds OK, a fixed gap and Cancel
 * between two stretches, with OK as the default button.
 */
#include "framework/Tfm2btnHorz.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

Tfm2btnHorz::Tfm2btnHorz(QWidget* parent) : QWidget(parent) {
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  auto* linha = new QFrame(this);
  linha->setFrameShape(QFrame::HLine);
  linha->setFrameShadow(QFrame::Sunken);
  raiz->addWidget(linha);
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  btnOk->setDefault(true);
  // Equal buttons between equal stretches keep the gap centred.
  const int largura = std::max(btnOk->sizeHint().width(), btnCancel->sizeHint().width());
  btnOk->setFixedWidth(largura);
  btnCancel->setFixedWidth(largura);
  auto* botoes = new QHBoxLayout;
  // Zero spacing makes the 2 × kDistCentro = 120 pixels the only gap between the buttons, so each
  // inner edge sits 60 pixels from the centre.
  botoes->setSpacing(0);
  botoes->addStretch();
  botoes->addWidget(btnOk);
  botoes->addSpacing(2 * kDistCentro);
  botoes->addWidget(btnCancel);
  botoes->addStretch();
  raiz->addLayout(botoes);
}

} // namespace qv
