// Pictures of every page of the editor and of the solution list at a laptop's screen
// size and at the minimum size, for looking at by eye. Runs only when QV_SCREENSHOT_DIR
// names a folder.
#include "EditorFixture.h"

#include "solutions/ui/TlstForm.h"

#include <QDir>
#include <QTabWidget>

using namespace qv;
using namespace qv::test;

namespace {

TEST(EditorScreens, EveryPageAtLaptopAndMinimumSize) {
  const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
  if (dir.isEmpty())
    GTEST_SKIP() << "QV_SCREENSHOT_DIR não definido";
  QDir().mkpath(dir);
  EditorFixture fx;
  fx.editar(1, [&](TfchForm* f) {
    f->btnOtimizar->click();
    for (const QSize size : {QSize(1366, 740), f->minimumSize()}) {
      f->resize(size);
      for (int i = 0; i < f->pgc->count(); ++i) {
        f->pgc->setCurrentIndex(i);
        if (f->pgc->currentWidget() == f->tsProd)
          f->doc().cdsRFP().MoveTo(1);
        QApplication::processEvents();
        f->grab().save(QStringLiteral("%1/editor-%2x%3-%4.png").arg(dir).arg(size.width()).arg(size.height()).arg(i));
      }
    }
  });
  quandoModalDe<TlstForm>([&](TlstForm* l) {
    QApplication::processEvents();
    l->grab().save(dir + "/lista.png");
  });
  const TfchFormClass ficha = fx.ficha();
  TlstForm::exb(&ficha);
}

} // namespace
