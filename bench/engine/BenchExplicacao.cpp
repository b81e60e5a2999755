// Time of explaining an infeasible "Fórmula" (the irreducible conflict and the smallest
// relaxation with its cost) against one solve of the same model, for 20, 60 and 200 raw
// materials, with each back-end; medians over several generated models.
#include "BlendRules.h"
#include "engine/choice/BackendChoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

double Ms(Clock::time_point inicio) {
  return std::chrono::duration<double, std::milli>(Clock::now() - inicio).count();
}

blendgen::Blend Gerar(unsigned seed, int materiais) {
  std::mt19937 rng(seed);
  blendgen::Shape s;
  s.minMaterials = s.maxMaterials = materiais;
  s.minNutrients = s.maxNutrients = 12;
  s.infeasible = true;
  return blendgen::Generate(rng, s);
}

struct Medida {
  std::vector<double> solve, explicacao, razao, resolucoes;
};

// One model: a solve as the optimisation runs it (the MOSEK-shaped one writes its own
// conflict report), then the explanation of the model as built, each the best of three.
bool Medir(qv::SolverBackend& b, const blendgen::Blend& blend, const std::string& base, Medida& m) {
  double solve = 1e300, expl = 1e300;
  int resolucoes = 0;
  for (int k = 0; k < 3; ++k) {
    qv::TRestr r;
    qv::TVarList v;
    blendgen::Build(blend, r, v);
    auto t = Clock::now();
    if (b.resolverModelo(r, v, base).optimal)
      return false;
    solve = std::min(solve, Ms(t));
    qv::TRestr r2;
    qv::TVarList v2;
    blendgen::Build(blend, r2, v2);
    qv::ExplicacaoInviabilidade e(b, base + "_explica");
    t = Clock::now();
    const qv::ResultadoExplicacao x = e.explicar(r2, v2, blendgen::Regras(r2, v2));
    expl = std::min(expl, Ms(t));
    if (!x.inviavel)
      return false;
    resolucoes = x.resolucoes;
  }
  m.solve.push_back(solve);
  m.explicacao.push_back(expl);
  m.razao.push_back(expl / solve);
  m.resolucoes.push_back(resolucoes);
  return true;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "Não foi possível criar a pasta temporária\n");
    return 1;
  }
  constexpr int kModelos = 9;
  std::printf("%-6s %-6s %7s %12s %16s %10s %9s\n", "mps", "motor", "modelos", "solve (ms)",
              "explicação (ms)", "razão", "soluções");
  for (const int materiais : {20, 60, 200}) {
    for (const QString& nome : qv::backendNames()) {
      const auto b = qv::makeBackend(nome);
      const std::string base =
          QDir(dir.path()).filePath(QString::fromStdString(b->filePrefix())).toStdString();
      Medida m;
      for (unsigned seed = 1; static_cast<int>(m.solve.size()) < kModelos && seed < 200; ++seed)
        Medir(*b, Gerar(seed, materiais), base, m);
      std::printf("%-6d %-6s %7zu %12.2f %16.2f %9.1fx %9.0f\n", materiais, b->name().c_str(), m.solve.size(),
                  Median(m.solve), Median(m.explicacao), Median(m.razao), Median(m.resolucoes));
    }
  }
  return 0;
}
