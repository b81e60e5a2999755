/*
 * Exercises the msk C interface directly on small LayerModel models. It covers optimal values,
 * activities and bound duals; entry and exit costs confirmed by re-solving; statuses of models
 * with no optimum; integer solutions and the duals reported with them; big-M group models;
 * logging; and the error codes of bad calls. Each test loads a model into a task, optimises it,
 * and reads the outcome through solsta, slice and MSK_getsolutioninf.
 */
#include "MskFixture.h"

#include <cmath>

namespace {

constexpr double kInf = MSK_INFINITY;

// min 2x + 3y + 5z  s.t.  R: x + y + z >= 4,  x in [0,3], y, z in [0,10].
// Optimum x = 3 (at its upper bound, reduced cost -1), y = 1 (basic), z = 0 (reduced cost 2).
LayerModel threeColumns(double costX = 2, double costZ = 5) {
  LayerModel m;
  const int r = m.row("R", MSK_BK_LO, 4, kInf);
  m.col("x", costX, MSK_BK_RA, 0, 3, {{r, 1}});
  m.col("y", 3, MSK_BK_RA, 0, 10, {{r, 1}});
  m.col("z", costZ, MSK_BK_RA, 0, 10, {{r, 1}});
  return m;
}

} // namespace

TEST_F(MskTest, LinearOptimumHasValuesActivitiesAndBoundDuals) {
  const TaskPtr task = load(threeColumns());
  ASSERT_EQ(MSK_optimize(task.get()), MSK_RES_OK);
  int prosta = -1;
  double pobj = 0, dobj = 0;
  ASSERT_EQ(solsta(task.get(), MSK_SOL_BAS, &prosta, &pobj), MSK_SOL_STA_OPTIMAL);
  EXPECT_EQ(prosta, MSK_PRO_STA_PRIM_AND_DUAL_FEAS);
  // 2 * 3 + 3 * 1 = 9, with y basic.
  EXPECT_NEAR(pobj, 9.0, 1e-9);
  // Fetched again because solsta drops the dual objective.
  ASSERT_EQ(MSK_getsolutioninf(task.get(), MSK_SOL_BAS, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, &dobj, nullptr, nullptr, nullptr),
            MSK_RES_OK);
  EXPECT_NEAR(dobj, 9.0, 1e-9);
  const auto xx = slice(task.get(), MSK_SOL_BAS, MSK_SOL_ITEM_XX, 3);
  const auto xc = slice(task.get(), MSK_SOL_BAS, MSK_SOL_ITEM_XC, 1);
  const auto slx = slice(task.get(), MSK_SOL_BAS, MSK_SOL_ITEM_SLX, 3);
  const auto sux = slice(task.get(), MSK_SOL_BAS, MSK_SOL_ITEM_SUX, 3);
  const auto y = slice(task.get(), MSK_SOL_BAS, MSK_SOL_ITEM_Y, 1);
  // Bound duals are reduced-cost magnitudes: z has 5 - 3 = 2 on its lower bound, and x has 3 - 2 =
  // 1 on its upper bound. The row dual is y's cost of 3.
  const double expX[] = {3, 1, 0}, expSlx[] = {0, 0, 2}, expSux[] = {1, 0, 0};
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(xx[j], expX[j], 1e-9) << j;
    EXPECT_NEAR(slx[j], expSlx[j], 1e-9) << j;
    EXPECT_NEAR(sux[j], expSux[j], 1e-9) << j;
  }
  EXPECT_NEAR(xc[0], 4.0, 1e-9);
  EXPECT_NEAR(y[0], 3.0, 1e-9);
}

