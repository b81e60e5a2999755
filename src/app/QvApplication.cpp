/*
 * Routes exceptions thrown while Qt dispatches an event to ErrorReporter, and loads Qt's Brazilian
 * Portuguese texts.
 */
#include "app/QvApplication.h"

#include "app/ErrorReporter.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace qv {

QvApplication::QvApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QvApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ErrorReporter::show(std::current_exception());
    // false tells Qt the event was not handled; the loop keeps running.
    return false;
  }
}

bool QvApplication::instalarTraducao() {
  // The translator is owned by the application, and it is deleted at once when the file cannot be
  // loaded.
  auto* translator = new QTranslator(this);
  if (!translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  installTranslator(translator);
  return true;
}

} // namespace qv
