#include "app/ProgramMain.h"

#include "app/Aplicacao.h"
#include "app/CrashHandler.h"
#include "app/ErrorReporter.h"
#include "app/QvApplication.h"
#include "app/SinaisDeTermino.h"
#include "app/TfrmMenu.h"
#include "engine/SolverBackend.h"

#include <QDialog>
#include <QStyleFactory>
#include <QTimer>
#include <cstdlib>

namespace qv {

namespace {

// A termination signal ends the program as "Sair" does: the windows in front close (a
// record being edited is dropped, as its Cancel does), the main window closes and the
// event loop ends, so the data module closes the connection. Should anything still hold
// the loop a few seconds later, the connection is closed and the process leaves.
void encerrar(Aplicacao& aplicacao) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
      d->reject();
  aplicacao.frmMenu().close();
  QApplication::quit();
  // Tied to the main window, which lives as long as the composed program: once the loop has
  // ended and the program is taken down, the timer goes with it.
  QTimer::singleShot(3000, &aplicacao.frmMenu(), [&aplicacao] {
    aplicacao.fecharBanco();
    std::_Exit(0);
  });
}

} // namespace

int programMain(int argc, char** argv, SolverBackend& backend) {
  QvApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvane"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quorvane"));
  QApplication::setApplicationVersion(QLatin1String(TfrmMenu::kVersao));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.instalarTraducao();
  ErrorReporter::setProgram(Aplicacao::nomePrograma(backend));

  Aplicacao aplicacao(QApplication::applicationDirPath(), QApplication::arguments(), backend);
  CrashHandler::install(aplicacao.env().folders.dirLog, Aplicacao::nomePrograma(backend));
  SinaisDeTermino sinais([&aplicacao] { encerrar(aplicacao); });
  aplicacao.frmMenu().show();
  return QApplication::exec();
}

} // namespace qv
