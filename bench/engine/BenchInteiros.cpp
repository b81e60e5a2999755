// bench_inteiros [--models N] [--materials M] [--limit S] [--runs R] [--cpu 1]
// Whole-number blends (optional raw materials, whole steps, group rules) drawn at random
// and solved by both back-ends under the same time limit: milliseconds per model (the
// median of R runs, alternating the back-ends), the ratio COIN-OR / GLPK, its worst, and
// which runs stopped at the limit.
#include "BenchClock.h"
#include "BlendModelGenerator.h"
#include "engine/Solver.h"
#include "engine/SolverBackend.h"
#include "engine/choice/BackendChoice.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int modelos = 12, materiais = 40, runs = 5;
  double limite = 30.0;
  bool cpu = false;
  const QStringList a = app.arguments();
  for (qsizetype i = 1; i + 1 < a.size(); i += 2) {
    if (a[i] == "--models")
      modelos = a[i + 1].toInt();
    else if (a[i] == "--materials")
      materiais = a[i + 1].toInt();
    else if (a[i] == "--limit")
      limite = a[i + 1].toDouble();
    else if (a[i] == "--cpu")
      cpu = a[i + 1] != "0";
    else if (a[i] == "--runs")
      runs = std::max(1, a[i + 1].toInt());
  }
  QTemporaryDir dir;
  std::mt19937 rng(2026);
  blendgen::Shape shape;
  shape.mip = true;
  shape.minMaterials = shape.maxMaterials = materiais;
  shape.minNutrients = 6;
  shape.maxNutrients = 10;
  shape.groups = 6;
  shape.optionalChance = 0.5;
  shape.maxWholeSteps = 3;
  { // the first solve of a process pays for loading and first touches: a copy of the first model, untimed
    std::mt19937 copia = rng;
    const blendgen::Blend b = blendgen::Generate(copia, shape);
    for (const char* nome : {"mosek", "glpk"}) {
      qv::TRestr restr;
      qv::TVarList vars;
      blendgen::Build(b, restr, vars);
      qv::makeBackend(nome)->resolverModelo(restr, vars, dir.filePath("aquecimento").toStdString());
    }
  }
  std::printf("%-6s %12s %12s %8s  %s\n", "modelo", "COIN-OR ms", "GLPK ms", "razão", "observação");
  double somaLog = 0, pior = 0;
  int n = 0, modeloPior = 0;
  for (int k = 1; k <= modelos; ++k) {
    const blendgen::Blend b = blendgen::Generate(rng, shape);
    std::vector<double> tempos[2];
    std::string obs;
    const char* nomes[2] = {"mosek", "glpk"};
    double obj[2] = {};
    for (int run = 0; run < runs && obs.empty(); ++run)
      for (int i = 0; i < 2; ++i) {
        qv::TRestr restr;
        qv::TVarList vars;
        blendgen::Build(b, restr, vars);
        const auto backend = qv::makeBackend(nomes[i]);
        qv::SolveControl c;
        c.tempoLimite = limite;
        const double t0 = bench::NowMs(cpu);
        const qv::SolveOutcome r =
            backend->resolverModelo(restr, vars, dir.filePath(QString::number(k)).toStdString(), c);
        tempos[i].push_back(bench::NowMs(cpu) - t0);
        obj[i] = r.objective;
        if (r.limiteTempo)
          obs += std::string(i == 0 ? " COIN-OR" : " GLPK") + " no limite";
        else if (!r.optimal)
          obs += std::string(i == 0 ? " COIN-OR" : " GLPK") + " sem ótimo";
      }
    double ms[2];
    for (int i = 0; i < 2; ++i) {
      std::sort(tempos[i].begin(), tempos[i].end());
      ms[i] = tempos[i][tempos[i].size() / 2];
    }
    if (obs.empty() && std::fabs(obj[0] - obj[1]) > 1e-6 * std::max(1.0, std::fabs(obj[1])))
      obs = " custos diferem";
    std::printf("%-6d %12.1f %12.1f %8.2f %s\n", k, ms[0], ms[1], ms[0] / ms[1], obs.c_str());
    somaLog += std::log(ms[0] / ms[1]);
    if (ms[0] / ms[1] > pior)
      pior = ms[0] / ms[1], modeloPior = k;
    ++n;
  }
  std::printf("razão geométrica COIN-OR / GLPK: %.2f, pior %.2f (modelo %d) (limite %.0f s, %d matérias-primas, mediana de %d, %s)\n",
              std::exp(somaLog / n), pior, modeloPior, limite, materiais, runs,
              cpu ? "tempo de processador" : "tempo de relógio");
  return 0;
}
