/*
 * Tests the MOSEK back-end on small models built through the MosekTest fixture. Each test fills
 * the restriction table and variable list, calls solve, and checks several things: the returned
 * objectives and results, the sensitivity and infeasibility flags written back into the variables
 * and rows, and the text of the .lp, .sol and .inv files left under the fixture's prefix. It also
 * covers EMosek errors and MosekBackend, which is called without an environment from the test.
 */
#include "MosekFixture.h"

#include "engine/mosek/MosekBackend.h"

#include <cmath>
#include <fstream>

using namespace qv;

namespace {
// Absolute tolerance for values the solver should reproduce exactly.
constexpr double kTol = 1e-9;
}

TEST_F(MosekTest, EqualityRowIsFixedAndResultsComeBack) {
  const int p1 = addVar("P1", 0.1, 0, 100);
  const int p2 = addVar("P2", 0.2, 0, 100);
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  put(p1, soma, 1.0);
  put(p2, soma, 1.0);
  ASSERT_TRUE(solve());
  EXPECT_EQ(m_retCode, 0);
  // P1 costs less than P2, so all 100 units go to P1: 0.1 * 100 = 10, matched by the dual
  // objective.
  EXPECT_NEAR(m_primal, 10.0, kTol);
  EXPECT_NEAR(m_dual, 10.0, kTol);
  EXPECT_NEAR(m_vars[p1].Res(), 100.0, kTol);
  EXPECT_NEAR(m_restr.Res[0], 100.0, kTol);
  EXPECT_NE(read(".lp").find(" SomaP: P1 + P2 = 100\n"), std::string::npos) << read(".lp");
  EXPECT_NE(read(".sol").find("SOLUTION STATUS     : OPTIMAL"), std::string::npos);
  // A feasible model leaves no infeasibility report.
  EXPECT_FALSE(exists(".inv"));
}

// Without Faixa a variable is free whatever Min and Max hold: here it goes negative.
TEST_F(MosekTest, VariableWithoutFaixaIsFree) {
  const int p = addVar("P1", 1.0, 0, 100);
  const int f = addFree("F", 0.0);
  m_vars[f].Min = 5;
  m_vars[f].Max = 7;
  const int row = m_restr.Add("R", 10.0, sgIgual);
  put(p, row, 1.0);
  put(f, row, 1.0);
  const int cap = m_restr.Add("Cap", 13.0, sgMenorIgual);
  put(p, cap, 1.0);
  // Cap and PMin pin P1 at 13, so R forces F = 10 - 13 = -3, outside the 5..7 that is ignored.
  const int nz = m_restr.Add("PMin", 13.0, sgMaiorIgual);
  put(p, nz, 1.0);
  ASSERT_TRUE(solve());
  EXPECT_NEAR(m_vars[f].Res(), -3.0, kTol);
  EXPECT_NE(read(".lp").find(" F free\n"), std::string::npos) << read(".lp");
}

// min 2x + 3y + 5z with x + y + z >= 4, x <= 3: z would enter at 5 - 2 = 3, x would leave
// its upper bound at 2 + 1 = 3; a basic variable has both at its Coef.
TEST_F(MosekTest, SensitivityFromTheBoundDuals) {
  const int x = addVar("x", 2, 0, 3), y = addVar("y", 3, 0, 10), z = addVar("z", 5, 0, 10);
  const int row = m_restr.Add("R", 4.0, sgMaiorIgual);
  for (const int j : {x, y, z})
    put(j, row, 1.0);
  ASSERT_TRUE(solve());
  struct Expect {
    int j;
    double res, allowDec, allowInc;
  };
  // AllowDec and AllowInc are cost levels, not amounts. x sits at its upper bound and leaves it at
  // 2 + 1 = 3, keeping its Coef 2 on the other side. z enters at 5 - 2 = 3 and keeps 5. Basic y
  // has 3 on both sides.
  for (const Expect& e : {Expect{x, 3, 2, 3}, Expect{y, 1, 3, 3}, Expect{z, 0, 3, 5}}) {
    EXPECT_NEAR(m_vars[e.j].Res(), e.res, kTol) << e.j;
    EXPECT_NEAR(m_vars[e.j].AllowDec, e.allowDec, kTol) << e.j;
    EXPECT_NEAR(m_vars[e.j].AllowInc, e.allowInc, kTol) << e.j;
  }
  EXPECT_TRUE(m_vars[x].TemMarginal());
}

