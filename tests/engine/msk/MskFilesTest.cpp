/*
 * Checks the files written through the msk C interface by reading them back with GLPK. A model
 * file must give GLPK the same optimum as the solve, continuous or integer. An infeasible subset
 * must be irreducible by GLPK's own feasibility checks and be laid out as the report reader
 * expects. The objective label must not clash with a row name. The helpers readLp, glpFeasible and
 * glpOptimum wrap GLPK, and conflictingRequirements supplies the infeasible blend.
 */
#include "MskFixture.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kInf = MSK_INFINITY;

// Lets GlpPtr delete the GLPK problem, including the one discarded when reading fails.
struct GlpDeleter {
  void operator()(glp_prob* p) const { glp_delete_prob(p); }
};
using GlpPtr = std::unique_ptr<glp_prob, GlpDeleter>;

// GLPK reads the file back; null when it cannot.
GlpPtr readLp(const std::string& file) {
  // Keeps GLPK's terminal output out of the test log.
  glp_term_out(GLP_OFF);
  GlpPtr p(glp_create_prob());
  return glp_read_lp(p.get(), nullptr, file.c_str()) == 0 ? std::move(p) : nullptr;
}

// GLPK's verdict on the rows and bounds: true when feasible.
bool glpFeasible(glp_prob* p) {
  glp_smcp parm;
  glp_init_smcp(&parm);
  // With presolve on, GLPK returns an error code for an infeasible problem instead of a status.
  // With it off, the return is 0 (checked) and the status gives the verdict.
  parm.presolve = GLP_OFF;
  // A fresh standard basis for each call, since callers change bounds between calls.
  glp_std_basis(p);
  EXPECT_EQ(glp_simplex(p, &parm), 0);
  // Unbounded still counts as feasible: only the rows and bounds are judged.
  return glp_get_status(p) == GLP_OPT || glp_get_status(p) == GLP_UNBND;
}

double glpOptimum(glp_prob* p) {
  glp_smcp smcp;
  glp_init_smcp(&smcp);
  // glp_intopt without presolve needs an optimal LP basis, so the simplex always runs first.
  EXPECT_EQ(glp_simplex(p, &smcp), 0);
  if (glp_get_num_int(p) == 0)
    return glp_get_obj_val(p);
  glp_iocp iocp;
  glp_init_iocp(&iocp);
  EXPECT_EQ(glp_intopt(p, &iocp), 0);
  return glp_mip_obj_val(p);
}

// Two nutrient requirements no blend meets together: N1 >= 30 and N2 >= 30 while at
// most 50 of both can be delivered. The columns P1 and P10 share a prefix, YP1a
// contains P1.
LayerModel conflictingRequirements() {
  // Summing the two requirement rows gives 0.5 P10 + 0.5 P1 + 0.2 P2 >= 60, while SomaP caps the
  // left side at 50.
  LayerModel m;
  const int soma = m.row("SomaP", MSK_BK_FX, 100, 100);
  const int n1 = m.row("N1Z", MSK_BK_FX, 0, 0), n2 = m.row("N2Z", MSK_BK_FX, 0, 0);
  const int cap = m.row("P10_Max", MSK_BK_UP, -kInf, 90);
  m.col("P10", 0.3, MSK_BK_RA, 0, 100, {{soma, 1}, {n1, 0.1}, {n2, 0.4}, {cap, 1}});
  m.col("P1", 0.2, MSK_BK_RA, 0, 100, {{soma, 1}, {n1, 0.4}, {n2, 0.1}});
  m.col("P2", 0.1, MSK_BK_RA, 0, 100, {{soma, 1}, {n1, 0.1}, {n2, 0.1}});
  m.col("YP1a", 0, MSK_BK_RA, 0, 1, {});
  m.col("N1", 0, MSK_BK_RA, 30, 100, {{n1, -1}});
  m.col("N2", 0, MSK_BK_LO, 30, kInf, {{n2, -1}});
  // Free and Up have no entries and never take part in the conflict; they still appear among the
  // file's columns.
  m.col("Free", 0, MSK_BK_FR, -kInf, kInf, {});
  m.col("Up", 0, MSK_BK_UP, -kInf, 7, {});
  return m;
}

} // namespace

