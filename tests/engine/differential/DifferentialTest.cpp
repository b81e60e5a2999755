/*
 * Builds seeded blends and plans, solves each one with the GLPK and the MOSEK back-end, and
 * requires both to agree on optimality, on the objective and, at nondegenerate linear vertices, on
 * inclusion costs. Solve builds a fresh model, runs the back-end, copies the values out of the
 * TVarList and rechecks rows, bounds, integrality and the objective itself. Those checks never
 * trust the back-end's report: CheckRows and CheckColumns recompute activities and the objective
 * from Res. The hand-built blends pin known optima for group binaries, and the plan test covers
 * whole-kilogram columns.
 */
#include "BlendModelGenerator.h"
#include "PlanModelGenerator.h"
#include "engine/Solver.h"
#include "engine/choice/BackendChoice.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace qv;

namespace {

// Relative tolerance, scaled by max(1, |value|) for rows, bounds and the objective; integrality
// uses it as an absolute distance.
constexpr double kTol = 1e-6;

// What one back-end reported for one blend.
struct Result {
  bool optimal = false;
  double objective = 0.0;
  std::vector<double> x;        // per variable
  std::vector<double> allowDec; // per variable
  std::string violations;       // rows, bounds or integrality the solution breaks
  int interior = 0;             // variables strictly inside their bounds plus slack rows
  // Row count, compared with interior to tell a nondegenerate vertex.
  int rows = 0;
};

double Activity(const TVarList& vars, int line) {
  double sum = 0.0;
  for (int j = 0; j < vars.Count(); ++j)
    for (int k = 0; k < vars[j].RestrNum(); ++k)
      if (vars[j].RestrLin(k) == line)
        sum += vars[j].RestrVal(k) * vars[j].Res();
  return sum;
}

// Each row must hold its direction within a tolerance relative to |RHS|; for RHS 500 that is 5e-4.
// The back-end's Res for the row must match the recomputed activity.
void CheckRows(const TRestr& restr, const TVarList& vars, Result& r, std::ostringstream& out) {
  for (int i = 0; i < restr.Count(); ++i) {
    const double act = Activity(vars, i + 2);
    const double rhs = restr.RHS[i];
    const double tol = kTol * std::max(1.0, std::fabs(rhs));
    const int dir = restr.Dir[i];
    const bool ok = dir == sgMenorIgual
                        ? act <= rhs + tol
                        : (dir == sgMaiorIgual ? act >= rhs - tol : std::fabs(act - rhs) <= tol);
    if (!ok)
      out << " linha " << restr.Nome[i] << "=" << act << SinalStr(dir) << rhs;
    if (std::fabs(act - restr.Res[i]) > tol)
      out << " Res de " << restr.Nome[i] << "=" << restr.Res[i] << " e não " << act;
    // An inequality row more than 1e-7 away from its RHS counts as interior; equality rows never
    // do.
    if (dir != sgIgual && std::fabs(act - rhs) > 1e-7)
      ++r.interior;
  }
}

void CheckColumns(const TVarList& vars, Result& r, std::ostringstream& out) {
  double objective = 0.0;
  for (int j = 0; j < vars.Count(); ++j) {
    const TVar& v = vars[j];
    const double x = v.Res();
    // IndexOf returns the entry index of the objective line, or a negative value for a column
    // without cost.
    const int line = v.IndexOf(1);
    objective += line < 0 ? 0.0 : v.RestrVal(line) * x;
    // Bounds are checked only for columns with Faixa set.
    if (v.Faixa && (x < v.Min - kTol * std::max(1.0, std::fabs(v.Min)) ||
                    x > v.Max + kTol * std::max(1.0, std::fabs(v.Max))))
      out << " limite " << v.Nome() << "=" << x;
    if (v.VarType == vtInt && std::fabs(x - std::round(x)) > kTol)
      out << " inteira " << v.Nome() << "=" << x;
    // A column counts as interior when it has no bounds, or sits more than 1e-7 inside two
    // distinct bounds; fixed columns never count.
    if (!v.Faixa || (v.Min != v.Max && x > v.Min + 1e-7 && x < v.Max - 1e-7))
      ++r.interior;
  }
  if (std::fabs(objective - r.objective) > kTol * std::max(1.0, std::fabs(r.objective)))
    out << " objetivo " << r.objective << " e não " << objective;
}

// A blend or a plan, built by its generator's Build.
template <class Model> Result Solve(SolverBackend& backend, const Model& model, const QTemporaryDir& dir) {
  TRestr restr;
  TVarList vars;
  // Unqualified, so argument-dependent lookup picks blendgen::Build for a Blend and plangen::Build
  // for a Plan.
  Build(model, restr, vars);
  // Files go under the back-end's own prefix ("gsk" or "msk"), so the two back-ends never share
  // file names in the shared directory.
  const std::string base =
      QDir(dir.path()).filePath(QString::fromStdString(backend.filePrefix())).toStdString();
  const SolveOutcome outcome = backend.resolverModelo(restr, vars, base);
  Result r;
  r.optimal = outcome.optimal;
  r.objective = outcome.objective;
  r.rows = restr.Count();
  // A non-optimal result carries no values and no violations.
  if (!r.optimal)
    return r;
  for (int j = 0; j < vars.Count(); ++j) {
    r.x.push_back(vars[j].Res());
    r.allowDec.push_back(vars[j].AllowDec);
  }
  std::ostringstream out;
  CheckRows(restr, vars, r, out);
  CheckColumns(vars, r, out);
  r.violations = out.str();
  return r;
}

// Inclusion costs of the columns both back-ends leave at their lower bound. Only a
// nondegenerate vertex (as many interior quantities as rows) has unique reduced costs.
int CompareAllowDec(const blendgen::Blend& blend, const Result& g, const Result& m, std::ostringstream& out) {
  // Returns 0, counted as degenerate, unless both back-ends found as many interior rows and
  // columns as there are rows.
  if (g.interior != g.rows || m.interior != m.rows)
    return 0;
  // Rebuilt only for bounds and names; the same Build gives the same column order as Solve, so
  // indices into x match.
  TRestr restr;
  TVarList vars;
  blendgen::Build(blend, restr, vars);
  int compared = 0;
  for (int j = 0; j < vars.Count(); ++j) {
    const TVar& v = vars[j];
    const std::size_t k = static_cast<std::size_t>(j);
    // Only bounded, non-fixed columns that both back-ends leave within 1e-9 of the lower bound are
    // compared.
    if (!v.Faixa || v.Min == v.Max || std::fabs(g.x[k] - v.Min) > 1e-9 || std::fabs(m.x[k] - v.Min) > 1e-9)
      continue;
    ++compared;
    if (std::fabs(g.allowDec[k] - m.allowDec[k]) > kTol * std::max(1.0, std::fabs(g.allowDec[k])))
      out << " AllowDec " << v.Nome() << " glpk=" << g.allowDec[k] << " mosek=" << m.allowDec[k];
  }
  return compared;
}

class DifferentialTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_glpk = makeBackend("glpk");
    m_mosek = makeBackend("mosek");
    ASSERT_TRUE(m_glpk && m_mosek);
    ASSERT_TRUE(m_dir.isValid());
  }
  std::unique_ptr<SolverBackend> m_glpk;
  std::unique_ptr<SolverBackend> m_mosek;
  QTemporaryDir m_dir;
};

