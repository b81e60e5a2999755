#pragma once

#include "CliqueMarca.h"
#include "framework/NDBControls.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

namespace qv::test {

// Runs fn on the next shown modal dialog that `wanted` accepts; a test that left the
// window open must not hang the run, so it is closed afterwards.
inline void quandoModalSe(std::function<bool(QDialog*)> wanted, std::function<void(QDialog*)> fn) {
  auto* t = new QTimer;
  t->setInterval(5);
  QObject::connect(t, &QTimer::timeout, [t, wanted, fn] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || !wanted(d))
      return;
    t->stop();
    t->deleteLater();
    fn(d);
    if (d->isVisible())
      d->done(QDialog::Rejected);
  });
  t->start();
}

// The next modal dialog that is not `other`.
inline void quandoModal(std::function<void(QDialog*)> fn, QWidget* other = nullptr) {
  quandoModalSe([other](QDialog* d) { return d != other; }, std::move(fn));
}

// The next modal dialog of class Form.
template <class Form> void quandoModalDe(std::function<void(Form*)> fn) {
  quandoModalSe([](QDialog* d) { return qobject_cast<Form*>(d) != nullptr; },
                [fn](QDialog* d) { fn(qobject_cast<Form*>(d)); });
}

// Types text into an edit box as a user would, then leaves it.
inline void digitar(TNDBEdit* e, const QString& text) {
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
  emit e->editingFinished();
}

} // namespace qv::test
