// The solve runs off the window's thread: a quick one shows nothing, a long one shows the
// window whose "Cancelar" reaches the solve, and an exception comes back to the caller.
#include "solutions/ui/DlgOtimizando.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace qv;

TEST(DlgOtimizando, CancelarReachesTheRunningSolveAndAQuickOneShowsNothing) {
  bool apareceu = false;
  std::atomic<bool> pedido{false};
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("dlgOtimizando") && w->isVisible()) {
        apareceu = true;
        if (auto* b = w->findChild<QPushButton*>(QStringLiteral("btnCancelar")))
          b->click();
      }
  });
  vigia.start(50);
  DlgOtimizando::executar(
      nullptr,
      [&] {
        for (int i = 0; i < 200 && !pedido; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(25));
      },
      [&] { pedido = true; });
  EXPECT_TRUE(apareceu);
  EXPECT_TRUE(pedido);

  apareceu = false;
  DlgOtimizando::executar(nullptr, [] {}, [] {});
  EXPECT_FALSE(apareceu);
  EXPECT_THROW(DlgOtimizando::executar(nullptr, [] { throw std::runtime_error("falhou"); }, [] {}),
               std::runtime_error);
}