// A model whose only integer is a binary is solved as an integer model; when it fails no
// infeasibility report is made, and one left by an earlier run is not read.
TEST_F(MosekTest, BinaryModelUsesTheIntegerSolutionAndNoReport) {
  const int p = addVar("P1", 1.0, 0, 100);
  const int yp = addVar("YP1a", 0.0, 0, 1, vtInt);
  const int mn = m_restr.Add("P1_Min", 0.0, sgMaiorIgual);
  put(p, mn, 1.0);
  put(yp, mn, -20.0);
  const int mx = m_restr.Add("P1_Max", 0.0, sgMenorIgual);
  put(p, mx, 1.0);
  put(yp, mx, -50.0);
  const int need = m_restr.Add("Need", 10.0, sgIgual);
  put(p, need, 1.0);
  {
    // The stale report must be removed by the next solve, and the flags below must not be set from
    // it.
    std::ofstream stale(file(".inv"));
    stale << "Subject To\n Need: P1 >= 1\nBounds\n 0 <= P1 <= 1\n";
  }
  // Infeasible: YP1a = 0 forces P1 = 0, and YP1a = 1 forces 20 <= P1 <= 50, so neither gives Need
  // = 10.
  EXPECT_FALSE(solve());
  // The return code stays 0 when the model is merely infeasible; solve's result carries the
  // verdict.
  EXPECT_EQ(m_retCode, 0);
  EXPECT_NE(read(".sol").find("SOLUTION            : INTEGER"), std::string::npos);
  EXPECT_FALSE(exists(".inv"));
  EXPECT_FALSE(m_vars[p].InvMin || m_vars[p].InvMax || m_restr.Inv[2]);

  // Index 2 is Need, the third restriction added; 30 lies inside the 20..50 window opened by YP1a
  // = 1.
  m_restr.RHS[2] = 30.0;
  ASSERT_TRUE(solve());
  EXPECT_EQ(m_vars[yp].Res(), 1.0);
  EXPECT_NEAR(m_vars[p].Res(), 30.0, kTol);
  EXPECT_NE(read(".sol").find("SOLUTION STATUS     : INTEGER_OPTIMAL"), std::string::npos);
}

// The whole-number step of a "Fórmula": bP = 10 P with bP integer and no bounds.
TEST_F(MosekTest, WholeStepsGiveExactTenths) {
  const int p1 = addVar("P1", 0.1, 0, 100), p2 = addVar("P2", 0.3, 0, 100);
  const int b = addFree("bP1", 0.0);
  // A free integer: addFree drops the bounds, then the type is switched.
  m_vars[b].VarType = vtInt;
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  put(p1, soma, 1), put(p2, soma, 1);
  // With P2 = 100 - P1, N1 reads 40 - 0.3 P1 >= 23.456, so P1 <= 55.1466. P1 is the cheaper
  // column, so it takes the largest tenth below that.
  const int need = m_restr.Add("N1", 23.456, sgMaiorIgual);
  put(p1, need, 0.1), put(p2, need, 0.4);
  const int step = m_restr.Add("RbP1", 0.0, sgIgual);
  // RbP1 reads bP1 - 10 P1 = 0, so an integer bP1 allows P1 only in steps of 0.1.
  put(p1, step, -10), put(b, step, 1);
  ASSERT_TRUE(solve());
  EXPECT_EQ(m_vars[b].Res(), std::round(m_vars[b].Res()));
  EXPECT_NEAR(m_vars[p1].Res() * 10, m_vars[b].Res(), 1e-9);
  EXPECT_NEAR(m_vars[p1].Res(), 55.1, 1e-9); // 55.14... rounded down to the step
  EXPECT_GE(m_restr.Res[1], 23.456 - 1e-9);
}

