/*
 * Turns a caught exception into what the user sees. describe rethrows the stored exception and
 * sorts it by type into a silent, a plain or a detailed Report. show picks a parent window and
 * displays the Report as a warning box or as the TdlgErro dialog. The program name set through
 * setProgram is kept in a file-level string and heads every detailed report.
 */
#include "app/ErrorReporter.h"

#include "data/EUserException.h"
#include "app/TdlgErro.h"
#include "framework/NDataSet.h"
#include "framework/NdlgBaseFicha.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QSysInfo>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace qv {

namespace {

QString g_program = QStringLiteral("Quorvane");

// The detailed report is five labelled lines: program, the current local time in ISO form, Qt's
// readable system name, the exception kind and its message.
QString header(const QString& kind, const QString& text) {
  return QStringLiteral("Programa: %1\nData: %2\nSistema: %3\nErro: %4\nMensagem: %5\n")
      .arg(g_program, QDateTime::currentDateTime().toString(Qt::ISODate), QSysInfo::prettyProductName(), kind,
           text);
}

// Turns the dynamic type name into readable C++ with the ABI demangler; when demangling fails
// (status not 0 or a null buffer) the raw typeid name is kept, and the buffer the demangler
// allocates is released through std::free.
QString demangled(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
  return QString::fromLatin1(status == 0 && name ? name.get() : typeid(e).name());
}

} // namespace

void ErrorReporter::setProgram(const QString& program) {
  g_program = program;
}

// The catch clauses are tried top to bottom, so a type listed earlier wins over a later clause
// that would also match it; only the last two produce details for the report dialog.
ErrorReporter::Report ErrorReporter::describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // Only this case sets silent, so show returns before choosing a parent or building any window.
    return {true, false, {}, {}};
  } catch (const EUserException& e) {
    return {false, true, e.message(), {}};
  } catch (const EInvalidOperation& e) {
    // A misuse the program reports in words, as the user errors are.
    return {false, true, e.message(), {}};
  } catch (const EDatabaseError& e) {
    QString text = e.message();
    // The detail follows after a blank line only when it is non-empty, so a bare message gets no
    // trailing line breaks.
    if (!e.detail().isEmpty())
      text += QStringLiteral("\n\n") + e.detail();
    return {false, true, text, {}};
  } catch (const std::exception& e) {
    // what() is read in the local 8-bit encoding.
    const QString what = QString::fromLocal8Bit(e.what());
    return {false, false, what, header(demangled(e), what)};
  } catch (...) {
    const QString what = QStringLiteral("Exceção desconhecida");
    return {false, false, what, header(QStringLiteral("desconhecido"), what)};
  }
}

void ErrorReporter::show(std::exception_ptr error, QWidget* parent) {
  try {
    const Report r = describe(error);
    if (r.silent)
      return;
    if (!parent)
      parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                 : QApplication::activeWindow();
    QString text = r.message;
    // A lone "\r" becomes a line break; a "\r\n" pair becomes two, that is, a blank line.
    text.replace('\r', '\n');
    if (r.plain) {
      QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
      return;
    }
    // The QPointer becomes null if the dialog is destroyed during exec, for example together with
    // its parent, and deleting null does nothing.
    QPointer<TdlgErro> dlg = new TdlgErro(r.details, parent);
    dlg->exec();
    delete dlg.data();
  } catch (...) {
    // The handler of last resort must not throw into the event loop.
  }
}

} // namespace qv
