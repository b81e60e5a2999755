#include "app/ProgramMain.h"

#include "engine/SolverBackend.h"
#include "frame/AppEnvironment.h"
#include "frame/Tdtm.h"
#include "app/CrashHandler.h"
#include "app/ErrorReporter.h"
#include "app/QtPrompter.h"
#include "app/QvApplication.h"
#include "app/TfrmMenu.h"
#include "framework/NdlgLista.h"
#include "solutions/ui/AmbienteSolucoes.h"

#include <QStyleFactory>
#include <memory>

namespace qv {

int programMain(int argc, char** argv, SolverBackend& backend) {
  QvApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvane"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quorvane"));
  QApplication::setApplicationVersion(QLatin1String(TfrmMenu::kVersao));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.instalarTraducao();
  const QString otimizador = QString::fromStdString(backend.name());
  ErrorReporter::setProgram(
      QStringLiteral("Quorvane %1 (%2)").arg(QLatin1String(TfrmMenu::kVersao), otimizador));

  AppEnvironment env = AppEnvironment::init(QApplication::applicationDirPath(), QApplication::arguments());
  CrashHandler::install(env.folders.dirLog,
                        QStringLiteral("Quorvane %1 (%2)").arg(QLatin1String(TfrmMenu::kVersao), otimizador));

  TNdlgLista::setChavePlanilha(env.settings.chavePlanilha());

  QtPrompter prompter;
  Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  Solucoes().conexao = [&dtm] { return dtm.sqlCon(); };
  Solucoes().otimizador = &backend;
  Solucoes().dirTemp = env.folders.dirTemp;
  Solucoes().cotDolar = [&env] { return env.settings.CotDolar; };
  std::unique_ptr<TfrmMenu> frmMenu;
  frmMenu = std::make_unique<TfrmMenu>(dtm, env.settings, prompter, otimizador);
  prompter.setParent(frmMenu.get());
  dtm.afterConnect = [&frmMenu] {
    if (frmMenu)
      frmMenu->AjusteCaption();
  };
  frmMenu->show();
  const int code = QApplication::exec();
  // The window goes before the data module, which saves the trace of a "-debug" run.
  dtm.afterConnect = nullptr;
  frmMenu.reset();
  Solucoes() = {};
  return code;
}

} // namespace qv
