#include "engine/Solver.h"

#include <gtest/gtest.h>

#include <string>

using namespace qv;

TEST(TRestrTest, UnnamedRowsAreNumberedAndLinesStartAtTwo) {
  TRestr restr;
  EXPECT_EQ(restr.Add(0.0, sgIgual), 2);
  EXPECT_EQ(restr.Nome[0], "R1");
  // An empty name counts as no name.
  EXPECT_EQ(restr.Add("", 5.0, sgMenorIgual), 3);
  EXPECT_EQ(restr.Nome[1], "R2");
  EXPECT_EQ(restr.Add("SomaP", 100.0, sgIgual), 4);
  EXPECT_EQ(restr.Add(1.0, sgMaiorIgual), 5);
  EXPECT_EQ(restr.Nome[3], "R4"); // numbered by the new Count, named rows included
  ASSERT_EQ(restr.Count(), 4);
  EXPECT_EQ(restr.RHS[2], 100.0);
  EXPECT_EQ(restr.Dir[1], sgMenorIgual);
  EXPECT_EQ(restr.Res[2], 0.0);
  EXPECT_FALSE(restr.Inv[2]);
}

TEST(TRestrTest, LookupsAreExactAndCaseSensitive) {
  TRestr restr;
  restr.Add("SomaP", 100.0, sgIgual);
  restr.Add("N3Z", 0.0, sgIgual);
  restr.Add("N3Z", 0.0, sgIgual); // builders never repeat a name; the first one wins
  EXPECT_EQ(restr.LinhaDe("SomaP"), 2);
  // The second "N3Z" is at index 2 and is never returned by a lookup.
  EXPECT_EQ(restr.LinhaDe("N3Z"), 3);
  EXPECT_EQ(restr.IndexOf("N3Z"), 1);
  EXPECT_EQ(restr.LinhaDe("somap"), -1);
  EXPECT_EQ(restr.IndexOf("somap"), -1);
  EXPECT_EQ(restr.LinhaDe("X"), -1);
  // An empty name matches nothing, not even the automatic names.
  EXPECT_EQ(restr.LinhaDe(""), -1);
}

TEST(TRestrTest, ClearEmptiesEveryArrayAndRestartsNumbering) {
  TRestr restr;
  restr.Add(1.0, sgIgual);
  restr.Add(2.0, sgIgual);
  restr.Clear();
  EXPECT_EQ(restr.Count(), 0);
  EXPECT_TRUE(restr.Nome.empty() && restr.RHS.empty() && restr.Dir.empty() && restr.Slack.empty() &&
              restr.Dual.empty() && restr.Res.empty() && restr.Inv.empty());
  EXPECT_EQ(restr.Add(3.0, sgIgual), 2);
  EXPECT_EQ(restr.Nome[0], "R1");
}

TEST(TRestrTest, CalcResBySlackFollowsTheDirection) {
  TRestr restr;
  restr.Add(10.0, sgMenorIgual);
  restr.Add(10.0, sgMaiorIgual);
  restr.Add(10.0, sgIgual);
  restr.Slack = {2.0, 2.0, 2.0};
  // For <= rows Res = RHS - Slack, so 10 - 2 = 8; for >= rows Res = RHS + Slack = 12. Equality
  // rows are treated like <=, giving 8.
  restr.CalcResBySlack();
  EXPECT_EQ(restr.Res, (std::vector<double>{8.0, 12.0, 8.0}));
}

TEST(SinalStrTest, TextOfEveryDirection) {
  const std::pair<int, std::string> cases[] = {
      {sgMaiorIgual, ">="}, {sgIgual, "="}, {sgMenorIgual, "<="}, {2, "?"}, {-2, "?"}};
  for (const auto& [sinal, text] : cases)
    EXPECT_EQ(SinalStr(sinal), text) << sinal;
}

TEST(TVarTest, NewVariableIsEmptyContinuousAndUnbounded) {
  const TVar v("P12", 3, 77);
  EXPECT_EQ(v.Nome(), "P12");
  EXPECT_EQ(v.Tipo(), 3);
  EXPECT_EQ(v.Id(), 77);
  EXPECT_EQ(v.RestrNum(), 0);
  EXPECT_FALSE(v.Faixa || v.InvMin || v.InvMax);
  EXPECT_EQ(v.VarType, vtCont);
  EXPECT_EQ(v.Res() + v.Coef + v.AllowInc + v.AllowDec + v.Min + v.Max, 0.0);
  EXPECT_EQ(static_cast<int>(vtCont), 0);
  EXPECT_EQ(static_cast<int>(vtInt), 1);
  // TVarType is stored in one byte.
  EXPECT_EQ(sizeof(TVarType), 1u);
}

