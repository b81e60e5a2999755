#pragma once

namespace qv {

struct ModelInput;

// What a solution's rows may hand to the model: finite costs, rates, limits and contents
// within the ranges the columns and the solvers can take. A value outside them is an
// error in the data (a typo, a broken import), refused with the solution and the row
// named before any back-end sees it.
class ModelInputCheck {
public:
  // Highest cost per tonne in reais: far above any raw material, far below what makes
  // the objective meaningless for the simplex.
  static constexpr double kCustoMax = 1e9;
  // Highest magnitude of a limit or a content (the model's free nutrient bound).
  static constexpr double kValorMax = 1e9;

  // Raises EUserException naming the solution and the row.
  static void validar(const ModelInput& in);
};

} // namespace qv
