#include "engine/msk/BigMTightener.h"
#include "engine/msk/mosek.h"

#include <gtest/gtest.h>

using qv::msk::BigMTightener;
using qv::msk::MskModel;

namespace {

// Columns P1, P2 in [0,100], G in [0,1e8], dG binary, k integer in [0,5];
// rows RG: G - P1 - P2 = 0, RdG: G - 1e8 dG <= 0, Min: P1 - 20 dG >= 0, K: P1 - 1e8 k <= 0.
MskModel groupModel() {
  MskModel m;
  m.numcon = 4;
  m.numvar = 5;
  m.c = {1, 2, 0, 0, 0};
  // column entries: P1 {RG -1, Min 1, K 1}, P2 {RG -1}, G {RG 1, RdG 1}, dG {RdG -1e8, Min -20}, k {K -1e8}
  m.start = {0, 3, 4, 6, 8};
  m.len = {3, 1, 2, 2, 1};
  m.sub = {0, 2, 3, 0, 0, 1, 1, 2, 3};
  m.val = {-1, 1, 1, -1, 1, 1, -1e8, -20, -1e8};
  m.bkc = {MSK_BK_FX, MSK_BK_UP, MSK_BK_LO, MSK_BK_UP};
  m.blc = {0, -MSK_INFINITY, 0, -MSK_INFINITY};
  m.buc = {0, 0, MSK_INFINITY, 0};
  m.bkx = {MSK_BK_RA, MSK_BK_RA, MSK_BK_RA, MSK_BK_RA, MSK_BK_RA};
  m.blx = {0, 0, 0, 0, 0};
  m.bux = {100, 100, 1e8, 1, 5};
  m.conName.resize(4);
  m.varName.resize(5);
  m.isInt = {0, 0, 0, 1, 1};
  return m;
}

} // namespace

TEST(BigMTightenerTest, GroupLinkShrinksToTheImpliedGroupTotal) {
  const MskModel m = groupModel();
  MskModel t = BigMTightener::tighten(m);
  EXPECT_EQ(t.val[6], -200.0) << "G <= 1e8 dG becomes G <= 200 dG: G is at most P1 + P2";
  EXPECT_EQ(t.val[7], -20.0) << "a >= row is a minimum, not a big-M";
  EXPECT_EQ(t.val[8], -1e8) << "k is integer but not binary";
  t.val[6] = m.val[6];
  EXPECT_EQ(t.val, m.val) << "nothing else changes";
}
