#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace qv {

// A modal window minimised takes the whole program with it: the windows it blocks would
// otherwise stay on screen, unusable.
inline void MinimizarAplicacaoSeModal(QDialog& dlg, const QEvent* e) {
  if (e->type() != QEvent::WindowStateChange || !dlg.isModal() || !(dlg.windowState() & Qt::WindowMinimized))
    return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &dlg && w->isVisible() && !w->parentWidget())
      w->showMinimized();
}

} // namespace qv
