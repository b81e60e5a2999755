#include "engine/gusek/GusekBackend.h"

#include "engine/gusek/SolverGusek.h"

namespace solver_gusek {

qv::SolveOutcome GusekBackend::resolverModelo(qv::TRestr& restr, qv::TVarList& vars,
                                              const std::string& fileBase) {
  qv::SolveOutcome outcome;
  outcome.optimal = ResolverModelo(restr, vars, outcome.objective, fileBase, outcome.status);
  return outcome;
}

} // namespace solver_gusek
