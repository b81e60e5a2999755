#include "engine/msk/ClpLp.h"

#include <coin/ClpSimplex.hpp>
#include <coin/CoinMessageHandler.hpp>
#include <coin/CoinPackedMatrix.hpp>

#include <cmath>

namespace qv::msk {

namespace {

// Primal tolerances of the unscaled second opinion, tightest first; the last is Clp's
// default.
constexpr double kSecondOpinionTols[] = {1e-9, 1e-7};

double clpBound(double v) {
  return std::isfinite(v) ? v : (v > 0 ? COIN_DBL_MAX : -COIN_DBL_MAX);
}

std::vector<double> copyOf(const double* p, int n) {
  return std::vector<double>(p, p + n);
}

} // namespace

std::unique_ptr<ClpSimplex> ClpLp::build(const MskModel& m, bool objective) {
  const CoinPackedMatrix a(true, m.numcon, m.numvar, static_cast<CoinBigIndex>(m.sub.size()), m.val.data(),
                           m.sub.data(), m.start.data(), m.len.data());
  std::vector<double> collb(m.numvar), colub(m.numvar), rowlb(m.numcon), rowub(m.numcon);
  for (int j = 0; j < m.numvar; ++j) {
    collb[j] = clpBound(m.varLower(j));
    colub[j] = clpBound(m.varUpper(j));
  }
  for (int i = 0; i < m.numcon; ++i) {
    rowlb[i] = clpBound(m.conLower(i));
    rowub[i] = clpBound(m.conUpper(i));
  }
  const std::vector<double> zero(m.numvar, 0.0);
  auto s = std::make_unique<ClpSimplex>();
  s->setLogLevel(0);
  s->loadProblem(a, collb.data(), colub.data(), objective ? m.c.data() : zero.data(), rowlb.data(),
                 rowub.data());
  return s;
}

void ClpLp::attachLog(ClpSimplex& s, CoinMessageHandler& handler, const SolveLog& log) {
  if (log.level > 0 && log.file) {
    handler.setFilePointer(log.file);
    s.passInMessageHandler(&handler);
    s.setLogLevel(log.level);
  } else {
    s.setLogLevel(0);
  }
}

Verdict ClpLp::verdictOf(const ClpSimplex& s) {
  switch (s.status()) {
  case 0:
    return Verdict::Optimal;
  case 1:
    return Verdict::Infeasible;
  case 2:
    return Verdict::Unbounded;
  default:
    return Verdict::None;
  }
}

bool ClpLp::take(const MskModel& m, const ClpSimplex& s, MskSolution& sol) {
  sol.fill(m, copyOf(s.primalColumnSolution(), m.numvar), copyOf(s.dualColumnSolution(), m.numvar),
           copyOf(s.dualRowSolution(), m.numcon));
  return sol.maxPrimalViolation() <= kFeasTol;
}

Verdict ClpLp::feasibility(ClpSimplex& s) {
  s.dual();
  Verdict v = verdictOf(s);
  if (v == Verdict::None) {
    s.allSlackBasis(true);
    s.primal();
    v = verdictOf(s);
  }
  return v;
}

Verdict ClpLp::solve(const MskModel& m, MskSolution& sol, const SolveLog& log) {
  CoinMessageHandler handler;
  auto s = build(m, true);
  attachLog(*s, handler, log);
  s->dual();
  Verdict v = verdictOf(*s);
  if (v == Verdict::Optimal && take(m, *s, sol))
    return v;
  // A second opinion from scratch, unscaled and with tighter tolerances, before any
  // "no optimum" verdict or a point that misses a row. A bound that passed through a
  // 32-bit float can lie 1e-8 beyond what whole quantities reach (a minimum of
  // 0.300000012 met by 0.3); the scaled simplex then spreads that over other rows and
  // the tight one calls it infeasible, so the last word is the simplex's own tolerance,
  // unscaled, as the integer search and the other back-end judge it.
  Verdict second = Verdict::None;
  for (const double tol : kSecondOpinionTols) {
    auto check = build(m, true);
    attachLog(*check, handler, log);
    check->scaling(0);
    check->setPrimalTolerance(tol);
    check->primal();
    second = verdictOf(*check);
    if (second == Verdict::Optimal && take(m, *check, sol))
      return second;
  }
  if (v == Verdict::Optimal || second == Verdict::Optimal)
    return Verdict::None;
  return v == second ? v : (v == Verdict::None ? second : v);
}

} // namespace qv::msk
