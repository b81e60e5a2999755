// Median and 95th-percentile time of one ResolverModelo call of each back-end on a
// realistic "Fórmula" (40 raw materials, 15 nutrients, 5 groups), linear and
// mixed-integer, beside running glpsol on the same LP file.
#include "BlendModelGenerator.h"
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

std::vector<double> TimeBackend(qv::SolverBackend& backend, const blendgen::Blend& blend,
                                const std::string& base, int n, double& objective) {
  return Time(n, [&](Clock::duration& d) {
    qv::TRestr restr;
    qv::TVarList vars;
    blendgen::Build(blend, restr, vars);
    const auto start = Clock::now();
    const qv::SolveOutcome out = backend.resolverModelo(restr, vars, base);
    d = Clock::now() - start;
    objective = out.objective;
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
  std::vector<std::vector<double>> us(backends.size());
  std::vector<double> objectives(backends.size(), NAN);
  std::vector<double> glpsol;
  bool failed = false;
  for (int r = -1; r < rounds && !failed; ++r) {
    for (std::size_t b = 0; b < backends.size(); ++b) {
      const auto t = TimeBackend(*backends[b], blend, bases[b], perRound, objectives[b]);
      failed = failed || t.empty();
      if (r >= 0) // round -1 warms up
        us[b].insert(us[b].end(), t.begin(), t.end());
    }
    // glpsol reads the very model file the GLPK back-end wrote.
    const auto t = TimeGlpsol(dir.filePath("gsk.lp"), dir.filePath("glpsol.txt"), 1);
    if (r >= 0)
      glpsol.insert(glpsol.end(), t.begin(), t.end());
  }
  for (std::size_t b = 0; b < backends.size(); ++b)
    Print(model, backends[b]->name().c_str(), failed ? std::vector<double>() : us[b], objectives[b]);
  Print(model, "glpsol", glpsol, NAN);
  if (failed || glpsol.empty())
    return;
  const double g = Summarise(glpsol).median;
  const double msk = Summarise(us[0]).median;
  const double gsk = Summarise(us[1]).median;
  std::printf("%-14s glpsol/GLPK %.1fx  glpsol/MOSEK %.1fx  MOSEK/GLPK %.2fx\n", model, g / gsk, g / msk,
              msk / gsk);
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "Não foi possível criar a pasta temporária\n");
    return 1;
  }
  Bench(false, dir);
  Bench(true, dir);
  return 0;
}
