/*
 * Shows a single frameless "please wait" box, kept in a module-level QPointer. Abrir closes any
 * box still open, builds a new one, pushes the wait cursor and lets the box paint. Fechar pops
 * that cursor and deletes the box, and ShowExec wraps a call between the two, so every push has a
 * matching pop.
 */
#include "app/TdlgAguarde.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {

namespace {

// Null when no box is open; the QPointer also turns null if the box is deleted some other way.
QPointer<TdlgAguarde> g_box;

} // namespace

TdlgAguarde::TdlgAguarde(const QString& msg) : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("dlgAguarde"));
  // The box is not deleted when it closes: only Fechar deletes it, and until then it stays the
  // current one.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setStyleSheet(QStringLiteral("#dlgAguarde { background: #0093DD; } "
                               "#pnlMsg { background: white; }"));
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("pnlMsg"));
  m_lblMsg = new QLabel(msg, panel);
  m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
  QFont f = m_lblMsg->font();
  f.setPointSize(16);
  f.setBold(true);
  m_lblMsg->setFont(f);
  m_lblMsg->setAlignment(Qt::AlignCenter);
  auto* inner = new QVBoxLayout(panel);
  inner->setContentsMargins(32, 24, 32, 24);
  inner->addWidget(m_lblMsg);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->addWidget(panel);
  setMinimumWidth(360);
  adjustSize();
  // Centred in the primary screen's available area, using the size that adjustSize just computed.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TdlgAguarde* TdlgAguarde::atual() {
  return g_box.data();
}

QString TdlgAguarde::mensagem() const {
  return m_lblMsg->text();
}

void TdlgAguarde::Abrir(const QString& msg) {
  Fechar();
  g_box = new TdlgAguarde(msg);
  g_box->show();
  // The hourglass until Fechar, which pops exactly this one again.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // User input is left out, so clicks made while the box is up cannot start another command before
  // the caller's work begins.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TdlgAguarde::Fechar() {
  // Without a box there is nothing to undo, and the cursor stack is left alone.
  if (!g_box)
    return;
  QApplication::restoreOverrideCursor();
  delete g_box.data();
  g_box = nullptr;
}

void TdlgAguarde::ShowExec(const QString& msg, const std::function<void()>& proc) {
  Abrir(msg);
  try {
    proc();
  } catch (...) {
    Fechar();
    throw;
  }
  Fechar();
}

} // namespace qv
