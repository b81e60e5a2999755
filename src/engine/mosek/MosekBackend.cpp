#include "engine/mosek/MosekBackend.h"

#include "engine/mosek/SolverMosek.h"

namespace solver_mosek {

qv::SolveOutcome MosekBackend::resolverModelo(qv::TRestr& restr, qv::TVarList& vars,
                                              const std::string& fileBase) {
  const AmbienteMosek env(CriarAmbienteMosek());
  qv::SolveOutcome outcome;
  outcome.optimal = ResolverModelo(env.get(), restr, vars, outcome.objective, outcome.dualObjective, fileBase,
                                   outcome.status);
  return outcome;
}

} // namespace solver_mosek
