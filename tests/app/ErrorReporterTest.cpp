/*
 * Tests how ErrorReporter turns exceptions into reports and how guard shows them. User, database
 * and invalid-operation errors become plain messages, an abort is silent, and anything else gets a
 * detailed report in the error dialog. guard runs a callable, shows whatever it throws and returns
 * false. Modal dialogs are handled by test::whenModal handlers registered before the guarded call.
 * The CrashHandler tests check report file names built from a UTC time and the report left behind
 * by a fatal signal.
 */
#include "DbFixture.h"
#include "ModalDriver.h"

#include "app/CrashHandler.h"
#include "app/ErrorReporter.h"
#include "app/TdlgErro.h"
#include "data/EUserException.h"
#include "framework/NDataSet.h"
#include "framework/NdlgBaseFicha.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Runs the callable and hands the caught exception to ErrorReporter::describe as an exception_ptr;
// if nothing is thrown, a default Report is returned.
ErrorReporter::Report describe(auto thrower) {
  try {
    thrower();
  } catch (...) {
    return ErrorReporter::describe(std::current_exception());
  }
  return {};
}

} // namespace

TEST(ErrorReporter, UserAndDatabaseErrorsArePlainMessages) {
  const auto user = describe([] { throw EUserException("Informe o nome do cliente."); });
  EXPECT_TRUE(user.plain);
  EXPECT_EQ(user.message, "Informe o nome do cliente.");

  // For a database error, the message must hold both the program's text (first) and the driver's
  // text.
  const auto db = describe([] { throw EDatabaseError("Não foi possível abrir o banco.", "I/O error"); });
  EXPECT_TRUE(db.plain);
  EXPECT_TRUE(db.message.startsWith("Não foi possível abrir o banco."));
  EXPECT_TRUE(db.message.contains("I/O error"));
}

TEST(ErrorReporter, AnyOtherErrorGetsAReportWithDetails) {
  const auto other = describe([] { throw std::out_of_range("indice 7 fora do intervalo"); });
  EXPECT_FALSE(other.plain);
  EXPECT_TRUE(other.details.contains("indice 7 fora do intervalo"));
  EXPECT_TRUE(other.details.contains("out_of_range"));

  // A thrown value that is not a std exception still gets non-empty details.
  const auto unknown = describe([] { throw 42; });
  EXPECT_FALSE(unknown.plain);
  EXPECT_FALSE(unknown.details.isEmpty());
}

TEST(ErrorReporter, TheReportDialogIsTitledWithTheProgramAndItsDetailsCopy) {
  // The title check compares against this display name, so it has to be set before guard shows the
  // dialog.
  QApplication::setApplicationDisplayName("Quorvane");
  QString title, text, details;
  test::whenModal<TdlgErro>([&](TdlgErro* dlg) {
    title = dlg->windowTitle();
    text = dlg->findChild<QLabel*>("lblMsg")->text();
    details = dlg->details();
    // Copying puts the details on the clipboard, which the last expectation compares with the
    // dialog's details.
    dlg->copiar();
    dlg->reject();
  });
  const bool ok = ErrorReporter::guard([] { throw std::logic_error("estado impossível"); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(title, "Quorvane");
  EXPECT_EQ(text, "Ocorreu um erro no programa.");
  EXPECT_TRUE(details.contains("estado impossível"));
  EXPECT_EQ(QApplication::clipboard()->text(), details);
}

TEST(ErrorReporter, AUserErrorIsShownInAPlainMessageBox) {
  QString shown;
  test::whenModal<QMessageBox>([&](QMessageBox* box) {
    shown = box->text();
    box->accept();
  });
  EXPECT_FALSE(ErrorReporter::guard([] { throw EUserException("Cotação inválida."); }));
  EXPECT_EQ(shown, "Cotação inválida.");
}

TEST(ErrorReporter, AnAbortShowsNothing) {
  const auto abort = describe([] { throw EAbort(); });
  EXPECT_TRUE(abort.silent);
  bool shown = false;
  {
    // Closes whatever a wrongly shown message would leave waiting.
    QTimer closer;
    closer.setInterval(50);
    // Every 50 ms, any modal widget is closed and recorded, so a wrongly shown box cannot block
    // guard and still makes the test fail.
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        shown = true;
        w->close();
      }
    });
    closer.start();
    EXPECT_FALSE(ErrorReporter::guard([] { throw EAbort(); }));
  }
  EXPECT_FALSE(shown);
}

TEST(ErrorReporter, AnInvalidOperationIsAPlainMessage) {
  const auto inv = describe([] { throw EInvalidOperation("Campos e valores em numero diferente."); });
  EXPECT_FALSE(inv.silent);
  EXPECT_TRUE(inv.plain);
  EXPECT_EQ(inv.message, "Campos e valores em numero diferente.");
}

TEST(CrashHandler, ReportNamesCarryTheUtcTimeOfTheCrash) {
  // Time zero gives the epoch name, and the third value checks a leap day.
  EXPECT_EQ(CrashHandler::reportName(0), "erro_19700101_000000.txt");
  EXPECT_EQ(CrashHandler::reportName(1709647629), "erro_20240305_140709.txt");
  EXPECT_EQ(CrashHandler::reportName(951782400), "erro_20000229_000000.txt");
}

TEST(CrashHandlerDeathTest, AFatalSignalLeavesAReportInTheLogFolder) {
  // The child is forked, so it writes into the folder this test made.
  GTEST_FLAG_SET(death_test_style, "fast");
  QTemporaryDir log;
  const QString dir = log.path() + '/';
  EXPECT_EXIT(
      {
        CrashHandler::install(dir, "Quorvane 1.4.6 (GLPK)");
        std::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  // The forked child wrote into the shared temporary folder, so the parent should find exactly one
  // report there.
  const QStringList reports = QDir(dir).entryList({"erro_*.txt"}, QDir::Files);
  ASSERT_EQ(reports.size(), 1);
  QFile f(dir + reports[0]);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // The report must carry the standard error line, the version string given to install, the
  // signal's name and the stack section heading.
  EXPECT_TRUE(text.contains("Ocorreu um erro no programa."));
  EXPECT_TRUE(text.contains("Quorvane 1.4.6 (GLPK)"));
  EXPECT_TRUE(text.contains("SIGSEGV"));
  EXPECT_TRUE(text.contains("Pilha de chamadas"));
}
