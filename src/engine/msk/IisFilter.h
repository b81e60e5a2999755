#pragma once

#include "engine/msk/MskModel.h"

#include <optional>

namespace qv::msk {

// An irreducible infeasible subset of the rows and column bounds of a linear model,
// found by a deletion filter: each member is dropped in turn and stays dropped when the
// rest is still infeasible. Every member of the result is necessary.
class IisFilter {
public:
  // The subproblem: every column, only the rows of the subset, only the bounds of the
  // subset, zero costs, no integrality. Empty when the model's rows and bounds are feasible
  // (integrality ignored) or the solver cannot decide.
  static std::optional<MskModel> find(const MskModel& m);
};

} // namespace qv::msk
