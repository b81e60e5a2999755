/*
 * Checks the MOSEK back-end's infeasibility flags (Inv on rows, InvMin and InvMax on columns)
 * against GLPK. glpFeasible rebuilds a model keeping only the chosen rows and bounds, and asks the
 * simplex method whether any point satisfies them. The first test uses it to show that the flagged
 * set is infeasible and that removing any one member makes it feasible. The second test writes an
 * .inv report by hand, passes it to LerRelatorioInviabilidade, and checks which rows and bounds
 * end up flagged.
 */
#include "MosekFixture.h"

#include <glpk.h>

#include <fstream>
#include <memory>

using namespace qv;

namespace {

// Which rows and bounds of a model take part in a GLPK check.
struct Subset {
  // Flags indexed like m_restr rows and like m_vars columns, with one vector for lower bounds and
  // one for upper bounds.
  std::vector<bool> rows, lower, upper;
};

struct GlpDeleter {
  void operator()(glp_prob* p) const { glp_delete_prob(p); }
};

// GLPK's verdict on the rows and bounds of the subset (costs play no part).
bool glpFeasible(const TRestr& restr, const TVarList& vars, const Subset& s) {
  glp_term_out(GLP_OFF);
  std::unique_ptr<glp_prob, GlpDeleter> p(glp_create_prob());
  glp_add_rows(p.get(), restr.Count());
  for (int i = 0; i < restr.Count(); ++i) {
    // A row left out becomes free: it stays in the matrix but constrains nothing. Both GLPK bounds
    // get RHS, and the row type decides which one counts.
    const int type = !s.rows[i]                ? GLP_FR
                     : restr.Dir[i] == sgIgual ? GLP_FX
                     : restr.Dir[i] < 0        ? GLP_LO
                                               : GLP_UP;
    glp_set_row_bnds(p.get(), i + 1, type, restr.RHS[i], restr.RHS[i]);
  }
  glp_add_cols(p.get(), vars.Count());
  for (int j = 0; j < vars.Count(); ++j) {
    const TVar& v = vars[j];
    // A column without Faixa is free whatever Min and Max hold. Keeping both bounds when Min ==
    // Max makes the column fixed.
    const bool lo = v.Faixa && s.lower[j], up = v.Faixa && s.upper[j];
    glp_set_col_bnds(p.get(), j + 1,
                     lo && up ? (v.Min == v.Max ? GLP_FX : GLP_DB)
                     : lo     ? GLP_LO
                     : up     ? GLP_UP
                              : GLP_FR,
                     v.Min, v.Max);
    std::vector<int> ind{0};
    std::vector<double> val{0.0};
    for (int k = 0; k < v.RestrNum(); ++k)
      if (v.RestrLin(k) >= 2)
        ind.push_back(v.RestrLin(k) - 1), val.push_back(v.RestrVal(k));
    glp_set_mat_col(p.get(), j + 1, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
  }
  glp_smcp parm;
  glp_init_smcp(&parm);
  // With no costs, every feasible point is optimal. GLP_OPT therefore means the kept rows and
  // bounds can all be met.
  EXPECT_EQ(glp_simplex(p.get(), &parm), 0);
  return glp_get_status(p.get()) == GLP_OPT;
}

} // namespace

// N1 >= 30 and N2 >= 30 cannot hold together: with the weak P10 left out at most 50 of
// both are delivered. The flags must point at an irreducible infeasible set: the set is
// infeasible and dropping any flagged row or bound makes it feasible. P1 sits beside P10
// and inside YP1a without being part of the conflict.
TEST_F(MosekTest, InfeasibleBlendIsFlaggedOnAnIrreducibleSet) {
  // The flagged members are P10's lower bound and the SomaP, N1Z and N2Z rows. With P10 >= 0, N1 +
  // N2 = 0.2·P10 + 0.5·(P1 + P2) is at most 50, short of 60. Dropping that bound lets P10 = -40
  // and P1 = P2 = 70 reach N1 = N2 = 31.
  const int p10 = addVar("P10", 0.3, 0, 100), p1 = addVar("P1", 0.2, 0, 100), p2 = addVar("P2", 0.1, 0, 100);
  const int yp1 = addVar("YP1a", 0.0, 0, 1);
  const int n1 = addVar("N1", 0.0, 30, 1000), n2 = addVar("N2", 0.0, 30, 1000);
  const int soma = m_restr.Add("SomaP", 100.0, sgIgual);
  const int z1 = m_restr.Add("N1Z", 0.0, sgIgual), z2 = m_restr.Add("N2Z", 0.0, sgIgual);
  const int pmax = m_restr.Add("P1_Max", 0.0, sgMenorIgual);
  for (const auto& [j, a1, a2] :
       {std::tuple{p10, 0.1, 0.1}, std::tuple{p1, 0.4, 0.1}, std::tuple{p2, 0.1, 0.4}}) {
    put(j, soma, 1.0), put(j, z1, a1), put(j, z2, a2);
  }
  put(n1, z1, -1.0), put(n2, z2, -1.0);
  // P1_Max (P1 - 100·YP1a <= 0) ties P1 to YP1a but plays no part in the conflict.
  put(p1, pmax, 1.0), put(yp1, pmax, -100.0);

  EXPECT_FALSE(solve());
  // solve() is expected to fail while the return code stays 0.
  EXPECT_EQ(m_retCode, 0);
  const Subset flagged{m_restr.Inv, {}, {}};
  Subset s = flagged;
  for (int j = 0; j < m_vars.Count(); ++j)
    s.lower.push_back(m_vars[j].InvMin), s.upper.push_back(m_vars[j].InvMax);
  EXPECT_FALSE(m_vars[p1].InvMin || m_vars[p1].InvMax) << read(".inv");
  EXPECT_FALSE(m_vars[yp1].InvMin || m_vars[yp1].InvMax);
  EXPECT_TRUE(m_vars[p10].InvMin) << read(".inv");
  // Row flags are indexed by line - 2.
  EXPECT_TRUE(m_restr.Inv[soma - 2] && m_restr.Inv[z1 - 2] && m_restr.Inv[z2 - 2]);

  const Subset all{std::vector<bool>(m_restr.Count(), true), std::vector<bool>(m_vars.Count(), true),
                   std::vector<bool>(m_vars.Count(), true)};
  // The whole model must be infeasible; otherwise the subset checks below would prove nothing.
  ASSERT_FALSE(glpFeasible(m_restr, m_vars, all));
  EXPECT_FALSE(glpFeasible(m_restr, m_vars, s)) << "the flagged set is infeasible";
  // Each flagged member is dropped alone and then restored. Every single drop must make the set
  // feasible, which is what makes the set irreducible.
  for (auto* member : {&s.rows, &s.lower, &s.upper})
    for (std::size_t k = 0; k < member->size(); ++k) {
      if (!(*member)[k])
        continue;
      (*member)[k] = false;
      EXPECT_TRUE(glpFeasible(m_restr, m_vars, s)) << "member " << k << " is not necessary\n" << read(".inv");
      (*member)[k] = true;
    }
}

TEST_F(MosekTest, ReportReaderFlagsTheNamedRowsAndBounds) {
  {
    std::ofstream out(file(".inv"));
    // The expected flags show several things. Names match without regard to case ("n1z" flags N1Z,
    // "dg4" flags dG4). A line starting with a backslash flags nothing. "free" flags no bound, and
    // a one-sided bound flags only its own side.
    out << "Minimize\n obj: 0 P1\nSubject To\n SomaP: P1 + P10 >= 3\n \"n1z\": bP3 <= 4\n xRG1: P1 >= 0\n"
           " RdG1 : P1 >= 0\n\\ 9 <= bP3 <= 9 before the section\nBounds\n 0 <= P1 <= 30\n P10 free\n"
           " YP1a <= 1\n 2 <= dg4\n bP3 free\nEnd";
  }
  struct Row {
    const char* name;
    bool inv;
  };
  for (const Row& r : {Row{"SomaP", true}, Row{"N1Z", true}, Row{"RG1", false}, Row{"RdG1", false}})
    m_restr.Add(r.name, 0.0, sgIgual);
  struct Var {
    const char* name;
    bool preset, invMin, invMax;
  };
  const Var vars[] = {{"P1", false, true, true},       {"P10", false, false, false},
                      {"YP1a", false, false, true},    {"dG4", false, true, false},
                      {"bP3", false, false, false},    {"P2", true, true, false},
                      {"Missing", false, false, false}};
  for (const Var& v : vars) {
    const int j = m_vars.Add(v.name);
    // P2 starts with InvMin set; the table expects it still set after reading, since P2 is not in
    // the report.
    m_vars[j].InvMin = v.preset;
  }
  solver_mosek::LerRelatorioInviabilidade(file(".inv"), m_restr, m_vars);
  for (int j = 0; j < m_vars.Count(); ++j) {
    EXPECT_EQ(m_vars[j].InvMin, vars[j].invMin) << vars[j].name;
    EXPECT_EQ(m_vars[j].InvMax, vars[j].invMax) << vars[j].name;
  }
  // Expected row flags, in the order the rows were added.
  const Row rows[] = {{"SomaP", true}, {"N1Z", true}, {"RG1", false}, {"RdG1", false}};
  for (int i = 0; i < m_restr.Count(); ++i)
    EXPECT_EQ(m_restr.Inv[i], rows[i].inv) << rows[i].name;
}
