#include "engine/gusek/BigMTightener.h"

#include <glpk.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct ProbDeleter {
  void operator()(glp_prob* p) const { glp_delete_prob(p); }
};

double Coef(glp_prob* p, int row, int col) {
  int ind[8];
  double val[8];
  const int n = glp_get_mat_row(p, row, ind, val);
  for (int k = 1; k <= n; ++k) {
    if (ind[k] == col)
      return val[k];
  }
  return 0.0;
}

// Columns P1, P2 in [0, 100] (P2 at most 30 through row 3), G their total, d binary.
// Row 1: G - P1 - P2 = 0; row 2: G - 1e8 d <= 0; row 3: P2 <= 30; row 4: G - 1e8 d >= -5.
std::unique_ptr<glp_prob, ProbDeleter> GroupModel() {
  std::unique_ptr<glp_prob, ProbDeleter> p(glp_create_prob());
  glp_add_cols(p.get(), 4);
  for (int j = 1; j <= 2; ++j)
    glp_set_col_bnds(p.get(), j, GLP_DB, 0.0, 100.0);
  glp_set_col_bnds(p.get(), 3, GLP_DB, 0.0, 1e8);
  glp_set_col_kind(p.get(), 4, GLP_BV);
  glp_add_rows(p.get(), 4);
  glp_set_row_bnds(p.get(), 1, GLP_FX, 0.0, 0.0);
  glp_set_row_bnds(p.get(), 2, GLP_UP, 0.0, 0.0);
  glp_set_row_bnds(p.get(), 3, GLP_UP, 0.0, 30.0);
  glp_set_row_bnds(p.get(), 4, GLP_LO, -5.0, 0.0);
  const int r1[] = {0, 1, 2, 3}, r2[] = {0, 3, 4}, r3[] = {0, 2};
  const double v1[] = {0, -1, -1, 1}, v2[] = {0, 1, -1e8}, v3[] = {0, 1};
  glp_set_mat_row(p.get(), 1, 3, r1, v1);
  glp_set_mat_row(p.get(), 2, 2, r2, v2);
  glp_set_mat_row(p.get(), 3, 1, r3, v3);
  glp_set_mat_row(p.get(), 4, 2, r2, v2);
  return p;
}

TEST(BigMTightenerTest, ShrinksTheGroupCoefficientToTheTotalsMaximumAndRestoresIt) {
  const auto p = GroupModel();
  const solver_gusek::BigMTightener tightener(p.get());
  // G never exceeds 100 + 30: the coefficient keeps every blend, with a little slack.
  EXPECT_NEAR(Coef(p.get(), 2, 4), -130.0, 1e-3);
  EXPECT_LE(Coef(p.get(), 2, 4), -130.0);
  EXPECT_EQ(Coef(p.get(), 2, 3), 1.0);
  EXPECT_EQ(Coef(p.get(), 4, 4), -1e8); // a lower-bounded row is left alone
  tightener.restore();
  EXPECT_EQ(Coef(p.get(), 2, 4), -1e8);
  EXPECT_EQ(Coef(p.get(), 2, 3), 1.0);
}

TEST(BigMTightenerTest, LeavesGeneralIntegersAndUnboundedRowsAlone) {
  const auto p = GroupModel();
  glp_set_col_kind(p.get(), 4, GLP_IV);
  glp_set_col_bnds(p.get(), 4, GLP_DB, 0.0, 2.0); // not a binary
  { const solver_gusek::BigMTightener tightener(p.get()); }
  EXPECT_EQ(Coef(p.get(), 2, 4), -1e8);

  const auto q = GroupModel();
  glp_set_col_bnds(q.get(), 1, GLP_LO, 0.0, 0.0); // the total has no ceiling
  const solver_gusek::BigMTightener tightener(q.get());
  EXPECT_EQ(Coef(q.get(), 2, 4), -1e8);
}

} // namespace