// Coef - slx is the cost at which an unused column starts to enter; Coef + sux the cost at
// which a column at its upper bound starts to leave it. Checked by re-solving either side.
TEST_F(MskTest, BoundDualsGiveEntryAndExitCosts) {
  const TaskPtr task = load(threeColumns());
  ASSERT_EQ(MSK_optimize(task.get()), MSK_RES_OK);
  // 5 - 2 = 3 and 2 + 1 = 3: both equal y's cost, the alternative that z would replace and that x
  // would give way to.
  const double allowDecZ = 5 - slice(task.get(), MSK_SOL_BAS, MSK_SOL_ITEM_SLX, 3)[2];
  const double allowIncX = 2 + slice(task.get(), MSK_SOL_BAS, MSK_SOL_ITEM_SUX, 3)[0];
  struct Case {
    double costX, costZ;
    int col;
    bool moved;
  };
  // A cost 0.01 on either side of each threshold. z enters only below 3, and x leaves its bound
  // only above 3.
  const Case cases[] = {{2, allowDecZ - 0.01, 2, true},
                        {2, allowDecZ + 0.01, 2, false},
                        {allowIncX - 0.01, 5, 0, false},
                        {allowIncX + 0.01, 5, 0, true}};
  for (const Case& c : cases) {
    const TaskPtr t = load(threeColumns(c.costX, c.costZ));
    ASSERT_EQ(MSK_optimize(t.get()), MSK_RES_OK);
    ASSERT_EQ(solsta(t.get(), MSK_SOL_BAS), MSK_SOL_STA_OPTIMAL);
    const double v = slice(t.get(), MSK_SOL_BAS, MSK_SOL_ITEM_XX, 3)[c.col];
    // The values at the original optimum: z unused and x at its upper bound.
    const double before = c.col == 2 ? 0.0 : 3.0;
    EXPECT_EQ(std::fabs(v - before) > 1e-9, c.moved) << c.costX << " " << c.costZ;
  }
}

TEST_F(MskTest, VerdictsWithoutOptimumStillReturnOk) {
  struct Case {
    const char* what;
    LayerModel model;
    int prosta;
  };
  LayerModel infeasible;
  const int r = infeasible.row("R", MSK_BK_LO, 5, kInf);
  // a + b is at most 2, below the 5 required.
  infeasible.col("a", 1, MSK_BK_RA, 0, 1, {{r, 1}});
  infeasible.col("b", 1, MSK_BK_RA, 0, 1, {{r, 1}});
  LayerModel unbounded;
  const int u = unbounded.row("R", MSK_BK_UP, -kInf, 5);
  // The row only asks a >= -5, so minimising -a is unbounded.
  unbounded.col("a", -1, MSK_BK_FR, -kInf, kInf, {{u, -1}});
  LayerModel intInfeasible;
  const int q = intInfeasible.row("R", MSK_BK_FX, 1, 1);
  // 2k = 1 has no integer solution, though k = 0.5 meets the relaxation.
  intInfeasible.col("k", 0, MSK_BK_RA, 0, 5, {{q, 2}}, true);
  const Case cases[] = {{"infeasible LP", infeasible, MSK_PRO_STA_PRIM_INFEAS},
                        {"unbounded LP", unbounded, MSK_PRO_STA_DUAL_INFEAS},
                        {"integer infeasible", intInfeasible, MSK_PRO_STA_PRIM_INFEAS}};
  for (const Case& c : cases) {
    const TaskPtr task = load(c.model);
    // Only the integer case has an integer first column, and only it is read as an integer
    // solution.
    const bool mip = c.model.cols[0].integer;
    const int kind = mip ? MSK_SOL_ITG : MSK_SOL_BAS;
    ASSERT_EQ(MSK_optimize(task.get()), MSK_RES_OK) << c.what;
    int prosta = -1;
    EXPECT_EQ(solsta(task.get(), kind, &prosta), MSK_SOL_STA_UNKNOWN) << c.what;
    EXPECT_EQ(prosta, c.prosta) << c.what;
    const std::string sol = path("s.sol");
    EXPECT_EQ(MSK_writesolution(task.get(), kind, sol.c_str()), MSK_RES_OK) << c.what;
    // The written solution file reports the same UNKNOWN status.
    EXPECT_NE(readFile(sol).find("SOLUTION STATUS     : UNKNOWN"), std::string::npos) << c.what;
  }
}

