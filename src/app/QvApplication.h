#pragma once

#include <QApplication>

namespace qv {

// The application object: an error that escapes an event handler reaches the general
// error handler instead of ending the program.
class QvApplication : public QApplication {
  Q_OBJECT
public:
  QvApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // Portuguese texts for Qt's own buttons and dialogs; false when they are not installed.
  bool instalarTraducao();
};

} // namespace qv