struct Batch {
  bool mip;
  bool infeasible;
  int count;
};

// One seed of the generator per run; each draws the batches afresh.
class GeneratedBlends : public DifferentialTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(GeneratedBlends, GetTheSameAnswersFromBothBackends) {
  // 320 blends per seed: 240 drawn feasible and 80 infeasible, half of each linear, half
  // mixed-integer.
  const Batch batches[] = {{false, false, 120}, {false, true, 40}, {true, false, 120}, {true, true, 40}};
  std::mt19937 rng(GetParam());
  int models = 0, optima = 0, allowDecCompared = 0, nondegenerate = 0, mipOptima = 0;
  for (const Batch& batch : batches) {
    blendgen::Shape shape;
    shape.mip = batch.mip;
    shape.infeasible = batch.infeasible;
    shape.maxMaterials = 14;
    for (int n = 0; n < batch.count; ++n, ++models) {
      const blendgen::Blend blend = blendgen::Generate(rng, shape);
      const Result g = Solve(*m_glpk, blend, m_dir);
      const Result m = Solve(*m_mosek, blend, m_dir);
      const std::string what = "modelo " + std::to_string(models) + " (" + blend.kind + ")";
      // A disagreement on optimality stops the seed, since the remaining checks need both results.
      ASSERT_EQ(g.optimal, m.optimal) << what;
      EXPECT_EQ(g.optimal, blend.expectFeasible) << what;
      if (!g.optimal)
        continue;
      ++optima;
      mipOptima += blend.mip() ? 1 : 0;
      EXPECT_NEAR(g.objective, m.objective, kTol * std::max(1.0, std::fabs(g.objective))) << what;
      EXPECT_EQ(g.violations, "") << what << " glpk";
      EXPECT_EQ(m.violations, "") << what << " mosek";
      // Inclusion costs are compared only for linear blends.
      if (blend.mip())
        continue;
      std::ostringstream out;
      const int compared = CompareAllowDec(blend, g, m, out);
      // A model counts as nondegenerate when at least one column was compared.
      nondegenerate += compared > 0 ? 1 : 0;
      allowDecCompared += compared;
      EXPECT_EQ(out.str(), "") << what;
    }
  }
  EXPECT_GE(models, 300);
  EXPECT_GE(optima, 200);
  EXPECT_GE(mipOptima, 80);
  EXPECT_GE(nondegenerate, 30); // the inclusion-cost check must not be vacuous
  std::cout << models << " modelos, " << optima << " ótimos (" << mipOptima << " inteiros), "
            << allowDecCompared << " custos de inclusão comparados em " << nondegenerate
            << " modelos não degenerados\n";
}

