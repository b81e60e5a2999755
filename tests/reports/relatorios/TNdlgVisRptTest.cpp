/*
 * Drives the report preview dialog on the sample report. It checks the preview's page count, the
 * toolbar actions, and zoom through both the actions and the zoom box. It also checks page moves
 * through the actions and the page box, and closing. A second test calls the static exb and
 * inspects the modal dialog it opens from a zero-delay timer.
 */
#include "RelatorioExemplo.h"
#include "data/ScriptedPrompter.h"
#include "reports/Paginador.h"
#include "reports/ui/TNdlgVisRpt.h"

#include <QAction>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(TNdlgVisRptTest, ZoomEPaginas) {
  ScriptedPrompter prompter;
  // The dialog gets an already laid-out report, and rpt() returns it, so its page count is
  // compared with the preview's.
  TNdlgVisRpt dlg(Paginador().paginar(teste::relatorioExemplo()), QStringLiteral("Vendas"), prompter, {});
  dlg.resize(900, 700);
  dlg.show();
  // Waits until the window is on screen, because the fit-to-width zoom shown in the box depends on
  // the widget's real width.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QPrintPreviewWidget* pv = dlg.preview();
  const int n = dlg.rpt().quantidade();
  EXPECT_EQ(pv->pageCount(), n);
  // Shown at the page's width.
  EXPECT_EQ(pv->zoomMode(), QPrintPreviewWidget::FitToWidth);
  const QString largura = dlg.caixaZoom()->text();
  EXPECT_TRUE(largura.endsWith(u'%'));

  for (const char* texto : {"Imprimir", "Salvar", "Enviar por e-mail", "Página Inteira", "Largura da Página",
                            "Página 100%", "Primeira Página", "Página Anterior", "Próxima Página", "Última Página",
                            "Fechar"})
    EXPECT_NE(dlg.acao(QString::fromUtf8(texto)), nullptr) << texto;
  EXPECT_EQ(dlg.acao(QStringLiteral("Salvar"))->toolTip(), QStringLiteral("Exportar relatório"));

  // "Página 100%" sets the box to exactly 100%. "Página Inteira" then switches to fit-in-view,
  // whose factor at 900 × 700 is expected to differ from 100%.
  dlg.acao(QStringLiteral("Página 100%"))->trigger();
  EXPECT_EQ(dlg.caixaZoom()->text(), QStringLiteral("100%"));
  dlg.acao(QStringLiteral("Página Inteira"))->trigger();
  EXPECT_EQ(pv->zoomMode(), QPrintPreviewWidget::FitInView);
  EXPECT_NE(dlg.caixaZoom()->text(), QStringLiteral("100%"));

  // Letters in the zoom box change nothing; a number is applied.
  const QString antes = dlg.caixaZoom()->text();
  dlg.caixaZoom()->setFocus();
  dlg.caixaZoom()->selectAll();
  // The typed letters replace the selected text. After Return the box shows the previous value
  // again, so a non-number is dropped.
  QTest::keyClicks(dlg.caixaZoom(), QStringLiteral("abc"));
  QTest::keyClick(dlg.caixaZoom(), Qt::Key_Return);
  EXPECT_EQ(dlg.caixaZoom()->text(), antes);
  dlg.caixaZoom()->selectAll();
  // The box value is a percentage: 150 becomes a zoom factor of 1.5 and is shown back as "150%".
  QTest::keyClicks(dlg.caixaZoom(), QStringLiteral("150"));
  QTest::keyClick(dlg.caixaZoom(), Qt::Key_Return);
  EXPECT_EQ(dlg.caixaZoom()->text(), QStringLiteral("150%"));
  EXPECT_NEAR(pv->zoomFactor(), 1.5, 1e-9);

  dlg.acao(QStringLiteral("Última Página"))->trigger();
  // QPrintPreviewWidget numbers pages from 1, so the last page equals the page count n, and the
  // status reads "Página n de n".
  EXPECT_EQ(pv->currentPage(), n);
  EXPECT_EQ(dlg.caixaPagina()->text(), QString::number(n));
  EXPECT_EQ(dlg.textoStatus(), QStringLiteral("Página %1 de %1").arg(n));
  dlg.acao(QStringLiteral("Página Anterior"))->trigger();
  EXPECT_EQ(dlg.caixaPagina()->text(), QString::number(n - 1));
  dlg.acao(QStringLiteral("Primeira Página"))->trigger();
  EXPECT_EQ(pv->currentPage(), 1);
  dlg.caixaPagina()->setFocus();
  dlg.caixaPagina()->selectAll();
  // The page box takes effect while typing, without Return: "3" moves to page 3. The "x" typed
  // next leaves page 3 in place.
  QTest::keyClicks(dlg.caixaPagina(), QStringLiteral("3"));
  EXPECT_EQ(pv->currentPage(), 3);
  dlg.caixaPagina()->selectAll();
  QTest::keyClicks(dlg.caixaPagina(), QStringLiteral("x"));
  EXPECT_EQ(pv->currentPage(), 3);
  dlg.acao(QStringLiteral("Próxima Página"))->trigger();
  // Moving from page 3 with the next-page action updates the box to 4, so the box follows the
  // navigation.
  EXPECT_EQ(dlg.caixaPagina()->text(), QStringLiteral("4"));

  dlg.acao(QStringLiteral("Fechar"))->trigger();
  EXPECT_FALSE(dlg.isVisible());
}

} // namespace

namespace {

// The class operation lays the report out and shows it modally, maximised, named.
TEST(TNdlgVisRptTest, ExbMostraMaximizadoComONome) {
  ScriptedPrompter prompter;
  QString titulo, nome;
  int paginas = 0;
  bool maximizada = false;
  // exb runs its own modal loop and returns only once the dialog closes. This zero-delay timer
  // fires inside that loop, reads the dialog's state, then closes it. The ASSERT here only leaves
  // the lambda.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TNdlgVisRpt*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    titulo = dlg->windowTitle();
    nome = dlg->Nome();
    paginas = dlg->preview()->pageCount();
    maximizada = dlg->windowState().testFlag(Qt::WindowMaximized);
    dlg->acao(QStringLiteral("Fechar"))->trigger();
  });
  // Two items per city make the sample two pages long. An empty title and name make exb fall back
  // to its default window title and name.
  TNdlgVisRpt::exb(teste::relatorioExemplo(2), QString(), QString(), prompter, {});
  EXPECT_EQ(titulo, QStringLiteral("Visualização do Relatório"));
  EXPECT_EQ(nome, QStringLiteral("Relatório Quorvane"));
  EXPECT_EQ(paginas, 2);
  EXPECT_TRUE(maximizada);
}

} // namespace
