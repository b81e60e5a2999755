#pragma once

#include "engine/Solver.h"
#include "engine/SolverBackend.h"
#include "engine/msk/mosek.h"

#include <memory>
#include <stdexcept>
#include <string>

// MOSEK back-end of the model of engine/Solver.h.
namespace solver_mosek {

// A failed library call: "Erro no MOSEK número %d" with the library's return code.
class EMosek : public std::runtime_error {
public:
  explicit EMosek(int code);
  int Code() const { return m_code; }

private:
  static std::string Mensagem(int code);
  int m_code;
};

// Raises EMosek when code is not 0.
void VerificarMosek(int code);

// The environment of one optimisation; raises EMosek when it cannot be made.
MSKenv_t CriarAmbienteMosek();
// Frees the environment (the return code is not checked).
void LiberarAmbienteMosek(MSKenv_t& Env);

struct LiberadorAmbiente {
  void operator()(MskEnvironment* env) const {
    MSKenv_t e = env;
    LiberarAmbienteMosek(e);
  }
};
// The environment held for the length of one optimisation.
using AmbienteMosek = std::unique_ptr<MskEnvironment, LiberadorAmbiente>;

// Solves the model (as a mixed-integer program when any variable is integer) and writes
// the results back into it. Leaves FileBase + ".lp" (the model), FileBase + ".sol" (when
// the optimiser reached a verdict) and, for a linear model without an optimum,
// FileBase + ".inv" (an irreducible infeasible subset) whose rows and bounds are flagged
// in Inv, InvMin and InvMax. RetCode is MSK_optimize's return code; PrimalObj, DualObj
// and the results are written only when it is 0. Returns true for a proven optimum;
// raises EMosek when the task cannot be made or loaded.
bool ResolverModelo(MSKenv_t Env, qv::TRestr& Restr, qv::TVarList& Vars, double& PrimalObj, double& DualObj,
                    const std::string& FileBase, int& RetCode);
// The same under a time limit for whole-number searches and the caller's cancel request
// (see SolveOutcome for what comes back).
qv::SolveOutcome ResolverModeloControlado(MSKenv_t Env, qv::TRestr& Restr, qv::TVarList& Vars,
                                          const std::string& FileBase, const qv::SolveControl& Controle);

// Reads an infeasibility report and sets the flags of the rows and bounds it names:
// a variable's bound where "<=" stands within three characters before (lower) or after
// (upper) the first occurrence of its name from "BOUNDS" on; a row where its name stands
// after a blank (or a blank and a double quote) and before a colon. Flags only turn true.
void LerRelatorioInviabilidade(const std::string& Arquivo, qv::TRestr& Restr, qv::TVarList& Vars);

} // namespace solver_mosek
