// bench_engine [--limit S] [--plans N] [--plan K] [--runs R] [--cpu 1] [--formula 0]
// Median and 95th-percentile time of one ResolverModelo call of each back-end on a
// realistic "Fórmula" (40 raw materials, 15 nutrients, 5 groups), linear and
// mixed-integer, beside running glpsol on the same LP file; then both back-ends on the
// whole-kilogram "Adubação" plans, plan by plan, with the worst ratio.
#include "BenchClock.h"
#include "BlendModelGenerator.h"
#include "PlanModelGenerator.h"
#include "engine/Solver.h"
#include "engine/choice/BackendChoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Stats {
  double median = 0.0;
  double p95 = 0.0;
};

Stats Summarise(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  const auto at = [&](double q) {
    return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))];
  };
  return {at(0.5), at(0.95)};
}

// Microseconds of each of n runs of f; f returns false when a run went wrong.
std::vector<double> Time(int n, const std::function<bool(Clock::duration&)>& f) {
  std::vector<double> us;
  for (int i = 0; i < n; ++i) {
    Clock::duration d{};
    if (!f(d))
      return {};
    us.push_back(std::chrono::duration<double, std::micro>(d).count());
  }
  return us;
}

// Microseconds of n solves; files gets the part of each spent writing the back-end's files.
std::vector<double> TimeBackend(qv::SolverBackend& backend, const blendgen::Blend& blend,
                                const std::string& base, int n, double& objective, std::vector<double>& files) {
  return Time(n, [&](Clock::duration& d) {
    qv::TRestr restr;
    qv::TVarList vars;
    blendgen::Build(blend, restr, vars);
    const auto start = Clock::now();
    const qv::SolveOutcome out = backend.resolverModelo(restr, vars, base);
    d = Clock::now() - start;
    objective = out.objective;
    files.push_back(out.arquivosMs * 1000.0);
    return out.optimal;
  });
}

std::vector<double> TimeGlpsol(const QString& lpFile, const QString& outFile, int n) {
#ifdef QV_GLPSOL
  return Time(n, [&](Clock::duration& d) {
    QProcess glpsol;
    const auto start = Clock::now();
    glpsol.start(QStringLiteral(QV_GLPSOL), {"--lp", lpFile, "-o", outFile});
    const bool ok = glpsol.waitForFinished(60000) && glpsol.exitCode() == 0;
    d = Clock::now() - start;
    return ok;
  });
#else
  Q_UNUSED(lpFile);
  Q_UNUSED(outFile);
  Q_UNUSED(n);
  return {};
#endif
}

void Print(const char* model, const char* what, const std::vector<double>& us, double objective) {
  if (us.empty()) {
    std::printf("%-14s %-8s %s\n", model, what, "failed or not available");
    return;
  }
  const Stats s = Summarise(us);
  std::printf("%-14s %-8s runs %5zu  median %9.1f us  p95 %9.1f us", model, what, us.size(), s.median, s.p95);
  if (!std::isnan(objective))
    std::printf("  objective %.9g", objective);
  std::printf("\n");
}

// Rounds of one glpsol run and a batch of solves of each back-end, interleaved so that
// the load of the machine weighs on all three alike.
void Bench(bool mip, const QTemporaryDir& dir) {
  const blendgen::Blend blend = blendgen::Realistic(mip);
  const char* model = mip ? "Formula-MIP" : "Formula-LP";
  const int rounds = 60;
  const int perRound = mip ? 10 : 30;
  std::vector<std::unique_ptr<qv::SolverBackend>> backends;
  std::vector<std::string> bases;
  for (const QString& name : qv::backendNames()) {
    backends.push_back(qv::makeBackend(name));
    bases.push_back(
        QDir(dir.path()).filePath(QString::fromStdString(backends.back()->filePrefix())).toStdString());
  }
  std::vector<std::vector<double>> us(backends.size()), files(backends.size());
  std::vector<double> objectives(backends.size(), NAN);
  std::vector<double> glpsol;
  bool failed = false;
  for (int r = -1; r < rounds && !failed; ++r) {
    for (std::size_t b = 0; b < backends.size(); ++b) {
      std::vector<double> f;
      const auto t = TimeBackend(*backends[b], blend, bases[b], perRound, objectives[b], f);
      failed = failed || t.empty();
      if (r >= 0) { // round -1 warms up
        us[b].insert(us[b].end(), t.begin(), t.end());
        files[b].insert(files[b].end(), f.begin(), f.end());
      }
    }
    // glpsol reads the very model file the GLPK back-end wrote.
    const auto t = TimeGlpsol(dir.filePath("gsk.lp"), dir.filePath("glpsol.txt"), 1);
    if (r >= 0)
      glpsol.insert(glpsol.end(), t.begin(), t.end());
  }
  for (std::size_t b = 0; b < backends.size(); ++b)
    Print(model, backends[b]->name().c_str(), failed ? std::vector<double>() : us[b], objectives[b]);
  Print(model, "glpsol", glpsol, NAN);
  if (failed)
    return;
  for (std::size_t b = 0; b < backends.size(); ++b) {
    const double f = Summarise(files[b]).median;
    const double all = Summarise(us[b]).median;
    std::printf("%-14s %-8s files median %9.1f us  solve without files %9.1f us  files/solve %.2f\n", model,
                backends[b]->name().c_str(), f, all - f, f / (all - f));
  }
  if (glpsol.empty())
    return;
  const double g = Summarise(glpsol).median;
  const double msk = Summarise(us[0]).median;
  const double gsk = Summarise(us[1]).median;
  std::printf("%-14s glpsol/GLPK %.1fx  glpsol/MOSEK %.1fx  MOSEK/GLPK %.2fx\n", model, g / gsk, g / msk,
              msk / gsk);
}

