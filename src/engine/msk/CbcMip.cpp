#include "engine/msk/CbcMip.h"

#include "engine/msk/BigMTightener.h"

#include <coin/CbcCompareObjective.hpp>
#include <coin/CbcEventHandler.hpp>
#include <coin/CbcHeuristic.hpp>
#include <coin/CbcModel.hpp>
#include <coin/ClpSimplex.hpp>
#include <coin/CoinMessageHandler.hpp>
#include <coin/OsiClpSolverInterface.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace qv::msk {

namespace {

// Integrality tolerances tried in turn: big-M rows (coefficients of 1e8) turn an
// "integral" 1e-9 into a real quantity, so a point that fails the check, or a verdict
// of no solution, is searched again with a tighter tolerance before it stands.
constexpr double kIntTols[] = {1e-9, 1e-12};

// A blend's bounds pass through 32-bit floats: a minimum of 0.3 % arrives as
// 0.300000012, which whole steps of 0.1 % meet only within the simplex tolerance. GLPK
// and the fixed re-solve take such a point; Cbc's scaled node LPs refuse it in some
// branches and not in others, and proved a dearer blend optimal, or none at all. The
// search widens such a bound to the decimal the float stands for (its shortest form in
// the seven digits a float holds), never narrows one; the reported point is still the
// re-solve's, on the model as built.
double decimalOfFloat(double b) {
  if (!std::isfinite(b) || static_cast<double>(static_cast<float>(b)) != b)
    return b;
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", b);
  const double d = std::strtod(text, nullptr);
  return static_cast<float>(d) == static_cast<float>(b) ? d : b;
}
double lowerOfFloat(double b) {
  return std::min(b, decimalOfFloat(b));
}
double upperOfFloat(double b) {
  return std::max(b, decimalOfFloat(b));
}

MskModel withDecimalBounds(const MskModel& m) {
  MskModel out = m;
  for (int i = 0; i < m.numcon; ++i)
    out.setConBounds(i, lowerOfFloat(m.conLower(i)), upperOfFloat(m.conUpper(i)));
  for (int j = 0; j < m.numvar; ++j)
    if (!m.isInt[j])
      out.setVarBounds(j, lowerOfFloat(m.varLower(j)), upperOfFloat(m.varUpper(j)));
  return out;
}

bool sameObjective(double a, double b) {
  return std::fabs(a - b) <= 1e-7 * std::max(1.0, std::fabs(b));
}

void configure(CbcModel& cbc, double intTol, CoinMessageHandler& handler, const SolveLog& log) {
  if (log.level > 0 && log.file) {
    handler.setFilePointer(log.file);
    cbc.passInMessageHandler(&handler);
  }
  cbc.setLogLevel(log.level);
  cbc.solver()->messageHandler()->setLogLevel(0);
  cbc.setIntegerTolerance(intTol);
  cbc.setAllowableGap(1e-9);
  cbc.setAllowableFractionGap(1e-12);
  cbc.setCutoffIncrement(1e-9);
  // Tuned for blends and whole-kilogram plans (a few dozen columns, binaries or whole
  // quantities): strong branching on a few candidates until two branchings of a column
  // have been seen, then its pseudo-costs; the node of best bound first, since the
  // incumbent comes early (from the rounded relaxation and the rounding heuristic) and
  // what is left is proving it; no cut generators (on these models they cost more than
  // the nodes they save); and no LP check of each incumbent, since every optimum is
  // re-solved with its integers fixed anyway.
  cbc.setNumberStrong(5);
  cbc.setNumberBeforeTrust(2);
  cbc.setSpecialOptions(cbc.specialOptions() | 4);
  CbcCompareObjective bestBound; // Cbc keeps a clone
  cbc.setNodeComparison(bestBound);
  CbcRounding rounding(cbc);
  cbc.addHeuristic(&rounding); // Cbc keeps a clone
}

// Rounds the relaxation's integers (to the nearest, then up, then down), fixes them and
// solves for the rest: the first rounding that leaves a feasible LP gives the search
// its first incumbent (Cbc checks it before taking it).
void startFromRoundedRelaxation(CbcModel& cbc, const MskModel& m) {
  const OsiSolverInterface* root = cbc.solver();
  if (!root->isProvenOptimal())
    return;
  const std::vector<double> lp(root->getColSolution(), root->getColSolution() + m.numvar);
  const auto nearest = [](double v) { return std::round(v); };
  const auto up = [](double v) { return std::ceil(v - 1e-9); };
  const auto down = [](double v) { return std::floor(v + 1e-9); };
  for (const auto& round : {+nearest, +up, +down}) {
    const std::unique_ptr<OsiSolverInterface> s(root->clone());
    for (int j = 0; j < m.numvar; ++j)
      if (m.isInt[j]) {
        const double r = std::clamp(round(lp[j]), s->getColLower()[j], s->getColUpper()[j]);
        s->setColBounds(j, r, r);
      }
    s->resolve();
    if (s->isProvenOptimal()) {
      cbc.setBestSolution(s->getColSolution(), m.numvar, s->getObjValue(), true);
      return;
    }
  }
}

// Asks Cbc to stop at its next event once the caller wants it (Cbc keeps a clone).
class StopHandler : public CbcEventHandler {
public:
  explicit StopHandler(const SolveStop& stop) : m_stop(stop) {}
  CbcAction event(CbcEvent) override { return m_stop.now() ? stop : noAction; }
  CbcEventHandler* clone() const override { return new StopHandler(*this); }

private:
  const SolveStop& m_stop;
};

} // namespace

