#include "app/ProgramMain.h"

#include "app/Aplicacao.h"
#include "app/CrashHandler.h"
#include "app/ErrorReporter.h"
#include "app/QvApplication.h"
#include "app/TfrmMenu.h"
#include "engine/SolverBackend.h"

#include <QStyleFactory>

namespace qv {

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
  aplicacao.frmMenu().show();
  return QApplication::exec();
}

} // namespace qv
