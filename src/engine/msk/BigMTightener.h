#pragma once

#include "engine/msk/MskModel.h"

namespace qv::msk {

// Shrinks big-M coefficients of binaries before branch and bound. A row
// "a'x - M y <= u" with y binary and a'x never above R (from the bounds the rows imply)
// keeps its integer solutions when M becomes R - u, while its relaxation no longer lets
// y sit at a'x / 1e8, inside any integrality tolerance. The blends' group rows carry
// M = 1e8 against group totals of a few hundred.
class BigMTightener {
public:
  // The model with every such coefficient tightened; rows, bounds and costs unchanged.
  static MskModel tighten(const MskModel& m);

private:
  // Column bounds implied by the rows, a few rounds of activity propagation.
  static void impliedBounds(const MskModel& m, std::vector<double>& lo, std::vector<double>& up);
};

} // namespace qv::msk
