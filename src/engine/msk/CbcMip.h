#pragma once

#include "engine/msk/ClpLp.h"

namespace qv::msk {

// Mixed-integer programs on Cbc. Every optimum is checked by fixing the integers at their
// rounded values and re-solving the linear program: the reported point is that LP's, so
// it satisfies every row, and its bound duals are the LP's.
class CbcMip {
public:
  // TimeLimit with a defined solution: the best point found when the limit was reached
  // (re-solved with its integers fixed), not proven optimal; TimeLimit with none: no point
  // was found in time. Stopped: the caller asked to stop; no solution.
  static Verdict solve(const MskModel& m, MskSolution& sol, const SolveLog& log = {}, const SolveStop& stop = {});

private:
  static Verdict branchAndBound(const MskModel& m, double intTol, std::vector<double>& x, double& obj,
                                const SolveLog& log, const SolveStop& stop);
  static Verdict fixAndResolve(const MskModel& m, const std::vector<double>& x, double obj, MskSolution& sol,
                               const SolveLog& log);
};

} // namespace qv::msk