TEST_F(MosekTest, CheapIncompatibleGroupsAreNeverBothUsed) {
  const int p1 = addVar("P1", 0.10, 0, 60), p2 = addVar("P2", 0.11, 0, 60), p3 = addVar("P3", 1.0, 0, 100);
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  for (const int j : {p1, p2, p3})
    put(j, soma, 1.0);
  const int rig = m_restr.Add("RIG1x2", 1.0, sgMenorIgual);
  for (const auto& [p, g] : {std::pair{p1, 1}, std::pair{p2, 2}}) {
    const std::string gs = std::to_string(g);
    const int gv = addVar("G" + gs, 0, 0, 1e8), dg = addVar("dG" + gs, 0, 0, 1, vtInt);
    const int rg = m_restr.Add("RG" + gs, 0.0, sgIgual);
    put(gv, rg, 1), put(p, rg, -1);
    const int rdg = m_restr.Add("RdG" + gs, 0.0, sgMenorIgual);
    // G is at most 1e8 times its binary, so any use of P1 or P2 forces its dG to 1, and RIG1x2
    // allows only one of them.
    put(gv, rdg, 1), put(dg, rdg, -1e8);
    put(dg, rig, 1);
  }
  ASSERT_TRUE(solve());
  // P1 takes its 60 and the dear P3 the other 40: 0.10 * 60 + 40 = 46. Using both cheap groups, at
  // 10.4, is excluded.
  EXPECT_NEAR(m_primal, 46.0, 1e-7);
  EXPECT_EQ(std::min(m_vars[p1].Res(), m_vars[p2].Res()), 0.0);
}

TEST_F(MosekTest, FilesAfterSuccessAndFailure) {
  const int p = addVar("P1", 1.0, 0, 5);
  const int need = m_restr.Add("Need", 3.0, sgMaiorIgual);
  put(p, need, 1.0);
  ASSERT_TRUE(solve());
  EXPECT_TRUE(exists(".lp") && exists(".sol"));
  EXPECT_FALSE(exists(".inv"));
  // Need P1 >= 8 cannot be met with P1 at most 5.
  m_restr.RHS[0] = 8.0;
  EXPECT_FALSE(solve());
  EXPECT_EQ(m_retCode, 0);
  EXPECT_NE(read(".lp").find("Need: P1 >= 8"), std::string::npos);
  EXPECT_NE(read(".sol").find("PROBLEM STATUS      : PRIMAL_INFEASIBLE"), std::string::npos);
  EXPECT_TRUE(exists(".inv"));
  // The infeasible subset is made of Need and P1's upper bound, and it is reflected in these
  // flags.
  EXPECT_TRUE(m_restr.Inv[0]);
  EXPECT_TRUE(m_vars[p].InvMax);
  EXPECT_FALSE(m_vars[p].InvMin);
}

TEST_F(MosekTest, LibraryErrorsRaiseEMosek) {
  // Code 0 passes; any other code is expected to throw with its number in the message.
  EXPECT_NO_THROW(solver_mosek::VerificarMosek(0));
  try {
    solver_mosek::VerificarMosek(1012);
    FAIL();
  } catch (const solver_mosek::EMosek& e) {
    EXPECT_STREQ(e.what(), "Erro no MOSEK número 1012");
    EXPECT_EQ(e.Code(), 1012);
  }
  // A line beyond the restriction table cannot be loaded: the error names the code.
  const int p = addVar("P1", 1.0, 0, 5);
  put(p, 7, 1.0);
  m_restr.Add("R", 1.0, sgMaiorIgual);
  try {
    solve();
    FAIL();
  } catch (const solver_mosek::EMosek& e) {
    EXPECT_EQ(e.Code(), MSK_RES_ERR_INDEX);
  }
  // The error is raised before any model file is written.
  EXPECT_FALSE(exists(".lp"));
}

// Only the model and the file prefix are passed; the backend obtains its environment by itself.
TEST_F(MosekTest, BackendMakesItsOwnEnvironment) {
  solver_mosek::MosekBackend backend;
  EXPECT_EQ(backend.filePrefix(), "msk");
  const int p = addVar("P1", 2.0, 1, 5);
  const int need = m_restr.Add("Need", 3.0, sgMaiorIgual);
  put(p, need, 1.0);
  // Three runs in a row must each reach 2 * 3 = 6, with P1 pushed up to Need's 3.
  for (int run = 0; run < 3; ++run) {
    const qv::SolveOutcome out = backend.resolverModelo(m_restr, m_vars, base());
    EXPECT_TRUE(out.optimal);
    EXPECT_EQ(out.status, 0);
    EXPECT_NEAR(out.objective, 6.0, kTol);
    EXPECT_NEAR(out.dualObjective, 6.0, kTol);
  }
}