Verdict CbcMip::branchAndBound(const MskModel& m, double intTol, std::vector<double>& x, double& obj,
                               const SolveLog& log, const SolveStop& stop) {
  OsiClpSolverInterface osi(ClpLp::build(m, true).release(), true);
  osi.messageHandler()->setLogLevel(0);
  for (int j = 0; j < m.numvar; ++j)
    if (m.isInt[j])
      osi.setInteger(j);
  CoinMessageHandler handler; // outlives the model that may write to it
  CbcModel cbc(osi);
  configure(cbc, intTol, handler, log);
  if (stop.maxSeconds > 0) {
    cbc.setUseElapsedTime(true); // the user waits on the clock, not on the processor
    cbc.setMaximumSeconds(stop.maxSeconds);
  }
  const StopHandler stopHandler(stop);
  cbc.passInEventHandler(&stopHandler);
  cbc.initialSolve();
  startFromRoundedRelaxation(cbc, m);
  cbc.branchAndBound();
  if (stop.now())
    return Verdict::Stopped;
  if (cbc.bestSolution() && cbc.isProvenOptimal()) {
    x.assign(cbc.bestSolution(), cbc.bestSolution() + m.numvar);
    obj = cbc.getObjValue() + m.cfix;
    return Verdict::Optimal;
  }
  if (cbc.isSecondsLimitReached()) {
    if (cbc.bestSolution()) {
      x.assign(cbc.bestSolution(), cbc.bestSolution() + m.numvar);
      obj = cbc.getObjValue() + m.cfix;
    }
    return Verdict::TimeLimit;
  }
  if (cbc.isProvenInfeasible())
    return Verdict::Infeasible;
  if (cbc.isContinuousUnbounded() || cbc.isProvenDualInfeasible())
    return Verdict::Unbounded;
  return Verdict::None;
}

Verdict CbcMip::fixAndResolve(const MskModel& m, const std::vector<double>& x, double obj, MskSolution& sol,
                              const SolveLog& log) {
  MskModel fixed = m;
  for (int j = 0; j < m.numvar; ++j)
    if (m.isInt[j]) {
      const double r = std::round(x[j]);
      fixed.setVarBounds(j, r, r);
    }
  const Verdict v = ClpLp::solve(fixed, sol, log);
  if (v != Verdict::Optimal)
    return Verdict::None;
  return sameObjective(sol.primalObj, obj) ? Verdict::Optimal : Verdict::Feasible;
}

Verdict CbcMip::solve(const MskModel& m, MskSolution& sol, const SolveLog& log, const SolveStop& stop) {
  const MskModel tight = withDecimalBounds(BigMTightener::tighten(m));
  Verdict last = Verdict::None;
  bool infeasible = false;
  for (const double tol : kIntTols) {
    std::vector<double> x;
    double obj = 0.0;
    const Verdict v = branchAndBound(tight, tol, x, obj, log, stop);
    if (v == Verdict::Stopped)
      return v;
    if (v == Verdict::TimeLimit) {
      // The best point found stands only once its integers are fixed and the LP re-solved.
      sol.defined = false;
      if (!x.empty() && fixAndResolve(m, x, obj, sol, log) != Verdict::None)
        sol.defined = true;
      return v;
    }
    if (v == Verdict::Optimal) {
      last = fixAndResolve(m, x, obj, sol, log);
      if (last == Verdict::Optimal)
        return last;
      if (last == Verdict::None)
        last = Verdict::Feasible;
    } else if (v == Verdict::Infeasible && last == Verdict::None) {
      // A node pruned inside the tolerance can hide the only feasible region: "no
      // solution" must hold at the tighter tolerance too.
      infeasible = true;
    } else {
      return last == Verdict::None ? v : last;
    }
  }
  return last == Verdict::None && infeasible ? Verdict::Infeasible : last;
}

} // namespace qv::msk
