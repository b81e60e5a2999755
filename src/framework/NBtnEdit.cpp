/*
 * Builds edit boxes with one or two tool buttons laid over the right end of the line edit, keeping
 * a right text margin so typing never runs beneath them. Each resize calls the virtual
 * posicionarBotoes, which the two-button class overrides to place its second button left of the
 * first.
 */
#include "framework/NBtnEdit.h"

#include <QToolButton>

namespace qv {

namespace {

// An arrow cursor replaces the edit's text cursor, and with no focus a click on the button leaves
// the keyboard focus in the text.
QToolButton* botaoLateral(QWidget* parent, const char* nome) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(nome));
  b->setCursor(Qt::ArrowCursor);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

} // namespace

TNCustomBtnEdit::TNCustomBtnEdit(QWidget* parent)
    : QLineEdit(parent), m_spdBtn(botaoLateral(this, "FSpdBtn")) {
  connect(m_spdBtn, &QToolButton::clicked, this, &TNCustomBtnEdit::spdBtnClick);
  setTextMargins(0, 0, kLarguraBotao, 0);
}

void TNCustomBtnEdit::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  posicionarBotoes();
}

void TNCustomBtnEdit::posicionarBotoes() {
  // The button sits one pixel in from the right, top and bottom: in a 100 by 24 box it spans x 81
  // to 98 and y 1 to 22.
  m_spdBtn->setGeometry(width() - kLarguraBotao - 1, 1, kLarguraBotao, height() - 2);
}

TNCustom2BtnEdit::TNCustom2BtnEdit(QWidget* parent)
    : TNCustomBtnEdit(parent), m_spdBtn2(botaoLateral(this, "FSpdBtn2")) {
  m_spdBtn2->setVisible(false);
  connect(m_spdBtn2, &QToolButton::clicked, this, &TNCustom2BtnEdit::OnSpdBtn2Click);
}

// The margin becomes 36 pixels when shown and returns to 18 when hidden. The flag is set before
// repositioning because posicionarBotoes reads it.
void TNCustom2BtnEdit::setSpdBtn2Visible(bool visible) {
  m_visivel2 = visible;
  m_spdBtn2->setVisible(visible);
  setTextMargins(0, 0, visible ? 2 * kLarguraBotao : kLarguraBotao, 0);
  posicionarBotoes();
}

void TNCustom2BtnEdit::posicionarBotoes() {
  TNCustomBtnEdit::posicionarBotoes();
  if (m_visivel2)
    m_spdBtn2->setGeometry(spdBtn()->x() - kLarguraBotao, 1, kLarguraBotao, height() - 2);
}

} // namespace qv