// min -3k + w  s.t.  2k - w <= 3, k integer in [0,5], w in [0,10]: optimum k = 5, w = 7.
// The bound duals are those of the LP with k fixed at 5: row dual -1, k's reduced cost -1.
TEST_F(MskTest, IntegerOptimumReportsTheFixedLinearProgram) {
  LayerModel m;
  const int r = m.row("R", MSK_BK_UP, -kInf, 3);
  m.col("k", -3, MSK_BK_RA, 0, 5, {{r, 2}}, true);
  // w >= 2k - 3, so the objective is -3k + 2k - 3 = -k - 3, lowest at k = 5, giving -8 with w = 7.
  m.col("w", 1, MSK_BK_RA, 0, 10, {{r, -1}});
  const TaskPtr task = load(m);
  ASSERT_EQ(MSK_optimize(task.get()), MSK_RES_OK);
  double pobj = 0, maxinti = -1;
  ASSERT_EQ(solsta(task.get(), MSK_SOL_ITG, nullptr, &pobj), MSK_SOL_STA_INTEGER_OPTIMAL);
  ASSERT_EQ(MSK_getsolutioninf(task.get(), MSK_SOL_ITG, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &maxinti, nullptr, nullptr, nullptr, nullptr),
            MSK_RES_OK);
  EXPECT_NEAR(pobj, -8.0, 1e-9);
  // Zero here means no integrality violation.
  EXPECT_EQ(maxinti, 0.0);
  const auto xx = slice(task.get(), MSK_SOL_ITG, MSK_SOL_ITEM_XX, 2);
  EXPECT_EQ(xx[0], 5.0);
  EXPECT_NEAR(xx[1], 7.0, 1e-9);
  // With k fixed, k's reduced cost is -3 - (-1 * 2) = -1, shown as 1 on its upper bound.
  EXPECT_NEAR(slice(task.get(), MSK_SOL_ITG, MSK_SOL_ITEM_SUX, 2)[0], 1.0, 1e-9);
  EXPECT_NEAR(slice(task.get(), MSK_SOL_ITG, MSK_SOL_ITEM_SLX, 2)[0], 0.0, 1e-9);
  EXPECT_NEAR(slice(task.get(), MSK_SOL_ITG, MSK_SOL_ITEM_Y, 1)[0], -1.0, 1e-9);
  std::vector<double> none(2);
  // An integer model has only the integer solution; asking for the basic one is an error.
  EXPECT_EQ(MSK_getsolutionslice(task.get(), MSK_SOL_BAS, MSK_SOL_ITEM_XX, 0, 2, none.data()),
            MSK_RES_ERR_NO_SOLUTION);
}

// Two cheap raw materials in incompatible groups behind big-M rows: the optimum uses one
// group only, and every row holds exactly.
TEST_F(MskTest, CheapIncompatibleGroupsAreNeverBothUsed) {
  LayerModel m;
  const int soma = m.row("SomaP", MSK_BK_FX, 100, 100);
  const int rg1 = m.row("RG1", MSK_BK_FX, 0, 0), rg2 = m.row("RG2", MSK_BK_FX, 0, 0);
  const int rd1 = m.row("RdG1", MSK_BK_UP, -kInf, 0), rd2 = m.row("RdG2", MSK_BK_UP, -kInf, 0);
  const int rig = m.row("RIG1x2", MSK_BK_UP, -kInf, 1);
  m.col("P1", 0.10, MSK_BK_RA, 0, 60, {{soma, 1}, {rg1, -1}});
  m.col("P2", 0.11, MSK_BK_RA, 0, 60, {{soma, 1}, {rg2, -1}});
  m.col("P3", 1.00, MSK_BK_RA, 0, 100, {{soma, 1}});
  m.col("G1", 0, MSK_BK_RA, 0, 1e8, {{rg1, 1}, {rd1, 1}});
  m.col("dG1", 0, MSK_BK_RA, 0, 1, {{rd1, -1e8}, {rig, 1}}, true);
  m.col("G2", 0, MSK_BK_RA, 0, 1e8, {{rg2, 1}, {rd2, 1}});
  m.col("dG2", 0, MSK_BK_RA, 0, 1, {{rd2, -1e8}, {rig, 1}}, true);
  const TaskPtr task = load(m);
  ASSERT_EQ(MSK_optimize(task.get()), MSK_RES_OK);
  double pobj = 0, maxpcni = -1, maxpeqi = -1;
  ASSERT_EQ(solsta(task.get(), MSK_SOL_ITG, nullptr, &pobj), MSK_SOL_STA_INTEGER_OPTIMAL);
  ASSERT_EQ(MSK_getsolutioninf(task.get(), MSK_SOL_ITG, nullptr, nullptr, nullptr, nullptr, &maxpcni,
                               &maxpeqi, nullptr, nullptr, nullptr, nullptr, nullptr),
            MSK_RES_OK);
  EXPECT_NEAR(pobj, 0.10 * 60 + 40, 1e-7);
  const auto xx = slice(task.get(), MSK_SOL_ITG, MSK_SOL_ITEM_XX, 7);
  EXPECT_NEAR(xx[0], 60, 1e-9);
  EXPECT_LE(std::fabs(xx[1]), 1e-9);
  // Both maxima fetched from MSK_getsolutioninf must be negligible, meaning every row holds.
  EXPECT_LE(maxpcni, 1e-9);
  EXPECT_LE(maxpeqi, 1e-9);
}

