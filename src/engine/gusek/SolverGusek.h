#pragma once

#include "engine/Solver.h"
#include "engine/SolverBackend.h"

#include <string>

// GLPK back-end of the model of engine/Solver.h.
namespace solver_gusek {

// Solves the model with GLPK (as a mixed-integer program when any variable is integer)
// and writes the results back into it. Leaves FileBase + ".lp" (the model, CPLEX LP) and,
// on success, FileBase + ".sol" (GLPK's printed solution). ObjVal is written only on
// success; Status holds GLPK's solution status once a solver call returned 0.
// Returns true when a proven optimum was found; a solver failure is only a false result.
bool ResolverModelo(qv::TRestr& Restr, qv::TVarList& Vars, double& ObjVal, const std::string& FileBase,
                    int& Status);
// The same under a time limit for whole-number searches and the caller's cancel request
// (see SolveOutcome for what comes back; status is GLPK's solution status).
qv::SolveOutcome ResolverModeloControlado(qv::TRestr& Restr, qv::TVarList& Vars, const std::string& FileBase,
                                          const qv::SolveControl& Controle);

} // namespace solver_gusek
