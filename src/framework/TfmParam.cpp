/*
 * Keeps each control of a parameter frame in step with its check box. Toggling chkAtivo, setting
 * Obrig or adding a row all run AtualizarControles. It enables every direct child except the check
 * box by Ativo, and it locks the check box when the frame is compulsory.
 */
#include "framework/TfmParam.h"

#include "data/Prompter.h"
#include "framework/TNContexto.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

TfmParam::TfmParam(QWidget* parent) : QWidget(parent) {
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 4);
  chkAtivo = new QCheckBox(QStringLiteral("Ativar Parâmetro"), this);
  raiz->addWidget(chkAtivo);
  m_grade = new QGridLayout;
  m_grade->setContentsMargins(18, 0, 0, 0);
  raiz->addLayout(m_grade);
  connect(chkAtivo, &QCheckBox::toggled, this, &TfmParam::AtualizarControles);
  // Controls start disabled, to match the unchecked box.
  AtualizarControles();
}

bool TfmParam::Ativo() const {
  return chkAtivo->isChecked();
}

void TfmParam::setObrig(bool obrig) {
  m_obrig = obrig;
  if (obrig)
    chkAtivo->setChecked(true);
  // Runs even after setChecked emitted toggled, because only this call disables the check box
  // itself. setObrig(false) leaves the box as it is.
  AtualizarControles();
}

void TfmParam::adicionarLinha(QLabel* rotulo, QWidget* controle, QWidget* extra) {
  const int linha = m_grade->rowCount();
  m_grade->addWidget(rotulo, linha, 0);
  m_grade->addWidget(controle, linha, 1);
  if (extra)
    m_grade->addWidget(extra, linha, 2, Qt::AlignTop);
  rotulo->setBuddy(controle);
  AtualizarControles();
}

void TfmParam::AtualizarControles() {
  chkAtivo->setEnabled(!m_obrig);
  // Widgets added to m_grade are reparented to this frame, so the direct-children scan reaches
  // captions and controls alike.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != chkAtivo)
      w->setEnabled(Ativo());
}

bool TfmParam::recusar(const char* modelo) {
  // Example: with the default caption, kMsgPreencher gives "Campo Ativar Parâmetro precisa ser
  // preenchido.".
  ContextoDe(this).prompter().information(QString::fromUtf8(modelo).arg(chkAtivo->text()));
  return false;
}

} // namespace qv