TEST_F(MskTest, ModelFileReadsBackWithTheSameOptimum) {
  LayerModel m;
  const int soma = m.row("SomaP", MSK_BK_FX, 100, 100);
  const int n = m.row("N1Z", MSK_BK_FX, 0, 0);
  const int mn = m.row("P2_Min", MSK_BK_LO, 0, kInf);
  const int mx = m.row("P2_Max", MSK_BK_UP, -kInf, 0);
  m.col("P1", 0.25, MSK_BK_RA, 0, 100, {{soma, 1}, {n, 0.2}});
  m.col("P2", 0.125, MSK_BK_RA, 0, 70, {{soma, 1}, {n, 0.05}, {mn, 1}, {mx, 1}});
  m.col("YP2a", 0, MSK_BK_RA, 0, 1, {{mn, -20}, {mx, -70}}, true);
  m.col("N1", 0, MSK_BK_RA, 12, 40, {{n, -1}});
  // F and U carry explicit zero coefficients, and U and X cover upper-only and fixed bounds, so
  // the written file has to handle each of these cases.
  m.col("F", 0, MSK_BK_FR, -kInf, kInf, {{n, 0}});
  m.col("U", -1, MSK_BK_UP, -kInf, 3, {{soma, 0}});
  m.col("X", 0, MSK_BK_FX, 2, 2, {});
  for (const bool integer : {false, true}) {
    // cols[2] is YP2a: the first pass is a pure LP, the second makes it the model's only integer.
    m.cols[2].integer = integer;
    const TaskPtr task = load(m);
    const std::string lp = path("m.lp");
    ASSERT_EQ(MSK_writedata(task.get(), lp.c_str()), MSK_RES_OK);
    ASSERT_EQ(MSK_optimize(task.get()), MSK_RES_OK);
    const int kind = integer ? MSK_SOL_ITG : MSK_SOL_BAS;
    double pobj = 0;
    ASSERT_EQ(solsta(task.get(), kind, nullptr, &pobj),
              integer ? MSK_SOL_STA_INTEGER_OPTIMAL : MSK_SOL_STA_OPTIMAL);
    const GlpPtr p = readLp(lp);
    ASSERT_TRUE(p) << readFile(lp);
    EXPECT_EQ(glp_get_num_int(p.get()), integer ? 1 : 0);
    // Any term or bound lost or altered in writing would show up as a different optimum in GLPK.
    EXPECT_NEAR(glpOptimum(p.get()), pobj, 1e-9) << readFile(lp);
  }
}

