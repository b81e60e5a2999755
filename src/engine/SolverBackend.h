#pragma once

#include <functional>
#include <string>

namespace qv {

class TRestr;
class TVarList;

// How long a whole-number search may run and how a caller stops it.
struct SolveControl {
  double tempoLimite = 0.0;        // seconds for a whole-number search; 0: no limit
  std::function<bool()> cancelado; // polled while solving; true stops the solve
};

// Outcome of one ResolverModelo call, common to both back-ends.
struct SolveOutcome {
  bool optimal = false; // an optimum was proven and the model's results were written
  bool limiteTempo = false; // the time limit stopped a whole-number search
  // With limiteTempo: the results written are the best point found, which satisfies every
  // row but is not proven optimal. Without it no point was found in time.
  bool melhorPonto = false;
  bool cancelado = false; // the caller stopped the solve; no results
  bool temResultados() const { return optimal || melhorPonto; }
  double objective = 0.0; // primal objective (GLPK: ObjVal); written only when the solver reached a verdict
  double dualObjective = 0.0;
  int status = 0; // the library's status (GLPK solution status, MOSEK optimise return code)
  double arquivosMs = 0.0; // milliseconds spent writing the back-end's model and solution files
};

// One solver back-end: turns a filled model into the library's problem, solves it
// and writes the results back into the same objects.
class SolverBackend {
public:
  virtual ~SolverBackend() = default;

  // "msk" or "gsk": the name of the files the optimisation leaves in the temporary folder.
  virtual std::string filePrefix() const = 0;
  // Human name ("MOSEK", "GLPK").
  virtual std::string name() const = 0;
  // What the program's solver command shows: the name of the back-end module it links.
  virtual std::string caption() const { return name(); }
  // Solves the model; fileBase is a path without extension for the model and solution files.
  virtual SolveOutcome resolverModelo(TRestr& restr, TVarList& vars, const std::string& fileBase,
                                      const SolveControl& controle) = 0;
  SolveOutcome resolverModelo(TRestr& restr, TVarList& vars, const std::string& fileBase) {
    return resolverModelo(restr, vars, fileBase, SolveControl{});
  }
};

} // namespace qv