// 777 and 56 draw mixed-integer blends on which the GLPK back-end has reported no optimum;
// 2, 5, 28 and 47 ones on which it has reported a worse optimum than the other back-end.
INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedBlends, ::testing::Values(1234567u, 777u, 56u, 2u, 5u, 28u, 47u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           // Test names end in the seed, so a failure names the seed that
                           // reproduces it.
                           return "Semente" + std::to_string(info.param);
                         });

// Two cheap groups declared incompatible whose mixture would be cheapest: with GLPK's
// default integrality tolerance both come back used with their binaries at 0.
TEST_F(DifferentialTest, CheapIncompatibleGroupsAreNeverBothUsed) {
  blendgen::Blend blend;
  const double costs[] = {10.0, 11.0, 500.0};
  const double contents[] = {30.0, 10.0, 20.0};
  // P1 with P2 at half each would reach content 20 at cost 10.5 a tonne but is forbidden; with P3,
  // content 30a + 20(1 - a) <= 25 keeps P1 at most half, giving (10 + 500) / 2 = 255 a tonne.
  for (int k = 0; k < 3; ++k) {
    blendgen::Material m;
    m.id = k + 1;
    m.costPerTonne = costs[k];
    m.group = k + 1;
    m.content = {contents[k]};
    blend.materials.push_back(m);
  }
  blend.nutrients = {{1, 20.0, 25.0}};
  blend.incompatible = {{1, 2}};
  blend.groupRule = true;
  for (SolverBackend* backend : {m_glpk.get(), m_mosek.get()}) {
    const Result r = Solve(*backend, blend, m_dir);
    ASSERT_TRUE(r.optimal) << backend->name();
    EXPECT_NEAR(r.objective, 25.5, 1e-9) << backend->name(); // half P1, half P3
    EXPECT_FALSE(r.x[0] > 1e-9 && r.x[1] > 1e-9) << backend->name() << ": " << r.x[0] << " e " << r.x[1];
    EXPECT_EQ(r.violations, "") << backend->name();
  }
}

// The cheapest blend uses a group for 0.04 % only: with the raw 1e8 linking row its
// binary sits at 4e-10 in the relaxation, below any integrality tolerance.
TEST_F(DifferentialTest, GroupUsedByATinyShareKeepsItsBinary) {
  blendgen::Blend blend;
  struct {
    double cost, content;
    int group;
  } const rows[] = {{100.0, 0.0, 1}, {200.0, 0.0, 2}, {1000.0, 50.0, 3}, {3000.0, 0.1, 2}};
  int id = 0;
  for (const auto& r : rows) {
    blendgen::Material m;
    m.id = ++id;
    m.costPerTonne = r.cost;
    m.group = r.group;
    m.content = {r.content};
    blend.materials.push_back(m);
  }
  blend.nutrients = {{1, 0.02, blendgen::kNoMax}};
  blend.incompatible = {{1, 3}};
  blend.groupRule = true;
  for (SolverBackend* backend : {m_glpk.get(), m_mosek.get()}) {
    const Result r = Solve(*backend, blend, m_dir);
    ASSERT_TRUE(r.optimal) << backend->name();
    // 0.0004 · 50 = 0.02 of nutrient; cost 0.9996 · 200 + 0.0004 · 1000 = 200.32 a tonne.
    EXPECT_NEAR(r.objective, 20.032, 1e-6) << backend->name(); // 0.04 % P3, the rest P2
    EXPECT_EQ(r.violations, "") << backend->name();
  }
}

// Every third whole-kilogram plan of the benchmark's set (the benchmark times all of them).
TEST_F(DifferentialTest, WholeKilogramPlansGetTheSameOptimumFromBothBackends) {
  const std::vector<plangen::Plan> plans = plangen::WholeKilogramPlans();
  int solved = 0;
  // The default set has 78 plans; k = 0, 3, …, 75 gives the 26 checked below.
  for (std::size_t k = 0; k < plans.size(); k += 3) {
    const Result g = Solve(*m_glpk, plans[k], m_dir);
    const Result m = Solve(*m_mosek, plans[k], m_dir);
    const std::string what = "plano " + std::to_string(k + 1);
    ASSERT_TRUE(g.optimal) << what;
    ASSERT_TRUE(m.optimal) << what;
    ++solved;
    EXPECT_NEAR(g.objective, m.objective, kTol * std::max(1.0, std::fabs(g.objective))) << what;
    EXPECT_EQ(g.violations, "") << what << " glpk";
    EXPECT_EQ(m.violations, "") << what << " mosek";
  }
  EXPECT_EQ(solved, 26);
}

TEST(BackendChoiceTest, NamesChooseTheBackend) {
  // Case and surrounding spaces do not matter for the name.
  EXPECT_EQ(makeBackend(" GLPK ")->filePrefix(), "gsk");
  EXPECT_EQ(makeBackend("mosek")->filePrefix(), "msk");
  // Unknown and empty names give no back-end.
  EXPECT_EQ(makeBackend("cplex"), nullptr);
  EXPECT_EQ(makeBackend(""), nullptr);
  EXPECT_EQ(backendNames(), QStringList({"mosek", "glpk"}));
}

} // namespace
