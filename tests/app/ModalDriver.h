#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace qv::test {

// Acts on the next modal dialog of type T as soon as it is shown: a test's hand on a
// dialog that runs its own event loop. Gives up after about five seconds.
template <class T> void whenModal(std::function<void(T*)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dlg && ++*tries < 500)
      return;
    timer->stop();
    timer->deleteLater();
    if (dlg)
      act(dlg);
  });
  timer->start();
}

} // namespace qv::test
