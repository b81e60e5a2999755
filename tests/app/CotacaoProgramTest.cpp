// The dollar rate and the figures that follow it, through the program's own start-up in
// both programs: a rate nobody set is told and asked for, never passed to a solution; a
// solution taking the rate is repriced; an infeasible run keeps the last blend, marked;
// a batch run's change of the rules stops an editor's stale optimisation.
#include "ProgramFixture.h"

#include "../solutions/common/StoredSolution.h"
#include "app/Ribbon.h"
#include "solutions/BatchOptimiser.h"
#include "solutions/ui/TfchForm.h"
#include "solutions/ui/TlstForm.h"

#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

using namespace qv;
using namespace qv::test;

namespace {

class CotacaoComo : public ::testing::TestWithParam<const char*> {};

// Opens a solution of the list in its editor, runs `agir` on it and closes the list;
// `antes` runs just before the editor opens (to answer what it asks on opening).
void editar(Programa& p, int formId, const std::function<void(TfchForm*)>& agir,
            const std::function<void()>& antes = {}) {
  aoMostrar<TlstForm>([formId, agir, antes](TlstForm* l) {
    if (!l->cdsMestre->Locate(QStringLiteral("FORM_ID"), {formId})) {
      ADD_FAILURE() << "solução " << formId << " fora da lista";
      l->reject();
      return;
    }
    if (antes)
      antes();
    aoMostrar<TfchForm>(agir);
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
}

// The demo's 04-14-08 optimised at its own rate before the program starts.
void otimizada(QSqlDatabase db) {
  const auto backend = makeBackend(QStringLiteral("glpk"));
  BatchOptions o;
  o.cotDolarConfig = 5.2;
  o.dirTemp = QDir::tempPath() + QStringLiteral("/");
  BatchOptimiser lote(db, *backend, o);
  const auto itens = lote.executar({1});
  ASSERT_TRUE(itens.at(0).ok && itens[0].otimo) << itens[0].erro.toStdString();
}

// The selling price stored is the one the stored rows' prices and shares give.
void precoConfere(Programa& p) {
  const double soma = p.valor("select sum(RelFormProd_Preco * coalesce(RelFormProd_Prop, 0) * 0.01) from "
                              "RelFormProd where Form_Id = 1")
                          .toDouble();
  EXPECT_NEAR(p.valor("select Form_Preco from Form where Form_Id = 1").toDouble(), soma, 0.01);
}

// A fresh install: the rate is the default until set; said once at start, in the rate's tip
// and the status bar; the solution's own rate stays; optimising a solution priced in dollars
// asks for the rate, which then holds everywhere.
TEST_P(CotacaoComo, AnUnsetRateIsToldAndAskedForBeforeOptimisingInDollars) {
  Programa p(GetParam(), {}, nullptr);
  Mensagem aviso;
  responder(aviso, QMessageBox::Ok);
  p.menu().FormShow();
  EXPECT_TRUE(aviso.texto.contains("A cotação do dólar ainda não foi definida")) << aviso.texto.toStdString();
  QAction* cot = p.menu().action("actCot");
  EXPECT_EQ(cot->text(), "Dolar: R$ 1,0000\nAtualizar Cotação");
  EXPECT_TRUE(cot->toolTip().contains("ainda não foi definida")) << cot->toolTip().toStdString();
  auto* barra = p.menu().findChild<QLabel*>("stbCotacao");
  ASSERT_NE(barra, nullptr);
  EXPECT_FALSE(barra->isHidden());
  EXPECT_TRUE(barra->text().contains("ainda não foi definida"));

  QString pedido;
  Mensagem resultado;
  editar(p, 1, [&](TfchForm* f) {
    aoMostrar<QInputDialog>([&](QInputDialog* d) {
      pedido = d->labelText();
      EXPECT_EQ(d->textValue(), "5,2000"); // the solution's own rate is offered
      d->setTextValue(QStringLiteral("5,43"));
      d->accept();
    });
    responder(resultado, QMessageBox::Ok);
    f->btnOtimizar->click();
    f->btnCcl->click();
  });
  EXPECT_TRUE(pedido.contains("04-14-08")) << pedido.toStdString();
  EXPECT_EQ(resultado.texto, "Solução ótima encontrada!");
  EXPECT_DOUBLE_EQ(p.valor("select Form_CotDolar from Form where Form_Id = 1").toDouble(), 5.43);
  EXPECT_EQ(p.valor("select Form_OtimizStatus from Form where Form_Id = 1").toInt(), 1);
  precoConfere(p);
  // Another solution was left with its own rate.
  EXPECT_DOUBLE_EQ(p.valor("select Form_CotDolar from Form where Form_Id = 2").toDouble(), 5.2);
  EXPECT_TRUE(p.app().env().settings.cotDolarDefinida());
  Settings relida(p.app().env().folders.arqIni, {}, {});
  relida.Ler();
  EXPECT_DOUBLE_EQ(relida.CotDolar, 5.43);
  EXPECT_EQ(cot->text(), "Dolar: R$ 5,4300\nAtualizar Cotação");
  EXPECT_TRUE(barra->isHidden());
}

// "Sim" to the outdated rate: the cost and the selling price move together.
TEST_P(CotacaoComo, TakingTheConfiguredRateRepricesTheSolution) {
  Programa p(GetParam(), otimizada, "5.43");
  const double custoAntes = p.valor("select Form_Custo from Form where Form_Id = 1").toDouble();
  Mensagem pergunta, feito;
  editar(
      p, 1, [&](TfchForm* f) { f->btnCcl->click(); },
      [&] {
        // Asked while the editor opens, then told; one box after the other.
        aoMostrar<QMessageBox>([&](QMessageBox* box) {
          pergunta = {box->text(), box->icon(), box->standardButtons()};
          responder(feito, QMessageBox::Ok);
          box->button(QMessageBox::Yes)->click();
        });
      });
  EXPECT_EQ(pergunta.texto, "A cotação do dólar da solução está desatualizada. Deseja atualizar?");
  EXPECT_EQ(feito.texto, "Cálculo da Solução atualizado.");
  EXPECT_DOUBLE_EQ(p.valor("select Form_CotDolar from Form where Form_Id = 1").toDouble(), 5.43);
  EXPECT_GT(p.valor("select Form_Custo from Form where Form_Id = 1").toDouble(), custoAntes);
  precoConfere(p);
}

// A run without a blend keeps the last one on the results page, marked as such.
TEST_P(CotacaoComo, AnInfeasibleRunMarksTheLastFeasibleResults) {
  Programa p(GetParam(), [](QSqlDatabase db) {
    otimizada(db);
    run(db, "update RelFormNutr set RelFormNutr_Restr = 'T', RelFormNutr_Min = 90 where Form_Id = 1 and "
            "Nutr_Id = 1");
  });
  Mensagem aviso;
  QString marca;
  bool visivel = false;
  int linhas = 0;
  editar(p, 1, [&](TfchForm* f) {
    EXPECT_TRUE(f->lblUltimoViavel->isHidden());
    responder(aviso, QMessageBox::Ok);
    f->btnOtimizar->click();
    visivel = f->pgc->currentWidget() == f->tsSol && !f->lblUltimoViavel->isHidden();
    marca = f->lblUltimoViavel->text();
    linhas = f->grdSolRFP->model() ? f->grdSolRFP->model()->rowCount() : 0;
    f->btnCcl->click();
  });
  EXPECT_EQ(aviso.texto, "Solução não encontrada!");
  EXPECT_TRUE(visivel);
  EXPECT_TRUE(marca.contains("última otimização viável")) << marca.toStdString();
  EXPECT_GT(linhas, 0);
  EXPECT_EQ(p.valor("select Form_OtimizStatus from Form where Form_Id = 1").toInt(), 3);
}

// With the solution open in the editor, a batch run ("Multi-Comandos", "Solução de
// Inteiros" on) changes its rules: the editor's "Otimizar" stores nothing built from the old.
TEST_P(CotacaoComo, AnEditorsOptimisationAfterABatchChangedTheRulesIsRefused) {
  Programa p(GetParam());
  Mensagem recusa;
  editar(p, 1, [&](TfchForm* f) {
    const auto backend = makeBackend(QLatin1String(GetParam()));
    BatchOptions o;
    o.cotDolarConfig = 5.2;
    o.dirTemp = QDir::tempPath() + QStringLiteral("/");
    o.multiComandos({.solInt = true, .refresh = false, .optimise = false});
    BatchOptimiser lote(p.db(), *backend, o);
    EXPECT_TRUE(lote.executar({1}).at(0).ok);
    // The refusal leaves the click as any error does, through the program's error box; the
    // editor is left once that box has been answered.
    responder(recusa, QMessageBox::Ok);
    QTimer::singleShot(0, f->btnOtimizar, [f] { f->btnOtimizar->click(); });
    auto* sair = new QTimer(f);
    sair->setInterval(20);
    QObject::connect(sair, &QTimer::timeout, f, [f, sair, &recusa] {
      if (recusa.texto.isEmpty() || QApplication::activeModalWidget() != f)
        return;
      sair->stop();
      f->btnCcl->click();
    });
    sair->start();
  });
  EXPECT_TRUE(recusa.texto.contains("alterada por outro usuário")) << recusa.texto.toStdString();
  EXPECT_EQ(p.valor("select Form_RestrProdInt from Form where Form_Id = 1").toString().trimmed(), "T");
  EXPECT_NE(p.valor("select Form_OtimizStatus from Form where Form_Id = 1").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Programas, CotacaoComo, ::testing::Values("mosek", "glpk"));

} // namespace
