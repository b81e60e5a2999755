/*
 * Tests the wait box TdlgAguarde and the cursor it forces. ShowExec opens the box with a message
 * and the wait cursor, runs a procedure behind it, then closes the box and restores the previous
 * cursor, even when the procedure throws. Abrir and Fechar open and close the box directly, and
 * atual() gives the open box or null. Each test ends with no override cursor left on the
 * application's stack.
 */
#include "app/TdlgAguarde.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace qv;

namespace {

// The cursor the application shows: its override, or none.
int cursorShape() {
  const QCursor* c = QApplication::overrideCursor();
  // -1 stands for "no override"; every Qt::CursorShape value is zero or more.
  return c ? c->shape() : -1;
}

} // namespace

TEST(TdlgAguarde, ShowExecRestoresTheCursorAndClosesWhenTheProcedureThrows) {
  // The loop starts once with no override and once with a pushed pointing-hand override. Restoring
  // must pop exactly the one cursor ShowExec pushed.
  for (int before : {-1, static_cast<int>(Qt::PointingHandCursor)}) {
    SCOPED_TRACE(before);
    if (before >= 0)
      QApplication::setOverrideCursor(static_cast<Qt::CursorShape>(before));
    // -2 differs from both -1 and any shape, so a procedure that never ran shows up in the check
    // below.
    int during = -2;
    QString message;
    EXPECT_THROW(TdlgAguarde::ShowExec("Otimizando...",
                                       [&] {
                                         during = cursorShape();
                                         message = TdlgAguarde::atual()->mensagem();
                                         throw std::runtime_error("falhou");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(message, "Otimizando...");
    EXPECT_EQ(TdlgAguarde::atual(), nullptr);
    EXPECT_EQ(cursorShape(), before);
    // The override this loop pushed is popped, so the final check can expect an empty stack.
    if (before >= 0)
      QApplication::restoreOverrideCursor();
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(TdlgAguarde, ShowExecRunsTheProcedureBehindTheBox) {
  bool visible = false;
  TdlgAguarde::ShowExec("Aguarde",
                        [&] { visible = TdlgAguarde::atual() && TdlgAguarde::atual()->isVisible(); });
  EXPECT_TRUE(visible);
  EXPECT_EQ(TdlgAguarde::atual(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(TdlgAguarde, ASecondOpeningReplacesTheFirstAndOneCloseRestoresTheCursor) {
  TdlgAguarde::Abrir("primeira");
  // A second Abrir replaces the box without pushing a second cursor. That is why one Fechar below
  // leaves no override.
  TdlgAguarde::Abrir("segunda");
  ASSERT_NE(TdlgAguarde::atual(), nullptr);
  EXPECT_EQ(TdlgAguarde::atual()->mensagem(), "segunda");
  EXPECT_EQ(cursorShape(), Qt::WaitCursor);
  TdlgAguarde::Fechar();
  EXPECT_EQ(TdlgAguarde::atual(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  TdlgAguarde::Fechar(); // closing again is harmless
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
