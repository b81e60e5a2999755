#pragma once

#include "engine/msk/MskModel.h"

#include <vector>

namespace qv::msk {

// One solution of a task with the measures MSK_getsolutioninf reports.
struct MskSolution {
  bool defined = false;
  int prosta = 0;
  int solsta = 0;
  double primalObj = 0.0;
  double dualObj = 0.0;
  double maxpbi = 0.0, maxpcni = 0.0, maxpeqi = 0.0, maxinti = 0.0;
  double maxdbi = 0.0, maxdcni = 0.0, maxdeqi = 0.0;
  std::vector<double> xc, xx, y, slc, suc, slx, sux;

  // Fills values, activities, bound duals, objectives and measures from a primal point,
  // the column reduced costs and the row duals of a minimisation.
  void fill(const MskModel& m, const std::vector<double>& x, const std::vector<double>& redCost,
            const std::vector<double>& rowDual);
  // Sizes every item for the model and leaves it zero (a verdict without a point).
  void clear(const MskModel& m);
  // Largest primal violation of any row or bound.
  double maxPrimalViolation() const;
};

} // namespace qv::msk
