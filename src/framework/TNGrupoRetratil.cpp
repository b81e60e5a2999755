/*
 * Builds a bold, checkable title button over a framed panel. The button's check state is the open
 * state, and toggling it shows or hides the panel and flips the arrow.
 */
#include "framework/TNGrupoRetratil.h"

#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

TNGrupoRetratil::TNGrupoRetratil(const QString& titulo, QWidget* parent) : QWidget(parent) {
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(2);
  btnTitulo = new QToolButton(this);
  btnTitulo->setText(titulo);
  btnTitulo->setCheckable(true);
  // Starts open, which matches the down arrow and the visible frame.
  btnTitulo->setChecked(true);
  btnTitulo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnTitulo->setArrowType(Qt::DownArrow);
  btnTitulo->setAutoRaise(true);
  // The title stretches across the group's width.
  btnTitulo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QFont negrito = btnTitulo->font();
  negrito.setBold(true);
  btnTitulo->setFont(negrito);
  raiz->addWidget(btnTitulo);
  auto* moldura = new QFrame(this);
  moldura->setFrameShape(QFrame::StyledPanel);
  // The frame is handed out empty; the owner gives it its layout and widgets.
  m_conteudo = moldura;
  raiz->addWidget(m_conteudo);
  // setAberto sets the check again, but setting the same value does not emit toggled again, so
  // this connection does not loop.
  connect(btnTitulo, &QToolButton::toggled, this, &TNGrupoRetratil::setAberto);
}

bool TNGrupoRetratil::Aberto() const {
  return btnTitulo->isChecked();
}

void TNGrupoRetratil::setAberto(bool aberto) {
  btnTitulo->setChecked(aberto);
  btnTitulo->setArrowType(aberto ? Qt::DownArrow : Qt::RightArrow);
  m_conteudo->setVisible(aberto);
}

} // namespace qv
