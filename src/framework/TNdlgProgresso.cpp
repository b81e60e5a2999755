/*
 * Builds a window-modal progress dialog with a label, a bar that runs 0 to 100 until setMaximo
 * changes it, and an optional Cancelar button. The run drives it through setMaximo, avancar and
 * setTexto, and polls cancelado between items. The button, Esc and the close box all end in
 * cancelar, which sets the flag only once.
 */
#include "framework/TNdlgProgresso.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

TNdlgProgresso::TNdlgProgresso(const QString& caption, bool comCancelar, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgProgresso"));
  setWindowTitle(caption);
  setWindowModality(Qt::WindowModal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // With no cancel button the close box is hidden, and Esc is also ignored, because cancelar
  // returns early when there is no button.
  if (!comCancelar)
    setWindowFlag(Qt::WindowCloseButtonHint, false);
  m_texto = new QLabel(this);
  m_texto->setObjectName(QStringLiteral("lblTexto"));
  m_texto->setMinimumWidth(360);
  // A long solution name must not widen the window at every item.
  m_texto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_barra = new QProgressBar(this);
  m_barra->setRange(0, 100);
  m_barra->setValue(0);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(m_texto);
  lay->addWidget(m_barra);
  if (comCancelar) {
    m_btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Keeps Enter from pressing Cancelar by default.
    m_btnCancelar->setAutoDefault(false);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(m_btnCancelar);
    barra->addStretch();
    lay->addLayout(barra);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TNdlgProgresso::cancelar);
  }
  setMinimumWidth(400);
}

void TNdlgProgresso::setMaximo(int maximo) {
  // A negative maximum becomes 0.
  m_barra->setRange(0, std::max(maximo, 0));
}

int TNdlgProgresso::maximo() const {
  return m_barra->maximum();
}

void TNdlgProgresso::setPosicao(int posicao) {
  // With a maximum of 10, setPosicao(12) shows 10 and -1 shows 0.
  m_barra->setValue(std::clamp(posicao, 0, m_barra->maximum()));
}

int TNdlgProgresso::posicao() const {
  return m_barra->value();
}

void TNdlgProgresso::setTexto(const QString& texto) {
  m_texto->setText(texto);
}

QString TNdlgProgresso::texto() const {
  return m_texto->text();
}

void TNdlgProgresso::avancar(const QString& texto) {
  // Past the maximum, the clamp keeps the bar at its end.
  setPosicao(posicao() + 1);
  setTexto(texto);
}

void TNdlgProgresso::cancelar() {
  // Ignored when there is no button or when already cancelled, so repeated clicks change nothing.
  if (!m_btnCancelar || m_cancelado)
    return;
  m_cancelado = true;
  // The item in hand still finishes; the button tells that the request was heard.
  m_btnCancelar->setEnabled(false);
  m_btnCancelar->setText(QStringLiteral("Cancelando..."));
}

void TNdlgProgresso::reject() {
  // QDialog::reject is not called, so the dialog never closes itself this way; the run that owns
  // it closes it.
  cancelar();
}

} // namespace qv
