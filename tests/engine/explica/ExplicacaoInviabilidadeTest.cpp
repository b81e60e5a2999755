// The explanation of infeasible generated blends with both back-ends: the conflict is
// infeasible on its own and every member of it is needed, the relaxation gives a blend,
// and both back-ends find relaxations of the same size.
#include "BlendRules.h"
#include "engine/choice/BackendChoice.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace qv;

namespace {

// One model, kept behind a pointer so tests can copy it and release members on the copy.
struct Modelo {
  TRestr restr;
  TVarList vars;
};

// An infeasible blend with exactly materiais raw materials and 4 to 10 nutrients, the same for the
// same seed.
std::unique_ptr<Modelo> Gerar(unsigned seed, int materiais) {
  std::mt19937 rng(seed);
  blendgen::Shape s;
  s.minMaterials = s.maxMaterials = materiais;
  s.minNutrients = 4;
  s.maxNutrients = 10;
  s.infeasible = true;
  auto m = std::make_unique<Modelo>();
  blendgen::Build(blendgen::Generate(rng, s), m->restr, m->vars);
  return m;
}

// The bound taken away: the model no longer holds it.
void Soltar(Modelo& m, const MembroModelo& x) {
  // Stands for no limit; a row turned into >= -1e9 holds for any activity above that.
  constexpr double kLonge = 1e9;
  if (x.tipo == MembroModelo::Minimo)
    m.vars[x.indice].Min = -kLonge;
  else if (x.tipo == MembroModelo::Maximo)
    m.vars[x.indice].Max = kLonge;
  else {
    m.restr.Dir[static_cast<std::size_t>(x.indice)] = sgMaiorIgual;
    m.restr.RHS[static_cast<std::size_t>(x.indice)] = -kLonge;
  }
}

std::unique_ptr<Modelo> Copia(const Modelo& m) {
  auto c = std::make_unique<Modelo>();
  // A deep copy, so Soltar changes only the copy and the original model stays intact.
  CopiarModelo(m.restr, m.vars, c->restr, c->vars);
  return c;
}

class Explicacao : public ::testing::TestWithParam<unsigned> {
protected:
  bool Otimo(SolverBackend& b, Modelo& m) { return b.resolverModelo(m.restr, m.vars, base()).optimal; }
  std::string base() const { return (m_dir.path() + "/x").toStdString(); }

  // Every bound outside the conflict that may give way is taken away.
  std::unique_ptr<Modelo> SoConflito(const Modelo& m, const ResultadoExplicacao& r) {
    // Lists the minimum and maximum of every column and every row; members whose role is not Fixo
    // and that are missing from the conflict are released.
    auto c = Copia(m);
    const RegrasExplicacao regras = blendgen::Regras(m.restr, m.vars);
    std::vector<MembroModelo> todos;
    for (std::int32_t j = 0; j < m.vars.Count(); ++j)
      todos.push_back({MembroModelo::Minimo, j}), todos.push_back({MembroModelo::Maximo, j});
    for (std::int32_t i = 0; i < m.restr.Count(); ++i)
      todos.push_back({MembroModelo::Linha, i});
    for (const MembroModelo& x : todos)
      if (regras.papel(x) != PapelMembro::Fixo &&
          std::find(r.conflito.begin(), r.conflito.end(), x) == r.conflito.end())
        Soltar(*c, x);
    return c;
  }

  QTemporaryDir m_dir;
  std::unique_ptr<SolverBackend> m_glpk = makeBackend("glpk");
  std::unique_ptr<SolverBackend> m_mosek = makeBackend("mosek");
};

TEST_P(Explicacao, ConflictIsIrreducibleAndTheRelaxationSolves) {
  const auto m = Gerar(GetParam(), 20);
  std::vector<double> totais;
  for (SolverBackend* b : {m_glpk.get(), m_mosek.get()}) {
    SCOPED_TRACE(b->name());
    ExplicacaoInviabilidade e(*b, base());
    const ResultadoExplicacao r = e.explicar(m->restr, m->vars, blendgen::Regras(m->restr, m->vars));
    ASSERT_TRUE(r.inviavel);
    ASSERT_FALSE(r.conflito.empty());
    // The conflict must be infeasible on its own, with every other non-fixed member released.
    EXPECT_FALSE(Otimo(*b, *SoConflito(*m, r)));
    for (const MembroModelo& x : r.conflito) {
      auto sem = SoConflito(*m, r);
      Soltar(*sem, x);
      // Releasing any single member makes the model solvable, so no member of the conflict can be
      // dropped.
      EXPECT_TRUE(Otimo(*b, *sem)) << "membro " << int(x.tipo) << ":" << x.indice;
    }
    ASSERT_FALSE(r.mudancas.empty());
    EXPECT_TRUE(r.custoConhecido);
    // The solve count stays below 7 + 2 per member; a conflict of 3 allows at most 12 solves.
    EXPECT_LT(r.resolucoes, 3 + 2 * static_cast<int>(r.conflito.size()) + 4);
    totais.push_back(r.violacaoTotal);
  }
  // Both back-ends must need the same total violation to reach a feasible blend.
  EXPECT_NEAR(totais[0], totais[1], 1e-6 * std::max(1.0, totais[0]));
}

// The MOSEK-shaped back-end's own report flags a conflict; the filter starts from it.
TEST_P(Explicacao, StartsFromTheBackendsReport) {
  auto m = Gerar(GetParam(), 20);
  // The model must first fail on MOSEK, so its report exists for the explanation to start from.
  ASSERT_FALSE(Otimo(*m_mosek, *m));
  ExplicacaoInviabilidade e(*m_mosek, base());
  const ResultadoExplicacao r = e.explicar(m->restr, m->vars, blendgen::Regras(m->restr, m->vars));
  ASSERT_TRUE(r.inviavel);
  EXPECT_FALSE(Otimo(*m_mosek, *SoConflito(*m, r)));
  for (const MembroModelo& x : r.conflito) {
    auto sem = SoConflito(*m, r);
    Soltar(*sem, x);
    EXPECT_TRUE(Otimo(*m_mosek, *sem));
  }
}

TEST(ExplicacaoViavel, FeasibleModelReportsNothing) {
  std::mt19937 rng(11);
  blendgen::Shape s;
  Modelo m;
  blendgen::Build(blendgen::Generate(rng, s), m.restr, m.vars);
  QTemporaryDir dir;
  for (const char* nome : {"glpk", "mosek"}) {
    const auto backend = makeBackend(nome);
    ExplicacaoInviabilidade e(*backend, (dir.path() + "/x").toStdString());
    const ResultadoExplicacao r = e.explicar(m.restr, m.vars, blendgen::Regras(m.restr, m.vars));
    EXPECT_FALSE(r.inviavel);
    EXPECT_TRUE(r.conflito.empty() && r.mudancas.empty());
    // A feasible model ends the explanation after the first solve.
    EXPECT_EQ(r.resolucoes, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Explicacao, ::testing::Values(1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u));

} // namespace
