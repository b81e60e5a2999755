// The solution editor's two chart buttons in the program open the chart viewer on the
// result of the open solution.
#include "ProgramFixture.h"

#include "solutions/ui/TdlgVisGrp.h"
#include "solutions/ui/TfchForm.h"
#include "solutions/ui/TlstForm.h"

#include <QChart>
#include <QPieSeries>
#include <QPushButton>
#include <QToolBar>

using namespace qv;
using namespace qv::test;

namespace {

// Parameterised by solver name, so the chart check runs once with "mosek" and once with "glpk".
class GraficoNoPrograma : public ::testing::TestWithParam<const char*> {};

TEST_P(GraficoNoPrograma, ChartButtonsShowTheOpenSolution) {
  Programa p(GetParam());
  Mensagem otima;
  QStringList vistos;
  bool correio = false;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(l->cdsMestre->Locate(QStringLiteral("FORM_ID"), {1}));
    aoMostrar<TfchForm>([&](TfchForm* f) {
      responder(otima, QMessageBox::Ok);
      // The solution is optimised first, so that the charts have proportions to show.
      f->btnOtimizar->click();
      // A fresh handler is registered before each click, so each viewer is checked and closed on
      // its own.
      for (QPushButton* b : {f->btnGrpProp, f->btnGrpCusto}) {
        aoMostrar<TdlgVisGrp>([&](TdlgVisGrp* v) {
          // If there is no chart, or its first series is not a pie, the count is -1 and the list
          // comparison fails.
          auto* serie = v->Chart ? qobject_cast<QPieSeries*>(v->Chart->series().value(0)) : nullptr;
          vistos << QStringLiteral("%1 %2 %3")
                        .arg(v->windowTitle(), v->GrpNome)
                        .arg(serie ? serie->count() : -1);
          for (QAction* a : v->barra->actions())
            if (a->text() == QStringLiteral("Enviar por e-mail"))
              correio = a->isVisible(); // the program's mail is wired
          v->reject();
        });
        b->click();
      }
      f->btnCcl->click();
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_TRUE(correio);
  EXPECT_EQ(otima.texto, "Solução ótima encontrada!");
  // n counts the raw materials with a positive proportion, and both charts must have one slice for
  // each, e.g. n = 3 gives "... Solução 3".
  const int n =
      p.valor("select count(*) from RelFormProd where Form_Id = 1 and RelFormProd_Prop > 0").toInt();
  // At least two slices are required, so that a one-slice chart cannot pass by chance.
  ASSERT_GT(n, 1);
  const QString titulo = QStringLiteral("Quorvane - Visualização do Gráfico ");
  EXPECT_EQ(vistos, (QStringList{titulo + "Participação das Matérias-Primas na Solução " + QString::number(n),
                                 titulo + "Participação em Custo das Matérias-Primas na Solução " +
                                     QString::number(n)}));
}

INSTANTIATE_TEST_SUITE_P(Programas, GraficoNoPrograma, ::testing::Values("mosek", "glpk"));

} // namespace