// The cheapest blend uses group 3 for 0.04 % only, which rules out group 1. With the
// raw 1e8 linking rows its binary sits at 4e-10 in the relaxation, inside the integrality
// tolerance; the search must still find 20.032 (P2 and a trace of P3), not 68 (P1 and P4).
TEST_F(MskTest, GroupUsedByATinyShareKeepsItsBinary) {
  LayerModel m;
  const int soma = m.row("SomaP", MSK_BK_FX, 100, 100);
  const int n1 = m.row("N1Z", MSK_BK_FX, 0, 0);
  int rg[3], rd[3];
  for (int g = 0; g < 3; ++g) {
    rg[g] = m.row("RG" + std::to_string(g + 1), MSK_BK_FX, 0, 0);
    rd[g] = m.row("RdG" + std::to_string(g + 1), MSK_BK_UP, -kInf, 0);
  }
  const int rig = m.row("RIG1x3", MSK_BK_UP, -kInf, 1);
  const struct {
    double cost, content;
    int group;
  } mats[] = {{0.1, 0.0, 0}, {0.2, 0.0, 1}, {1.0, 0.5, 2}, {3.0, 0.001, 1}};
  for (int k = 0; k < 4; ++k)
    m.col("P" + std::to_string(k + 1), mats[k].cost, MSK_BK_RA, 0, 100,
          {{soma, 1}, {n1, mats[k].content}, {rg[mats[k].group], -1}});
  m.col("N1", 0, MSK_BK_RA, 0.02, 1e9, {{n1, -1}});
  for (int g = 0; g < 3; ++g) {
    m.col("G" + std::to_string(g + 1), 0, MSK_BK_RA, 0, 1e8, {{rg[g], 1}, {rd[g], 1}});
    std::vector<std::pair<int, double>> d{{rd[g], -1e8}};
    // Only the first and third groups exclude each other.
    if (g != 1)
      d.push_back({rig, 1});
    m.col("dG" + std::to_string(g + 1), 0, MSK_BK_RA, 0, 1, d, true);
  }
  const TaskPtr task = load(m);
  ASSERT_EQ(MSK_optimize(task.get()), MSK_RES_OK);
  double pobj = 0;
  ASSERT_EQ(solsta(task.get(), MSK_SOL_ITG, nullptr, &pobj), MSK_SOL_STA_INTEGER_OPTIMAL);
  // P3 = 0.02 / 0.5 = 0.04 costs 0.04, and P2 fills the other 99.96 at 0.2, giving 19.992. Without
  // P3, P4 needs 20 (60) and P1 the other 80 (8), giving 68.
  EXPECT_NEAR(pobj, 20.032, 1e-9);
  const auto xx = slice(task.get(), MSK_SOL_ITG, MSK_SOL_ITEM_XX, 11);
  EXPECT_NEAR(xx[2], 0.04, 1e-9);
  EXPECT_EQ(xx[10], 1.0); // dG3
  EXPECT_EQ(xx[6], 0.0);  // dG1
}

TEST_F(MskTest, EchoTextsAndSolverChatterGoToTheLog) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(MSK_echoenv(m_env.get(), MSK_STREAM_MSG, "Preparando tarefa\r"), MSK_RES_OK);
  LayerModel m = threeColumns();
  // An integer column makes both runs go through the integer search.
  m.cols[0].integer = true;
  for (const int level : {0, 1}) {
    const TaskPtr task = load(m);
    ASSERT_EQ(MSK_echotask(task.get(), MSK_STREAM_MSG, "Iniciar\r"), MSK_RES_OK);
    ASSERT_EQ(MSK_putintparam(task.get(), MSK_IPAR_LOG, level), MSK_RES_OK);
    ASSERT_EQ(MSK_optimize(task.get()), MSK_RES_OK);
  }
  // The environment is released before the log is read.
  m_env.reset();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  const std::string log = readFile(path("echo.log"));
  // The carriage return of each echo text is expected as a newline in the log.
  EXPECT_NE(log.find("Preparando tarefa\n"), std::string::npos);
  EXPECT_NE(log.find("Iniciar\n"), std::string::npos);
  EXPECT_NE(log.find("Clp0000I Optimal"), std::string::npos) << "level 1 writes the solver to the log:\n"
                                                             << log;
}