// The infeasible subset is irreducible by GLPK's own verdicts on the written file: the
// file is infeasible, and dropping any one of its rows or finite bounds makes it feasible.
TEST_F(MskTest, InfeasibleSubsetIsIrreducibleAndWrittenForTheReportReader) {
  const TaskPtr task = load(conflictingRequirements());
  ASSERT_EQ(MSK_optimize(task.get()), MSK_RES_OK);
  // An infeasible LP has no optimal basic solution; its status reads UNKNOWN.
  ASSERT_EQ(solsta(task.get(), MSK_SOL_BAS), MSK_SOL_STA_UNKNOWN);
  MSKtask_t inf = nullptr;
  ASSERT_EQ(MSK_getinfeasiblesubproblem(task.get(), MSK_SOL_BAS, &inf), MSK_RES_OK);
  const TaskPtr infTask(inf);
  const std::string file = path("m.inv");
  ASSERT_EQ(MSK_writedata(inf, file.c_str()), MSK_RES_OK);
  const std::string text = readFile(file);

  const GlpPtr p = readLp(file);
  ASSERT_TRUE(p) << text;
  ASSERT_FALSE(glpFeasible(p.get())) << text;
  std::vector<std::string> rows;
  // Each row is freed in turn, then restored; the rest must then be feasible, proving the row
  // necessary.
  for (int i = 1; i <= glp_get_num_rows(p.get()); ++i) {
    rows.push_back(glp_get_row_name(p.get(), i));
    const int type = glp_get_row_type(p.get(), i);
    const double lb = glp_get_row_lb(p.get(), i), ub = glp_get_row_ub(p.get(), i);
    glp_set_row_bnds(p.get(), i, GLP_FR, 0, 0);
    EXPECT_TRUE(glpFeasible(p.get())) << "row " << rows.back() << " is not necessary";
    glp_set_row_bnds(p.get(), i, type, lb, ub);
  }
  std::map<std::string, std::string> bounds; // column -> "L", "U" or "LU"
  for (int j = 1; j <= glp_get_num_cols(p.get()); ++j) {
    const std::string name = glp_get_col_name(p.get(), j);
    const int type = glp_get_col_type(p.get(), j);
    const double lb = glp_get_col_lb(p.get(), j), ub = glp_get_col_ub(p.get(), j);
    const bool hasLo = type == GLP_LO || type == GLP_DB || type == GLP_FX;
    const bool hasUp = type == GLP_UP || type == GLP_DB || type == GLP_FX;
    // Only one side is dropped at a time: the other side, if any, is kept in the new type.
    if (hasLo) {
      glp_set_col_bnds(p.get(), j, hasUp ? GLP_UP : GLP_FR, lb, ub);
      EXPECT_TRUE(glpFeasible(p.get())) << "lower bound of " << name << " is not necessary";
      bounds[name] += "L";
    }
    if (hasUp) {
      glp_set_col_bnds(p.get(), j, hasLo ? GLP_LO : GLP_FR, lb, ub);
      EXPECT_TRUE(glpFeasible(p.get())) << "upper bound of " << name << " is not necessary";
      bounds[name] += "U";
    }
    glp_set_col_bnds(p.get(), j, type, lb, ub);
  }
  std::sort(rows.begin(), rows.end());
  // P2's lower bound is needed: with SomaP, the sum reads 50 - 0.3 P2 >= 60, which only P2 <=
  // -33.3 could meet.
  EXPECT_EQ(rows, (std::vector<std::string>{"N1Z", "N2Z", "SomaP"})) << text;
  EXPECT_EQ(bounds, (std::map<std::string, std::string>{{"N1", "L"}, {"N2", "L"}, {"P2", "L"}})) << text;
  // Columns outside the subset are listed too, without their bounds.
  EXPECT_EQ(glp_get_num_cols(p.get()), 8) << "every column is listed";

  // Shortest names first, "<=" only beside the bounds of the subset.
  const std::string b = text.substr(text.find("Bounds"));
  // P1 is expected ahead of P10, although P10 is column 0 of the model.
  EXPECT_LT(b.find(" P1 "), b.find(" P10 "));
  EXPECT_NE(b.find(" P10 free"), std::string::npos);
  // N1's upper bound of 100 is not part of the subset, so only its lower side is written.
  EXPECT_NE(b.find(" 30 <= N1\n"), std::string::npos);
  EXPECT_NE(b.find(" 0 <= P2\n"), std::string::npos);
  // P10_Max does not take part in the conflict, so it is left out of the report.
  EXPECT_EQ(text.find("P10_Max:"), std::string::npos);
}

// A row called like the objective would be flagged by a report reader looking for
// " NAME:": the objective then takes another label.
TEST_F(MskTest, ObjectiveLabelNeverNamesARow) {
  LayerModel m;
  const int r = m.row("OBJ", MSK_BK_LO, 1, kInf);
  m.col("x", 1, MSK_BK_LO, 0, kInf, {{r, 1}});
  const TaskPtr task = load(m);
  const std::string file = path("m.lp");
  ASSERT_EQ(MSK_writedata(task.get(), file.c_str()), MSK_RES_OK);
  const std::string text = readFile(file);
  // The objective is labelled obj_ so that no line carries " obj:", while row OBJ keeps its own
  // name.
  EXPECT_NE(text.find(" obj_: x\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(" obj:"), std::string::npos) << text;
  EXPECT_NE(text.find(" OBJ: x >= 1\n"), std::string::npos) << text;
}
