// An infeasible solution in the program: the results page tells why and applies a
// proposed change, which the next optimisation honours.
#include "ProgramFixture.h"
#include "UiAcoes.h"

#include "solutions/ui/PainelInviabilidade.h"
#include "solutions/ui/TfchForm.h"
#include "solutions/ui/TlstForm.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

using namespace qv;
using namespace qv::test;

namespace {

// Each test here runs once per solver name given at the suite's instantiation, and GetParam() both
// picks the solver and tags the screenshot.
class ExplicacaoNoPrograma : public ::testing::TestWithParam<const char*> {};

// The demo's 05-25-15 asking for 30 % of potassium with potassium chloride kept to 40 %.
void potassioDemais(QSqlDatabase db) {
  QSqlQuery q(db);
  // A gtest ASSERT inside a void helper only returns from the helper, so a failed update ends the
  // preparation but not the test, whose later expectations then fail.
  ASSERT_TRUE(q.exec("update RelFormNutr set RelFormNutr_Min = 30, RelFormNutr_Max = 31 "
                     "where Form_Id = 3 and Nutr_Id = 3"));
  ASSERT_TRUE(q.exec("update RelFormProd set RelFormProd_Restr = 'T', RelFormProd_Max = 40 "
                     "where Form_Id = 3 and Prod_Id = 8"));
  ASSERT_TRUE(q.exec("update Form set Form_RestrProd = 'T' where Form_Id = 3"));
}

TEST_P(ExplicacaoNoPrograma, ResultsPageTellsWhyAndAppliesTheChange) {
  Programa p(GetParam(), potassioDemais);
  Mensagem semSolucao, otima;
  QString texto, frase;
  // The false and -1 starting values make every expectation fail if the inner handler never
  // reaches the step that sets them.
  bool naPagina = false, aplicado = false;
  double minimoAntesDeOtimizar = 0;
  int statusAntesDeOtimizar = -1;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(l->cdsMestre->Locate(QStringLiteral("FORM_ID"), {3}));
    aoMostrar<TfchForm>([&](TfchForm* f) {
      // The answer is queued before the click, because the optimisation reports "Solução não
      // encontrada!" in a message box.
      responder(semSolucao, QMessageBox::Ok);
      f->btnOtimizar->click();
      // isVisibleTo is checked against the tab, so the panel counts as shown even though the form
      // itself may not be on screen.
      naPagina = f->pgc->currentWidget() == f->tsSol && f->pnlInviavel->isVisibleTo(f->tsSol);
      fotografar(f, QStringLiteral("fchForm_explicacao_") + GetParam());
      if (f->pnlInviavel->lblTexto)
        texto = f->pnlInviavel->lblTexto->text();
      if (!f->pnlInviavel->botoes.empty()) {
        // The proposal sentence is read from the second label in the first button's row, before
        // the click changes anything.
        frase = f->pnlInviavel->botoes[0]->parentWidget()->findChildren<QLabel*>().at(1)->text().trimmed();
        f->pnlInviavel->botoes[0]->click();
        aplicado = !f->pnlInviavel->botoes[0]->isEnabled();
      }
      // This is read after applying but before optimising again: the minimum has dropped from 30
      // to the proposed 24.
      minimoAntesDeOtimizar =
          p.valor("select RelFormNutr_Min from RelFormNutr where Form_Id = 3 and Nutr_Id = 3").toDouble();
      // The status is still 3 here, while the successful run below stores 1, so applying did not
      // optimise.
      statusAntesDeOtimizar = p.valor("select Form_OtimizStatus from Form where Form_Id = 3").toInt();
      responder(otima, QMessageBox::Ok);
      f->btnOtimizar->click();
      f->btnCcl->click();
    });
    // btnEdt opens solution 3, located above, and that runs the form handler.
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_EQ(semSolucao.texto, "Solução não encontrada!");
  EXPECT_TRUE(naPagina);
  EXPECT_TRUE(texto.contains("Máximo de Cloreto de potássio: 40,0 %")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Mínimo de Potássio: 30,00 %")) << texto.toStdString();
  EXPECT_EQ(frase, "- Reduzir o mínimo de Potássio de 30,00 % para 24,00 %");
  EXPECT_TRUE(aplicado);
  // Applying puts the bound in the rules and optimises nothing.
  EXPECT_DOUBLE_EQ(minimoAntesDeOtimizar, 24.0);
  EXPECT_EQ(statusAntesDeOtimizar, 3);
  EXPECT_EQ(otima.texto, "Solução ótima encontrada!");
  EXPECT_EQ(p.valor("select Form_OtimizStatus from Form where Form_Id = 3").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Programas, ExplicacaoNoPrograma, ::testing::Values("mosek", "glpk"));

} // namespace
