/*
 * Forwards the controlled solve of the shared back-end interface to ResolverModeloControlado,
 * passing its arguments unchanged and returning its outcome.
 */
#include "engine/gusek/GusekBackend.h"

#include "engine/gusek/SolverGusek.h"

namespace solver_gusek {

qv::SolveOutcome GusekBackend::resolverModelo(qv::TRestr& restr, qv::TVarList& vars, const std::string& fileBase,
                                              const qv::SolveControl& controle) {
  return ResolverModeloControlado(restr, vars, fileBase, controle);
}

} // namespace solver_gusek