TEST_F(MskTest, BadCallsReturnErrorCodes) {
  const TaskPtr task = load(threeColumns());
  MSKtask_t t = task.get();
  double buf[4] = {};
  MSKtask_t none = nullptr;
  MSKenv_t raw = nullptr;
  // Made but never initialised, for the maketask case below.
  ASSERT_EQ(MSK_makeenv(&raw, nullptr, nullptr, ""), MSK_RES_OK);
  const EnvPtr uninit(raw);
  const int bad[] = {7};
  // NaN, 1e25 and HUGE_VAL must each be rejected at input.
  const double zero[] = {0}, one[] = {1}, nan[] = {std::nan("")}, huge[] = {1e25}, inf[] = {HUGE_VAL};
  const int ptr0[] = {0}, ptre1[] = {1};
  struct Case {
    const char* what;
    int got, expected;
  };
  // The calls run as the array is built, in this order, all before the task is optimised.
  const Case cases[] = {
      {"slice before optimize", MSK_getsolutionslice(t, MSK_SOL_BAS, MSK_SOL_ITEM_XX, 0, 3, buf),
       MSK_RES_ERR_NO_SOLUTION},
      {"name index", MSK_putname(t, MSK_PI_VAR, 3, "w"), MSK_RES_ERR_INDEX},
      {"name item", MSK_putname(t, 9, 0, "w"), MSK_RES_ERR_ARGUMENT},
      {"var type index", MSK_putvartype(t, -1, MSK_VAR_TYPE_INT), MSK_RES_ERR_INDEX},
      {"unknown parameter", MSK_putintparam(t, 99, 0), MSK_RES_ERR_PARAM},
      {"bound key",
       MSK_inputdata(t, 0, 1, 0, 1, one, 0, ptr0, ptr0, ptr0, zero, nullptr, nullptr, nullptr, bad, zero,
                     one),
       MSK_RES_ERR_BOUND_KEY},
      {"row index",
       MSK_inputdata(t, 0, 1, 0, 1, one, 0, ptr0, ptre1, bad, zero, nullptr, nullptr, nullptr, ptr0, zero,
                     one),
       MSK_RES_ERR_INDEX},
      // Values the simplex code would assert on never reach it.
      {"objective NaN",
       MSK_inputdata(t, 0, 1, 0, 1, nan, 0, ptr0, ptr0, ptr0, zero, nullptr, nullptr, nullptr, ptr0, zero, one),
       MSK_RES_ERR_HUGE_VALUE},
      {"objective huge",
       MSK_inputdata(t, 0, 1, 0, 1, huge, 0, ptr0, ptr0, ptr0, zero, nullptr, nullptr, nullptr, ptr0, zero, one),
       MSK_RES_ERR_HUGE_VALUE},
      {"objective infinite",
       MSK_inputdata(t, 0, 1, 0, 1, inf, 0, ptr0, ptr0, ptr0, zero, nullptr, nullptr, nullptr, ptr0, zero, one),
       MSK_RES_ERR_HUGE_VALUE},
      {"matrix value huge",
       MSK_inputdata(t, 1, 1, 1, 1, one, 0, ptr0, ptre1, ptr0, huge, ptr0, zero, one, ptr0, zero, one),
       MSK_RES_ERR_HUGE_VALUE},
      {"bound NaN",
       MSK_inputdata(t, 0, 1, 0, 1, one, 0, ptr0, ptr0, ptr0, zero, nullptr, nullptr, nullptr, ptr0, nan, one),
       MSK_RES_ERR_BOUND_KEY},
      {"task of uninitialised env", MSK_maketask(uninit.get(), 1, 1, &none), MSK_RES_ERR_ENV_NOT_INITIALISED},
      {"write to missing folder", MSK_writedata(t, path("no/such/dir/m.lp").c_str()), MSK_RES_ERR_FILE_OPEN},
      {"feasible has no infeasible subset", MSK_getinfeasiblesubproblem(t, MSK_SOL_BAS, &none),
       MSK_RES_ERR_NOT_INFEASIBLE},
      {"delete null task", MSK_deletetask(&none), MSK_RES_ERR_NULL_TASK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.expected) << c.what;
  ASSERT_EQ(MSK_optimize(t), MSK_RES_OK);
  // Asking for 4 values from a 3-column task is an index error.
  EXPECT_EQ(MSK_getsolutionslice(t, MSK_SOL_BAS, MSK_SOL_ITEM_XX, 0, 4, buf), MSK_RES_ERR_INDEX);
  // 42 names no solution item.
  EXPECT_EQ(MSK_getsolutionslice(t, MSK_SOL_BAS, 42, 0, 1, buf), MSK_RES_ERR_SOL_ITEM);
}
