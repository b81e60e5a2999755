#pragma once

#include <vector>

struct glp_prob;

namespace solver_gusek {

// Shrinks big-M coefficients of binaries before branch and bound. In a row
// "a'x - M y <= u" with y binary and a'x never above R (by the bounds the rows imply),
// M can become R - u without losing an integer solution, while the relaxation no longer
// lets y sit at a'x / M, inside the integrality tolerance. The blends' group rows carry
// M = 1e8 against group totals of a few hundred.
class BigMTightener {
public:
  // Rewrites those coefficients of p in place; bounds and costs stay as they are.
  explicit BigMTightener(glp_prob* p);
  // Puts the rewritten rows back as they were, so that activities and the printed
  // solution are those of the model as built.
  void restore() const;

private:
  struct Row {
    int index;
    std::vector<int> ind; // 1-based, as GLPK takes them
    std::vector<double> val;
  };
  glp_prob* m_p;
  std::vector<Row> m_original;
};

} // namespace solver_gusek
