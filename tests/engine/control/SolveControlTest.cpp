// Whole-number searches bounded in time and stopped on request, on both back-ends, with a
// model no search proves optimal in seconds: a market split with slack.
#include "engine/Solver.h"
#include "engine/SolverBackend.h"
#include "engine/choice/BackendChoice.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <random>

using namespace qv;

namespace {

// min Σ slack  s.t.  Σ a_ij x_j + s+_i - s-_i = b_i, x binary: a point (all x at 0) is
// at hand at once, the proof that no split is exact takes hours.
void marketSplit(TRestr& restr, TVarList& vars) {
  constexpr int kRows = 4, kCols = 40;
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> a(0, 99);
  std::vector<std::vector<int>> coef(kRows, std::vector<int>(kCols));
  for (int i = 0; i < kRows; ++i) {
    int soma = 0;
    for (int j = 0; j < kCols; ++j)
      soma += coef[i][j] = a(rng);
    restr.Add("S" + std::to_string(i), soma / 2, sgIgual);
  }
  for (int j = 0; j < kCols; ++j) {
    TVar& x = vars[vars.Add("x" + std::to_string(j))];
    x.VarType = vtInt;
    x.Faixa = true;
    x.Min = 0;
    x.Max = 1;
    for (int i = 0; i < kRows; ++i)
      x.AddRestr(i + 2, coef[i][j]);
  }
  for (int i = 0; i < kRows; ++i)
    for (const double sinal : {1.0, -1.0}) {
      TVar& s = vars[vars.Add((sinal > 0 ? "sp" : "sm") + std::to_string(i))];
      s.Faixa = true;
      s.Min = 0;
      s.Max = 100000;
      s.AddRestr(1, 1);
      s.Coef = 1;
      s.AddRestr(i + 2, sinal);
    }
}

class SolveControlTest : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    m_backend = makeBackend(GetParam());
    marketSplit(m_restr, m_vars);
  }
  std::string base() const { return m_dir.filePath(QStringLiteral("m")).toStdString(); }

  QTemporaryDir m_dir;
  std::unique_ptr<SolverBackend> m_backend;
  TRestr m_restr;
  TVarList m_vars;
};

TEST_P(SolveControlTest, AtTheTimeLimitTheBestPointHoldsEveryRowAndIsNotCalledOptimal) {
  SolveControl c;
  c.tempoLimite = 1.0;
  const SolveOutcome r = m_backend->resolverModelo(m_restr, m_vars, base(), c);
  EXPECT_TRUE(r.limiteTempo);
  EXPECT_FALSE(r.optimal);
  ASSERT_TRUE(r.melhorPonto);
  EXPECT_TRUE(AtendeTodasRestricoes(m_restr, m_vars));
}

TEST_P(SolveControlTest, ACancelStopsTheSearchWithoutResults) {
  const auto inicio = std::chrono::steady_clock::now();
  SolveControl c;
  c.cancelado = [&] { return std::chrono::steady_clock::now() - inicio > std::chrono::milliseconds(300); };
  const SolveOutcome r = m_backend->resolverModelo(m_restr, m_vars, base(), c);
  EXPECT_TRUE(r.cancelado);
  EXPECT_FALSE(r.temResultados());
}

INSTANTIATE_TEST_SUITE_P(Otimizadores, SolveControlTest, ::testing::Values("mosek", "glpk"));

} // namespace