TEST(TVarTest, Nome8chPadsShortNamesAndNeverCuts) {
  const std::pair<std::string, std::string> cases[] = {{"P12", "P12     "},
                                                       {"", "        "},
                                                       {"YP1234a", "YP1234a "},
                                                       {"ABCDEFGH", "ABCDEFGH"},
                                                       {"RIG1x2345", "RIG1x2345"}};
  for (const auto& [name, padded] : cases) {
    // Names shorter than 8 are padded with spaces; names of 8 or more are returned whole.
    // GetNome8ch gives the same text.
    EXPECT_EQ(TVar(name).Nome8ch(), padded) << name;
    EXPECT_EQ(TVar(name).GetNome8ch(), padded) << name;
  }
}

TEST(TVarTest, ColumnKeepsEntriesInOrderIncludingRepeatedLines) {
  TVar v("P1");
  v.AddRestr(1, 0.5);
  v.AddRestr(4, 2.0);
  v.AddRestr(4, 3.0);
  ASSERT_EQ(v.RestrNum(), 3);
  EXPECT_EQ(v.GetRestrLin(2), 4);
  EXPECT_EQ(v.RestrVal(1), 2.0);
  EXPECT_EQ(v.GetRestrVal(2), 3.0);
  EXPECT_EQ(v.IndexOf(4), 1);
  EXPECT_EQ(v.IndexOf(1), 0);
  EXPECT_EQ(v.IndexOf(2), -1);
}

TEST(TVarTest, SensitivityFlags) {
  TVar v("P1");
  v.AllowInc = 3.0;
  EXPECT_FALSE(v.TemMarginal()); // unused: no exclusion cost whatever AllowInc holds
  v.SetRes(10.0);
  // TemMarginal needs both a nonzero result and a nonzero AllowInc.
  EXPECT_TRUE(v.TemMarginal());
  v.AllowInc = 0.0;
  EXPECT_FALSE(v.TemMarginal());
  EXPECT_FALSE(v.TemSombra());
  v.AllowDec = 1e-9;
  // TemSombra holds only for a positive AllowDec: 1e-9 counts, 0 and -2 do not.
  EXPECT_TRUE(v.TemSombra());
  v.AllowDec = -2.0;
  EXPECT_FALSE(v.TemSombra());
}

TEST(TVarListTest, AddReturnsColumnAndLookupsAreCaseSensitive) {
  TVarList vars;
  EXPECT_EQ(vars.Add("P1"), 0);
  // The third argument becomes the Id checked below.
  EXPECT_EQ(vars.Add("P10", 0, 10), 1);
  EXPECT_EQ(vars.Add("YP1a"), 2);
  EXPECT_EQ(vars.Count(), 3);
  EXPECT_EQ(vars.IndexOf("P10"), 1);
  EXPECT_EQ(vars.IndexOf("p10"), -1);
  EXPECT_EQ(vars.IndexOf("P"), -1);
  ASSERT_NE(vars.FindVar("YP1a"), nullptr);
  EXPECT_EQ(vars.FindVar("YP1a")->Nome(), "YP1a");
  EXPECT_EQ(vars.FindVar("yp1a"), nullptr);
  EXPECT_EQ(vars[1].Id(), 10);
  // Items returns the same object that FindVar points to.
  EXPECT_EQ(&vars.Items(2), vars.FindVar("YP1a"));
}

TEST(TVarListTest, ItemsKeepTheirAddressWhileTheListGrows) {
  TVarList vars;
  vars.Add("P1");
  TVar& first = vars[0];
  for (int i = 0; i < 1000; ++i)
    vars.Add("X" + std::to_string(i));
  // The reference taken before 1000 more Adds must still reach the same item, so growth may never
  // move existing items.
  first.Coef = 4.0;
  EXPECT_EQ(vars[0].Coef, 4.0);
}

TEST(TVarListTest, SetItemReplacesTheVariable) {
  TVarList vars;
  vars.Add("P1");
  TVar replacement("P2");
  replacement.Coef = 7.0;
  vars.SetItem(0, replacement);
  EXPECT_EQ(vars[0].Nome(), "P2");
  EXPECT_EQ(vars.GetItem(0).Coef, 7.0);
  // After SetItem the old name is gone, and lookups find the replacement's name.
  EXPECT_EQ(vars.IndexOf("P1"), -1);
}

TEST(TVarListTest, IntSolutionNeedsOneIntegerVariable) {
  TVarList vars;
  EXPECT_FALSE(vars.IntSolution());
  vars.Add("P1");
  vars.Add("P2");
  EXPECT_FALSE(vars.IntSolution());
  vars[1].VarType = vtInt;
  // One integer column is enough; an empty list or an all-continuous list gives false.
  EXPECT_TRUE(vars.IntSolution());
}
