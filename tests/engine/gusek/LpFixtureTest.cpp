#include "engine/Solver.h"
#include "engine/gusek/SolverGusek.h"

#include <QTemporaryDir>
#include <glpk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace qv;

namespace {

constexpr double kFeasTol = 1e-7;

struct ProbDeleter {
  void operator()(glp_prob* p) const { glp_delete_prob(p); }
};
using ProbPtr = std::unique_ptr<glp_prob, ProbDeleter>;

std::string FixturePath(const char* name) {
  const char* root = std::getenv("QV_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/engine/gusek/data/" + name;
}

ProbPtr ReadLp(const std::string& path) {
  glp_term_out(GLP_OFF);
  ProbPtr p(glp_create_prob());
  if (glp_read_lp(p.get(), nullptr, path.c_str()) != 0)
    p.reset();
  return p;
}

// Rows of the file become lines 2.. of the model, in file order.
void LoadRows(glp_prob* p, TRestr& restr) {
  for (int i = 1; i <= glp_get_num_rows(p); ++i) {
    const int type = glp_get_row_type(p, i);
    const int dir = type == GLP_LO ? sgMaiorIgual : (type == GLP_UP ? sgMenorIgual : sgIgual);
    const double rhs = type == GLP_UP ? glp_get_row_ub(p, i) : glp_get_row_lb(p, i);
    restr.Add(glp_get_row_name(p, i), rhs, dir);
  }
}

void LoadColumn(glp_prob* p, int col, TVarList& vars) {
  TVar& v = vars[vars.Add(glp_get_col_name(p, col))];
  const int type = glp_get_col_type(p, col);
  v.Faixa = type != GLP_FR;
  v.Min = glp_get_col_lb(p, col);
  v.Max = type == GLP_LO ? 1e30 : glp_get_col_ub(p, col);
  v.VarType = glp_get_col_kind(p, col) == GLP_CV ? vtCont : vtInt; // GLP_IV or GLP_BV
  v.Coef = glp_get_obj_coef(p, col);
  if (v.Coef != 0.0)
    v.AddRestr(1, v.Coef);
  const int n = glp_get_mat_col(p, col, nullptr, nullptr);
  std::vector<int> ind(static_cast<std::size_t>(n) + 1);
  std::vector<double> val(static_cast<std::size_t>(n) + 1);
  glp_get_mat_col(p, col, ind.data(), val.data());
  for (int k = 1; k <= n; ++k)
    v.AddRestr(ind[static_cast<std::size_t>(k)] + 1, val[static_cast<std::size_t>(k)]);
}

struct Fixture {
  const char* file;
  double optimum; // the other back-end finds the same
};

class GusekLpFixtureTest : public ::testing::TestWithParam<Fixture> {
protected:
  QTemporaryDir m_dir;
  TRestr m_restr;
  TVarList m_vars;
};

// Generated blends with optional raw materials and group big-M rows, on which the
// back-end once reported no optimum or a worse one than the proven optimum.
TEST_P(GusekLpFixtureTest, ReportsTheProvenOptimum) {
  const ProbPtr p = ReadLp(FixturePath(GetParam().file));
  ASSERT_TRUE(p) << GetParam().file;
  LoadRows(p.get(), m_restr);
  for (int j = 1; j <= glp_get_num_cols(p.get()); ++j)
    LoadColumn(p.get(), j, m_vars);

  double obj = 0.0;
  int status = -1;
  ASSERT_TRUE(solver_gusek::ResolverModelo(m_restr, m_vars, obj, m_dir.filePath("gsk").toStdString(), status))
      << "status " << status;
  EXPECT_EQ(status, GLP_OPT);
  EXPECT_NEAR(obj, GetParam().optimum, 1e-6);
  // The blend itself keeps every row and takes whole numbers where it must: a material
  // used while its switch is off is no solution.
  // Activities are those of the rows as built (with their 1e8 coefficients).
  std::vector<double> activity(static_cast<std::size_t>(m_restr.Count()), 0.0);
  for (int j = 0; j < m_vars.Count(); ++j) {
    for (int k = 0; k < m_vars[j].RestrNum(); ++k) {
      if (m_vars[j].RestrLin(k) > 1)
        activity[static_cast<std::size_t>(m_vars[j].RestrLin(k) - 2)] +=
            m_vars[j].RestrVal(k) * m_vars[j].Res();
    }
  }
  for (int i = 0; i < m_restr.Count(); ++i) {
    const double res = m_restr.Res[static_cast<std::size_t>(i)];
    EXPECT_NEAR(res, activity[static_cast<std::size_t>(i)], 1e-6 * std::max(1.0, std::fabs(res)))
        << m_restr.Nome[i];
    if (m_restr.Dir[i] != sgMaiorIgual)
      EXPECT_LE(res, m_restr.RHS[i] + kFeasTol) << m_restr.Nome[i];
    if (m_restr.Dir[i] != sgMenorIgual)
      EXPECT_GE(res, m_restr.RHS[i] - kFeasTol) << m_restr.Nome[i];
  }
  for (int j = 0; j < m_vars.Count(); ++j) {
    const TVar& v = m_vars[j];
    if (v.VarType == vtInt)
      EXPECT_NEAR(v.Res(), std::round(v.Res()), kFeasTol) << v.Nome();
    if (v.Faixa) {
      EXPECT_GE(v.Res(), v.Min - kFeasTol) << v.Nome();
      EXPECT_LE(v.Res(), v.Max + kFeasTol) << v.Nome();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Generated, GusekLpFixtureTest,
                         ::testing::Values(Fixture{"optional-materials-657.lp", 87.776648920837},
                                           Fixture{"group-bigm-suboptimal.lp", 54.11127002}));

} // namespace
