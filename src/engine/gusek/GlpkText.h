#pragma once

#include <string>

struct glp_prob;

namespace solver_gusek {

// GLPK's model and solution files, character for character as glp_write_lp, glp_print_sol
// and glp_print_mip write them, built in memory: the library formats every number through
// its own printf and writes in small pieces, which cost more than solving a blend.
class GlpkText {
public:
  // The model in CPLEX LP format.
  static std::string lp(glp_prob* p);
  // The basic solution as printed.
  static std::string sol(glp_prob* p);
  // The MIP solution as printed.
  static std::string mip(glp_prob* p);
};

} // namespace solver_gusek
