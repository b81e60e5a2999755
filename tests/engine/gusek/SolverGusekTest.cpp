#include "engine/gusek/SolverGusek.h"
#include "engine/Solver.h"
#include "engine/gusek/GusekBackend.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <glpk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

using namespace qv;

namespace {

// The tolerance for results of small LPs whose exact answers are known.
constexpr double kTol = 1e-9;

class SolverGusekTest : public ::testing::Test {
protected:
  // The back-end adds its own extensions to this prefix; the tests look for ".lp" and ".sol".
  std::string base() const { return m_dir.filePath("gsk").toStdString(); }
  QString file(const char* ext) const { return m_dir.filePath(QString("gsk") + ext); }
  // Returns an empty array when the file is missing, so contains() checks on a missing file simply
  // fail.
  QByteArray read(const char* ext) const {
    QFile f(file(ext));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  bool solve() {
    // The sentinels -1 and -12345.0 cannot come from a real solve, so a failing test can prove
    // that neither value was written.
    m_status = -1;
    m_obj = -12345.0;
    return solver_gusek::ResolverModelo(m_restr, m_vars, m_obj, base(), m_status);
  }

  // One raw material "P"+id of the blend: cost per tonne, share between 0 and 100.
  int addMaterial(const std::string& name, double costPerTonne, double lo = 0.0, double hi = 100.0) {
    const int j = m_vars.Add(name);
    TVar& v = m_vars[j];
    v.Faixa = true;
    v.Min = lo;
    v.Max = hi;
    // The cost is converted per tonne to per unit of share. For example, 100 per tonne gives 0.1,
    // and 100 units of share then cost 10.
    v.Coef = costPerTonne / 1000.0;
    v.AddRestr(1, v.Coef);
    return j;
  }
  void addToRow(int j, int line, double coef) { m_vars[j].AddRestr(line, coef); }

  QTemporaryDir m_dir;
  TRestr m_restr;
  TVarList m_vars;
  double m_obj = 0.0;
  int m_status = -1;
};

TEST_F(SolverGusekTest, CheapestMaterialFillsTheBlend) {
  const int p1 = addMaterial("P1", 100.0);
  const int p2 = addMaterial("P2", 200.0);
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  addToRow(p1, soma, 1.0);
  addToRow(p2, soma, 1.0);

  ASSERT_TRUE(solve());
  EXPECT_EQ(m_status, GLP_OPT);
  // Only P1 is used: 100 units at 0.1 gives 10.
  EXPECT_NEAR(m_obj, 10.0, kTol); // 100 kg at 0.1 per kg
  EXPECT_NEAR(m_vars[p1].Res(), 100.0, kTol);
  EXPECT_NEAR(m_vars[p2].Res(), 0.0, kTol);
  EXPECT_NEAR(m_restr.Res[0], 100.0, kTol);
  // P2 sits at its lower bound with reduced cost 0.1: it enters at 0.2 - 0.1 per kg.
  EXPECT_NEAR(m_vars[p2].AllowDec, 0.1, kTol);
  // Only the decrease side is defined for a column at its lower bound; the increase side is
  // expected to be exactly 0.
  EXPECT_EQ(m_vars[p2].AllowInc, 0.0);
  EXPECT_TRUE(QFileInfo::exists(file(".lp")));
  // The .lp file is written on every solve. The .sol file carries the solver's status word.
  EXPECT_TRUE(read(".sol").contains("OPTIMAL"));
}

TEST_F(SolverGusekTest, InclusionCostIsCoefMinusReducedCost) {
  // 2 and 5 per kg: B stays at 0 with reduced cost 3, so it would enter at 5 - 3 = 2.
  const int a = addMaterial("A", 2000.0);
  const int b = addMaterial("B", 5000.0);
  const int soma = m_restr.Add("SomaP", 1.0, sgIgual);
  addToRow(a, soma, 1.0);
  addToRow(b, soma, 1.0);
  ASSERT_TRUE(solve());
  EXPECT_NEAR(m_vars[b].Res(), 0.0, kTol);
  EXPECT_NEAR(m_vars[b].AllowDec, 5.0 - 3.0, kTol);
  // A has zero reduced cost, so its AllowDec equals its own cost of 2.
  EXPECT_NEAR(m_vars[a].AllowDec, 2.0, kTol); // basic: no reduced cost
  // TemSombra is true because AllowDec (2) is positive.
  EXPECT_TRUE(m_vars[b].TemSombra());
}

TEST_F(SolverGusekTest, FixedAndFreeColumnsAndEqualityRows) {
  // F is fixed at 30; X is free although Min and Max hold numbers, and must reach -40.
  const int f = addMaterial("F", 1000.0, 30.0, 30.0);
  const int x = m_vars.Add("X");
  m_vars[x].Min = 5.0;
  m_vars[x].Max = 5.0;
  // X has a cost of 1 under minimisation, so it is pushed down to the row bound of -40.
  m_vars[x].AddRestr(1, 1.0);
  const int eq = m_restr.Add("SomaP", 100.0, sgIgual);
  const int lo = m_restr.Add("XMin", -40.0, sgMaiorIgual);
  const int up = m_restr.Add("FMax", 50.0, sgMenorIgual);
  addToRow(f, eq, 1.0);
  m_vars[x].AddRestr(lo, 1.0);
  addToRow(f, up, 1.0);
  const int g = addMaterial("G", 3000.0);
  // G, at 3 per unit, fills the remaining 100 - 30 = 70.
  addToRow(g, eq, 1.0);

  ASSERT_TRUE(solve());
  EXPECT_NEAR(m_vars[f].Res(), 30.0, kTol);
  EXPECT_NEAR(m_vars[g].Res(), 70.0, kTol);
  EXPECT_NEAR(m_vars[x].Res(), -40.0, kTol);
  // Res is indexed by row, so row k holds line k + 2.
  EXPECT_NEAR(m_restr.Res[0], 100.0, kTol);
  EXPECT_NEAR(m_restr.Res[1], -40.0, kTol);
  EXPECT_NEAR(m_restr.Res[2], 30.0, kTol);
  const QByteArray lp = read(".lp");
  // The expected text fixes the exact term order and spacing that the back-end's LP file must
  // show.
  EXPECT_TRUE(lp.contains("SomaP: + G + F = 100")) << lp.constData();
  EXPECT_TRUE(lp.contains("F = 30")) << lp.constData();
  EXPECT_TRUE(lp.contains("X free")) << lp.constData();
}

TEST_F(SolverGusekTest, ObjectiveComesFromLineOneAndLaterEntriesOverwrite) {
  const int p = addMaterial("P1", 100.0);
  const int q = addMaterial("P2", 300.0);
  // With 0.5 in place of 0.1, P2 at 0.3 is cheaper and fills the blend: 100 × 0.3 = 30. Had the
  // first entry been kept, P1 would fill the blend at a cost of 10.
  m_vars[p].AddRestr(1, 0.5); // a later line-1 entry wins
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  addToRow(p, soma, 1.0);
  addToRow(q, soma, 1.0);
  ASSERT_TRUE(solve());
  EXPECT_NEAR(m_obj, 30.0, kTol);
  EXPECT_NEAR(m_vars[q].Res(), 100.0, kTol);
}

TEST_F(SolverGusekTest, InfeasibleLinearModelLeavesResultsUntouched) {
  // P1 can reach only 40 while SomaP demands 100, so no point is feasible.
  const int p = addMaterial("P1", 100.0, 0.0, 40.0);
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  addToRow(p, soma, 1.0);

  EXPECT_FALSE(solve());
  EXPECT_EQ(m_status, GLP_NOFEAS);
  EXPECT_EQ(m_obj, -12345.0);
  EXPECT_EQ(m_vars[p].Res(), 0.0);
  EXPECT_EQ(m_restr.Res[0], 0.0);
  // The model file is still written, but no solution file is.
  EXPECT_TRUE(QFileInfo::exists(file(".lp")));
  EXPECT_FALSE(QFileInfo::exists(file(".sol")));
}

TEST_F(SolverGusekTest, FailureKeepsTheEarlierSolutionFileAndRewritesTheModel) {
  const int p = addMaterial("P1", 100.0);
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  addToRow(p, soma, 1.0);
  ASSERT_TRUE(solve());
  const QByteArray oldSol = read(".sol");

  m_vars[p].Max = 40.0;
  m_restr.RHS[0] = 100.0;
  m_vars[p].SetRes(0.0);
  EXPECT_FALSE(solve());
  // The .sol from the first, successful solve survives byte for byte.
  EXPECT_EQ(read(".sol"), oldSol);
  // The .lp is rewritten with the new bound of 40.
  EXPECT_TRUE(read(".lp").contains("P1 <= 40")) << read(".lp").constData();
  EXPECT_EQ(m_vars[p].Res(), 0.0);
}

TEST_F(SolverGusekTest, UnboundedModelIsNotAnOptimum) {
  const int x = m_vars.Add("X");
  // X has no Faixa, so it has no bounds. Minimising -X with only X >= 0 lets the objective fall
  // without limit.
  m_vars[x].AddRestr(1, -1.0);
  const int r = m_restr.Add("R", 0.0, sgMaiorIgual);
  m_vars[x].AddRestr(r, 1.0);
  EXPECT_FALSE(solve());
  EXPECT_EQ(m_status, GLP_UNBND);
}

TEST_F(SolverGusekTest, WholeNumberStepsInAMixedIntegerBlend) {
  // Nutrient N1 >= 33.33 from P1 (content 50) or the expensive P2 (content 40):
  // P1 moves in steps of 0.1 through bP1 = 10 * P1.
  const int p1 = addMaterial("P1", 300.0);
  const int p2 = addMaterial("P2", 900.0);
  const int filler = addMaterial("P3", 10.0);
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  for (const int j : {p1, p2, filler})
    addToRow(j, soma, 1.0);
  const int nz = m_restr.Add("N1Z", 0.0, sgIgual);
  addToRow(p1, nz, 0.5);
  addToRow(p2, nz, 0.4);
  const int n = m_vars.Add("N1");
  m_vars[n].Faixa = true;
  m_vars[n].Min = 33.33;
  m_vars[n].Max = 1e9;
  // Row N1Z reads 0.5·P1 + 0.4·P2 - N1 = 0, so N1 is the nutrient delivered. Faixa on N1 enforces
  // N1 >= 33.33.
  m_vars[n].AddRestr(nz, -1.0);
  const int b = m_vars.Add("bP1");
  m_vars[b].VarType = vtInt;
  // Row RbP1 reads bP1 - 10·P1 = 0. Since bP1 must be integer, P1 is a whole number of tenths.
  const int rb = m_restr.Add("RbP1", 0.0, sgIgual);
  addToRow(p1, rb, -10.0);
  m_vars[b].AddRestr(rb, 1.0);

  ASSERT_TRUE(solve());
  EXPECT_EQ(m_status, GLP_OPT);
  const double share = m_vars[p1].Res();
  EXPECT_NEAR(share * 10.0, std::round(share * 10.0), 1e-7);
  EXPECT_GE(m_vars[n].Res(), 33.33 - 1e-7);
  EXPECT_EQ(m_vars[p1].AllowDec, 0.0); // no sensitivity for a mixed-integer model
  EXPECT_EQ(m_vars[p2].AllowDec, 0.0);
  EXPECT_TRUE(read(".sol").contains("INTEGER OPTIMAL")) << read(".sol").constData();
  // The objective must equal the priced shares: 0.3, 0.9 and 0.01 per unit.
  EXPECT_NEAR(m_obj, m_vars[p1].Res() * 0.3 + m_vars[p2].Res() * 0.9 + m_vars[filler].Res() * 0.01, 1e-9);
}

TEST_F(SolverGusekTest, MixedIntegerModelWithInfeasibleRelaxationFails) {
  const int p = addMaterial("P1", 100.0, 0.0, 40.0);
  // YP1a is in no row. Being integer, it still makes the model a MIP, although the relaxation is
  // already infeasible (P1 <= 40 against SomaP = 100).
  const int y = m_vars.Add("YP1a");
  m_vars[y].Faixa = true;
  m_vars[y].Max = 1.0;
  m_vars[y].VarType = vtInt;
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  addToRow(p, soma, 1.0);
  EXPECT_FALSE(solve());
  EXPECT_EQ(m_status, -1); // the integer optimiser refused to start: no status
  EXPECT_FALSE(QFileInfo::exists(file(".sol")));
  EXPECT_TRUE(QFileInfo::exists(file(".lp")));
}

TEST_F(SolverGusekTest, IntegerInfeasibleModelFails) {
  // 2y = 1 with y integer: the relaxation is feasible, no integer point is.
  const int y = m_vars.Add("Y");
  m_vars[y].Faixa = true;
  m_vars[y].Max = 5.0;
  m_vars[y].VarType = vtInt;
  const int r = m_restr.Add("R", 1.0, sgIgual);
  m_vars[y].AddRestr(r, 2.0);
  EXPECT_FALSE(solve());
  // Only "not optimal" is required; the exact status is left open.
  EXPECT_NE(m_status, GLP_OPT);
}

// Two groups declared incompatible, both cheap: the blend must stay in one of them.
TEST_F(SolverGusekTest, CheapIncompatibleGroupsAreNeverBothUsed) {
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  const int a = addMaterial("P1", 10.0);
  const int b = addMaterial("P2", 11.0);
  const int c = addMaterial("P3", 500.0);
  for (const int j : {a, b, c})
    addToRow(j, soma, 1.0);
  // Mixing the two cheap materials would meet the nutrient most cheaply.
  const int nz = m_restr.Add("N1Z", 0.0, sgIgual);
  // The nutrient rows are 0.3·P1 + 0.1·P2 + 0.2·P3 with N1 in [20, 25]. Mixing only P1 and P2
  // would allow P1 = 75 at a cost of 1.025. Using P1 and P3, the bound N1 <= 25 gives P1 <= 50, so
  // the best blend costs 0.5 + 25 = 25.5.
  addToRow(a, nz, 0.3);
  addToRow(b, nz, 0.1);
  addToRow(c, nz, 0.2);
  const int n = m_vars.Add("N1");
  m_vars[n].Faixa = true;
  m_vars[n].Min = 20.0;
  m_vars[n].Max = 25.0;
  m_vars[n].AddRestr(nz, -1.0);
  int dg[2] = {0, 0};
  for (int g = 0; g < 2; ++g) {
    const std::string id = std::to_string(g + 1);
    const int gv = m_vars.Add("G" + id);
    m_vars[gv].Faixa = true;
    m_vars[gv].Max = 1e8;
    dg[g] = m_vars.Add("dG" + id);
    m_vars[dg[g]].Faixa = true;
    m_vars[dg[g]].Max = 1.0;
    m_vars[dg[g]].VarType = vtInt;
    // RGg makes Gg equal to its material's share.
    const int rg = m_restr.Add("RG" + id, 0.0, sgIgual);
    m_vars[gv].AddRestr(rg, 1.0);
    addToRow(g == 0 ? a : b, rg, -1.0);
    // RdGg (Gg - 1e8·dGg <= 0) lets the material be used only when dGg is 1.
    const int rdg = m_restr.Add("RdG" + id, 0.0, sgMenorIgual);
    m_vars[gv].AddRestr(rdg, 1.0);
    m_vars[dg[g]].AddRestr(rdg, -1e8);
  }
  // dG1 + dG2 <= 1 allows at most one group.
  const int ig = m_restr.Add("RIG1x2", 1.0, sgMenorIgual);
  m_vars[dg[0]].AddRestr(ig, 1.0);
  m_vars[dg[1]].AddRestr(ig, 1.0);

  ASSERT_TRUE(solve());
  EXPECT_NEAR(m_obj, 25.5, 1e-9); // 50 % P1 and 50 % P3
  EXPECT_FALSE(m_vars[a].Res() > 1e-9 && m_vars[b].Res() > 1e-9) << m_vars[a].Res() << " " << m_vars[b].Res();
  // Every <= row, big-M rows included, must hold within 1e-9 in the reported row results.
  for (int i = 0; i < m_restr.Count(); ++i) {
    if (m_restr.Dir[i] == sgMenorIgual) {
      EXPECT_LE(m_restr.Res[i], m_restr.RHS[i] + 1e-9) << m_restr.Nome[i];
    }
  }
}

TEST_F(SolverGusekTest, RepeatedRowEntriesAddUp) {
  const int p = addMaterial("P1", 100.0);
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  addToRow(p, soma, 1.0);
  addToRow(p, soma, 1.0);
  ASSERT_TRUE(solve());
  // The two entries of 1.0 add to 2, so 2·P1 = 100 gives 50. Line-1 entries behave differently: a
  // later one replaces an earlier one instead of adding to it.
  EXPECT_NEAR(m_vars[p].Res(), 50.0, kTol);
}

// GLPK aborts the process on some of these; the back-end must only answer false.
TEST(SolverGusekInputTest, BadModelsAreRefusedWithoutCrashing) {
  const std::pair<const char*, std::function<void(TRestr&, TVarList&)>> cases[] = {
      {"linha inexistente", [](TRestr&, TVarList& v) { v[0].AddRestr(7, 1.0); }},
      {"linha zero", [](TRestr&, TVarList& v) { v[0].AddRestr(0, 1.0); }},
      {"coeficiente NaN", [](TRestr&, TVarList& v) { v[0].AddRestr(2, std::nan("")); }},
      {"limite infinito", [](TRestr&, TVarList& v) { v[0].Max = HUGE_VAL; }},
      {"RHS infinito", [](TRestr& r, TVarList&) { r.RHS[0] = -HUGE_VAL; }},
      {"nome longo", [](TRestr&, TVarList& v) { v.Add(std::string(300, 'x')); }},
      {"nome com controle", [](TRestr& r, TVarList&) { r.Nome[0] = "Soma\nP"; }},
      {"limites cruzados", [](TRestr&, TVarList& v) { v[0].Min = 60.0; }},
  };
  // One directory is shared by every case, so each case overwrites the files left by the one
  // before.
  const QTemporaryDir dir;
  for (const auto& [what, spoil] : cases) {
    TRestr restr;
    TVarList vars;
    const int soma = restr.Add("SomaP", 100.0, sgIgual);
    vars.Add("P1");
    vars[0].Faixa = true;
    vars[0].Max = 50.0;
    vars[0].AddRestr(1, 0.1);
    vars[0].AddRestr(soma, 1.0);
    vars.Add("P2");
    // P2 has no Faixa and is therefore free; without the spoil the model would be feasible.
    vars[1].AddRestr(soma, 1.0);
    spoil(restr, vars);
    double obj = -1.0;
    int status = -1;
    EXPECT_FALSE(solver_gusek::ResolverModelo(restr, vars, obj, dir.filePath("gsk").toStdString(), status))
        << what;
    // A refused model must leave the objective and the column results as they were.
    EXPECT_EQ(obj, -1.0) << what;
    EXPECT_EQ(vars[0].Res(), 0.0) << what;
  }
}

TEST_F(SolverGusekTest, BackendInterfaceReportsTheSameOutcome) {
  const int p = addMaterial("P1", 250.0);
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  addToRow(p, soma, 1.0);
  solver_gusek::GusekBackend backend;
  EXPECT_EQ(backend.filePrefix(), "gsk");
  EXPECT_EQ(backend.name(), "GLPK");
  const SolveOutcome out = backend.resolverModelo(m_restr, m_vars, base());
  EXPECT_TRUE(out.optimal);
  EXPECT_EQ(out.status, GLP_OPT);
  // 100 units at 0.25 gives 25.
  EXPECT_NEAR(out.objective, 25.0, kTol);
}

} // namespace
