#pragma once

#include "engine/msk/MskModel.h"
#include "engine/msk/MskSolution.h"

#include <cstdio>
#include <functional>
#include <memory>

class ClpSimplex;
class CoinMessageHandler;

namespace qv::msk {

// Verdict of one solve.
// Feasible: a point was found but its optimality is not proven.
// TimeLimit: the search ran out of time (with a point when the solution is Feasible-like);
// Stopped: the caller's callback asked to stop.
enum class Verdict { Optimal, Feasible, Infeasible, Unbounded, None, TimeLimit, Stopped };

// When a search must stop: a time limit in seconds (0 none) and the caller's request.
struct SolveStop {
  double maxSeconds = 0.0;
  std::function<bool()> requested;
  bool now() const { return requested && requested(); }
};

// Where solver chatter goes (nowhere at level 0).
struct SolveLog {
  int level = 0;
  std::FILE* file = nullptr;
};

// Largest row or bound violation a reported solution may carry.
inline constexpr double kFeasTol = 5e-7;

// Linear programs on Clp.
class ClpLp {
public:
  // A Clp model of m; with objective false the costs are zero (a feasibility problem).
  static std::unique_ptr<ClpSimplex> build(const MskModel& m, bool objective);
  // Solves the linear program (integrality ignored) and fills sol for an optimum.
  static Verdict solve(const MskModel& m, MskSolution& sol, const SolveLog& log = {});
  // Feasibility of the rows and bounds of m whatever the costs.
  static Verdict feasibility(ClpSimplex& s);
  // Attaches the log to a Clp model (or silences it).
  static void attachLog(ClpSimplex& s, CoinMessageHandler& handler, const SolveLog& log);

private:
  static Verdict verdictOf(const ClpSimplex& s);
  static bool take(const MskModel& m, const ClpSimplex& s, MskSolution& sol);
};

} // namespace qv::msk
