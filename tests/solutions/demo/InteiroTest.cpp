// Whole-number blends of the demo database, every raw material under the whole-number
// rule: both back-ends prove the same optimum, at the stored prices and at the prices
// where one of them once went wrong (Cbc called a feasible blend without optimum or proved
// a dearer one; GLPK's node preprocessing pruned the optimum of an Adubação and returned a
// blend R$ 0,016 dearer).
#include "DbFixture.h"
#include "data/Prompter.h"
#include "engine/choice/BackendChoice.h"
#include "solutions/ModelBuilder.h"
#include "solutions/SolutionDocument.h"

#include <QDir>
#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace qv;
using namespace qv::test;

namespace {

struct Caso {
  int solucao;
  const char* materia; // empty: the stored prices
  double reais;        // its price per tonne
};

// The optimum of the blend, or none.
std::optional<double> otimo(const ModelInput& base, const char* backend, const QString& temp, const Caso& c) {
  ModelInput in = base;
  for (ModelProd& p : in.prods)
    if (p.nome == QString::fromUtf8(c.materia))
      p.custo = c.reais, p.moeda = 0;
  BuiltModel m;
  ModelBuilder::build(in, m);
  auto b = makeBackend(backend);
  const SolveOutcome r = b->resolverModelo(m.restr, m.vars, (temp + backend).toStdString());
  if (!r.optimal)
    return std::nullopt;
  return r.objective;
}

TEST(WholeNumberDemo, BothBackEndsProveTheSameOptimum) {
  FreshDatabase fresh(true);
  QSqlQuery q(fresh.db());
  ASSERT_TRUE(q.exec("update Form set Form_RestrProdInt = 'T'"));
  ASSERT_TRUE(q.exec("update RelFormProd set RelFormProd_SolInt = 'T'"));
  const QString temp = fresh.folder() + "/temp/";
  QDir().mkpath(temp);
  std::vector<Caso> casos{
      {10, "Ácido bórico", 5290.0}, {10, "Ácido bórico", 5300.0},     {10, "Ácido bórico", 5320.0},
      {10, "Ácido bórico", 5330.0}, {6, "Sulfato de amônio", 1094.0}, {6, "Sulfato de amônio", 1100.0},
  };
  ASSERT_TRUE(q.exec("select Form_Id from Form order by Form_Id"));
  while (q.next())
    casos.push_back({q.value(0).toInt(), "", 0.0});
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("solução %1, %2 a R$ %3")
                     .arg(c.solucao)
                     .arg(QString::fromUtf8(c.materia))
                     .arg(c.reais)
                     .toStdString());
    SilentPrompter p;
    SolutionDocument doc(fresh.db(), p);
    doc.setDirTemp(temp);
    doc.setCotDolarConfig(5.2);
    doc.Abrir(c.solucao);
    const ModelInput in = doc.modelInput();
    const std::optional<double> mosek = otimo(in, "mosek", temp, c), glpk = otimo(in, "glpk", temp, c);
    ASSERT_TRUE(mosek.has_value());
    ASSERT_TRUE(glpk.has_value());
    EXPECT_NEAR(*mosek, *glpk, 1e-9 * std::max(1.0, std::fabs(*glpk)));
  }
}

} // namespace