// Milliseconds of one solve of the plan by the back-end under the time limit; objective
// is NAN when the run found no proven optimum.
double TimePlan(qv::SolverBackend& backend, const plangen::Plan& plan, const std::string& base, double limit,
                bool cpu, double& objective) {
  qv::TRestr restr;
  qv::TVarList vars;
  plangen::Build(plan, restr, vars);
  qv::SolveControl c;
  c.tempoLimite = limit;
  const double start = bench::NowMs(cpu);
  const qv::SolveOutcome out = backend.resolverModelo(restr, vars, base, c);
  objective = out.optimal ? out.objective : NAN;
  return bench::NowMs(cpu) - start;
}

double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Every whole-kilogram plan by each back-end (the median of a few runs): the ratio
// MOSEK / GLPK plan by plan, its median and its worst, and any plan the back-ends
// disagree on.
void BenchPlans(const QTemporaryDir& dir, int count, int only, double limit, int runs, bool cpu) {
  const auto mosek = qv::makeBackend("mosek");
  const auto glpk = qv::makeBackend("glpk");
  const std::string mBase = dir.filePath("plano-msk").toStdString();
  const std::string gBase = dir.filePath("plano-gsk").toStdString();
  std::vector<plangen::Plan> plans = plangen::WholeKilogramPlans(std::max(count, only));
  if (only > 0) // one plan alone, under its own number
    plans.erase(plans.begin(), plans.begin() + (only - 1)), plans.resize(1);
  std::vector<double> ratios;
  double worst = 0.0, sumM = 0.0, sumG = 0.0;
  std::size_t worstAt = 0;
  int disagree = 0;
  if (plans.empty())
    return;
  { // the first solve of a process pays for loading and first touches
    double objective = 0.0;
    TimePlan(*mosek, plans[0], mBase, limit, cpu, objective);
    TimePlan(*glpk, plans[0], gBase, limit, cpu, objective);
  }
  std::printf("%-8s %5s %12s %12s %9s\n", "plano", "MPs", "MOSEK ms", "GLPK ms", "razão");
  for (std::size_t k = 0; k < plans.size(); ++k) {
    double objM = 0.0, objG = 0.0;
    std::vector<double> tm, tg;
    // Runs alternate between the back-ends so that the machine's load weighs on both alike;
    // a run to the time limit is not repeated.
    for (int r = 0; r < runs && (r == 0 || (!std::isnan(objM) && !std::isnan(objG))); ++r) {
      tm.push_back(TimePlan(*mosek, plans[k], mBase, limit, cpu, objM));
      tg.push_back(TimePlan(*glpk, plans[k], gBase, limit, cpu, objG));
    }
    const double m = MedianOf(tm);
    const double g = MedianOf(tg);
    const bool same = !std::isnan(objM) && !std::isnan(objG) &&
                      std::fabs(objM - objG) <= 1e-6 * std::max(1.0, std::fabs(objG));
    disagree += same ? 0 : 1;
    const double r = m / g;
    ratios.push_back(r);
    sumM += m;
    sumG += g;
    if (r > worst)
      worst = r, worstAt = k;
    std::printf("%-8zu %5zu %12.1f %12.1f %9.2f%s\n", only > 0 ? static_cast<std::size_t>(only) : k + 1, plans[k].materials.size(), m, g, r,
                same ? "" : (std::isnan(objM) || std::isnan(objG) ? "  sem ótimo" : "  custos diferem"));
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("Planos-kg  %zu planos  MOSEK/GLPK mediana %.2fx  pior %.2fx (plano %zu)  total %.0f / %.0f ms"
              "  divergências %d (limite %.0f s, mediana de %d, %s)\n",
              plans.size(), ratios[ratios.size() / 2], worst, worstAt + 1, sumM, sumG, disagree, limit, runs,
              cpu ? "tempo de processador" : "tempo de relógio");
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  double limit = 30.0;
  int plans = 78;
  int runs = 5;
  int only = 0;
  bool cpu = false;
  bool formula = true;
  const QStringList a = app.arguments();
  for (qsizetype i = 1; i + 1 < a.size(); i += 2) {
    if (a[i] == "--limit")
      limit = a[i + 1].toDouble();
    else if (a[i] == "--plans")
      plans = a[i + 1].toInt();
    else if (a[i] == "--plan")
      only = a[i + 1].toInt();
    else if (a[i] == "--cpu")
      cpu = a[i + 1] != "0";
    else if (a[i] == "--runs")
      runs = std::max(1, a[i + 1].toInt());
    else if (a[i] == "--formula")
      formula = a[i + 1] != "0";
  }
  const QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "Não foi possível criar a pasta temporária\n");
    return 1;
  }
  if (formula) {
    Bench(false, dir);
    Bench(true, dir);
  }
  BenchPlans(dir, plans, only, limit, runs, cpu);
  return 0;
}
