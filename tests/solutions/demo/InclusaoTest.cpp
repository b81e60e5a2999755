// Inclusion prices as shown: every price a demo blend shows holds when the blend is solved
// again with the raw material just below it (it enters) and just above it (it does not),
// with both back-ends; a raw material no price brings in does not enter even free.
#include "DbFixture.h"
#include "data/Prompter.h"
#include "engine/choice/BackendChoice.h"
#include "solutions/ModelBuilder.h"
#include "solutions/PrecoInclusao.h"
#include "solutions/SolutionDocument.h"
#include "solutions/SolutionSummary.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// The raw material's share (or kilograms) in the optimum of the blend with it at a price
// in reais per tonne; -1 when there is no optimum.
double usoAoPreco(const ModelInput& base, SolverBackend& b, const QString& temp, int prodId, double reais) {
  ModelInput in = base;
  std::size_t k = 0;
  while (in.prods[k].prodId != prodId)
    ++k;
  in.prods[k].custo = reais;
  in.prods[k].moeda = 0;
  BuiltModel m;
  ModelBuilder::build(in, m);
  if (!b.resolverModelo(m.restr, m.vars, (temp + "prova").toStdString()).optimal)
    return -1;
  return m.vars[m.prodVar[k]].Res();
}

std::vector<int> solucoes(QSqlDatabase db) {
  std::vector<int> ids;
  QSqlQuery q(db);
  q.exec("select Form_Id from Form order by Form_Id");
  while (q.next())
    ids.push_back(q.value(0).toInt());
  return ids;
}

// What a blend shows in its sensitivity list, optimised and priced with one back-end.
QJsonArray sensibilidade(SolutionDocument& doc, SolverBackend& b, const QString& temp) {
  return ResumoJson(doc, PrecoInclusao::daSolucao(doc, b, temp))["sensibilidade"].toArray();
}

struct Prova {
  int precos = 0, recalculados = 0, semPreco = 0;
};

// todas: every blend must have an optimum (the demo as it is); otherwise one without is
// left out.
void provar(const char* nome, FreshDatabase& fresh, Prova& prova, bool todas = true) {
  const QString temp = fresh.folder() + "/temp/";
  auto b = makeBackend(nome);
  for (const int id : solucoes(fresh.db())) {
    SilentPrompter p;
    SolutionDocument doc(fresh.db(), p);
    doc.setDirTemp(temp);
    doc.setCotDolarConfig(5.2);
    doc.Abrir(id);
    const bool otimo = doc.Otimizar(*b);
    ASSERT_TRUE(otimo || !todas) << nome << ' ' << id;
    if (!otimo)
      continue;
    const ModelInput in = doc.modelInput();
    for (const QJsonValue& v : sensibilidade(doc, *b, temp)) {
      const QJsonObject s = v.toObject();
      const int prod = s["prod_id"].toInt();
      SCOPED_TRACE(QStringLiteral("%1, solução %2, %3: %4")
                       .arg(nome)
                       .arg(id)
                       .arg(s["nome"].toString(), s["inclusao_texto"].toString())
                       .toStdString());
      prova.recalculados += s["inclusao_recalculada"].toBool();
      if (s["inclusao"].isDouble()) {
        const double preco = s["inclusao"].toDouble();
        // Just either side: a hair beyond the cent the page shows and the solvers' tolerances.
        const double passo = std::max(0.002 * preco, 0.05);
        ASSERT_GT(preco, passo);
        EXPECT_GT(usoAoPreco(in, *b, temp, prod, preco - passo), 1e-6) << "não entra logo abaixo do preço";
        EXPECT_LE(usoAoPreco(in, *b, temp, prod, preco + passo), 1e-6) << "entra logo acima do preço";
        ++prova.precos;
      } else {
        EXPECT_FALSE(s["entra"].toBool(true));
        EXPECT_TRUE(s["inclusao_texto"].toString().contains(QStringLiteral("não entra a nenhum preço")));
        EXPECT_LE(usoAoPreco(in, *b, temp, prod, 0.0), 1e-6) << "entra de graça";
        ++prova.semPreco;
      }
    }
  }
}

class Inclusao : public testing::TestWithParam<const char*> {};

TEST_P(Inclusao, EveryShownPriceHoldsJustEitherSideOnEveryDemoBlend) {
  FreshDatabase fresh(true);
  Prova prova;
  provar(GetParam(), fresh, prova);
  // The demo keeps raw materials out by its incompatibilities: some are priced again.
  EXPECT_GT(prova.recalculados, 0);
  EXPECT_GT(prova.precos, 0);
}

// Every demo blend with a rule switched on by the two statements; a blend the rule leaves
// without optimum is left out.
Prova comRegra(const char* nome, const char* sqlForm, const char* sqlProds) {
  FreshDatabase fresh(true);
  QSqlQuery q(fresh.db());
  EXPECT_TRUE(q.exec(sqlForm));
  EXPECT_TRUE(q.exec(sqlProds));
  Prova prova;
  provar(nome, fresh, prova, false);
  return prova;
}

// The optional-use rule switched on in every demo blend, for every raw material with
// limits: optional ones left out are priced again too.
TEST_P(Inclusao, OptionalRawMaterialsToo) {
  const Prova prova = comRegra(GetParam(), "update Form set Form_RestrProdOpc = 'T', Form_RestrProd = 'T'",
                               "update RelFormProd set RelFormProd_Opc = 'T' where RelFormProd_Restr = 'T'");
  EXPECT_GT(prova.recalculados, 0);
}

// The whole-number rule switched on in every demo blend for every raw material: those left
// out are priced again too, and each price holds just either side.
TEST_P(Inclusao, WholeNumberRawMaterialsToo) {
  const Prova prova = comRegra(GetParam(), "update Form set Form_RestrProdInt = 'T'",
                               "update RelFormProd set RelFormProd_SolInt = 'T'");
  EXPECT_GT(prova.recalculados, 0);
  EXPECT_GT(prova.precos, 0);
}

// 10-10-10 leaves out superfosfato simples, whose group is incompatible with one in use:
// the optimisation's figure (about R$ 1.136) is a price at which it still does not enter.
TEST_P(Inclusao, AnIncompatibleRawMaterialShowsThePriceItEntersAtNotTheStoredFigure) {
  FreshDatabase fresh(true);
  const QString temp = fresh.folder() + "/temp/";
  auto b = makeBackend(GetParam());
  SilentPrompter p;
  SolutionDocument doc(fresh.db(), p);
  doc.setDirTemp(temp);
  doc.setCotDolarConfig(5.2);
  doc.Abrir(7);
  ASSERT_TRUE(doc.Otimizar(*b));
  QJsonObject ssp;
  for (const QJsonValue& v : sensibilidade(doc, *b, temp))
    if (v.toObject()["nome"].toString() == QStringLiteral("Superfosfato simples"))
      ssp = v.toObject();
  ASSERT_FALSE(ssp.isEmpty());
  EXPECT_TRUE(ssp["regra"].toString().contains(QStringLiteral("incompatibilidade")));
  EXPECT_LE(usoAoPreco(doc.modelInput(), *b, temp, ssp["prod_id"].toInt(), 1000.0), 1e-6);
  ASSERT_TRUE(ssp["inclusao"].isDouble()) << ssp["inclusao_texto"].toString().toStdString();
  EXPECT_LT(ssp["inclusao"].toDouble(), 1000.0);
  EXPECT_GT(usoAoPreco(doc.modelInput(), *b, temp, ssp["prod_id"].toInt(), 100.0), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, Inclusao, testing::Values("mosek", "glpk"));

} // namespace
