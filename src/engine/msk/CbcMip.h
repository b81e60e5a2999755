#pragma once

#include "engine/msk/ClpLp.h"

namespace qv::msk {

// Mixed-integer programs on Cbc. Every optimum is checked by fixing the integers at their
// rounded values and re-solving the linear program: the reported point is that LP's, so
// it satisfies every row, and its bound duals are the LP's.
class CbcMip {
public:
  static Verdict solve(const MskModel& m, MskSolution& sol, const SolveLog& log = {});

private:
  static Verdict branchAndBound(const MskModel& m, double intTol, std::vector<double>& x, double& obj,
                                const SolveLog& log);
  static Verdict fixAndResolve(const MskModel& m, const std::vector<double>& x, double obj, MskSolution& sol,
                               const SolveLog& log);
};

} // namespace qv::msk
