/*
 * Plugs MOSEK into the back-end interface: every solve makes its own environment, freed when the
 * call returns or throws.
 */
#include "engine/mosek/MosekBackend.h"

#include "engine/mosek/SolverMosek.h"

namespace solver_mosek {

qv::SolveOutcome MosekBackend::resolverModelo(qv::TRestr& restr, qv::TVarList& vars, const std::string& fileBase,
                                              const qv::SolveControl& controle) {
  const AmbienteMosek env(CriarAmbienteMosek());
  return ResolverModeloControlado(env.get(), restr, vars, fileBase, controle);
}

} // namespace solver_mosek
