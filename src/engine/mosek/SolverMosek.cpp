/*
 * Translates the engine's model into a MOSEK task, optimises it and copies the results back.
 * ResolverModeloControlado makes the task, loads it through CarregarModelo, writes the .lp file
 * and optimises. It then reads status, objective and solution and writes the .sol file. When no
 * optimum was reached and no time limit was hit, it writes and reads an infeasibility report.
 * Tasks and environments sit in unique_ptr owners, so they are freed on every exit, including an
 * EMosek thrown by VerificarMosek.
 */
#include "engine/mosek/SolverMosek.h"

#include "engine/ScopedMs.h"

#include <cstdio>
#include <functional>
#include <filesystem>
#include <vector>

namespace solver_mosek {

namespace {

// Fills the side of a bound that its key (LO, UP or FR) leaves open.
constexpr double kInfinito = 1.0e30;
// Solution slots passed to MOSEK: the basic one for linear models, the integer one when any
// variable is integer.
constexpr int kSolBasica = 1;
constexpr int kSolInteira = 2;

// Deleter for task owners; MSK_deletetask takes the handle by address.
struct LiberadorTarefa {
  void operator()(MskTask* task) const {
    MSKtask_t t = task;
    MSK_deletetask(&t);
  }
};
using Tarefa = std::unique_ptr<MskTask, LiberadorTarefa>;

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The arrays MSK_inputdata takes, rebuilt for every call.
struct DadosTarefa {
  std::vector<int> bkc, bkx, ptrb, ptre, sub;
  std::vector<double> blc, buc, blx, bux, c, val;
};

// One bound per row, in order: >= gives a lower bound, <= an upper one, and any other direction
// fixes the row at its RHS.
void LimitesLinhas(const qv::TRestr& restr, DadosTarefa& d) {
  for (std::int32_t i = 0; i < restr.Count(); ++i) {
    const double rhs = restr.RHS[i];
    switch (restr.Dir[i]) {
    case qv::sgMaiorIgual:
      d.bkc.push_back(MSK_BK_LO), d.blc.push_back(rhs), d.buc.push_back(kInfinito);
      break;
    case qv::sgMenorIgual:
      d.bkc.push_back(MSK_BK_UP), d.blc.push_back(-kInfinito), d.buc.push_back(rhs);
      break;
    default:
      d.bkc.push_back(MSK_BK_FX), d.blc.push_back(rhs), d.buc.push_back(rhs);
      break;
    }
  }
}

void Colunas(const qv::TVarList& vars, DadosTarefa& d) {
  for (std::int32_t j = 0; j < vars.Count(); ++j) {
    const qv::TVar& v = vars[j];
    double custo = 0.0;
    d.ptrb.push_back(static_cast<int>(d.sub.size()));
    for (std::int32_t k = 0; k < v.RestrNum(); ++k) {
      if (v.RestrLin(k) == 1)
        custo = v.RestrVal(k);
      else
        d.sub.push_back(v.RestrLin(k) - 2), d.val.push_back(v.RestrVal(k));
    }
    d.ptre.push_back(static_cast<int>(d.sub.size()));
    d.c.push_back(custo);
    // A variable with Faixa is boxed between Min and Max, and fixed when they are equal; without
    // it the column is free.
    if (v.Faixa)
      d.bkx.push_back(v.Min == v.Max ? MSK_BK_FX : MSK_BK_RA), d.blx.push_back(v.Min), d.bux.push_back(v.Max);
    else
      d.bkx.push_back(MSK_BK_FR), d.blx.push_back(-kInfinito), d.bux.push_back(kInfinito);
  }
  // One entry beyond every ptre, so sub and val are never empty even for a model with no entries;
  // no column's range covers it.
  d.sub.push_back(0), d.val.push_back(0.0);
}

void CarregarModelo(MSKtask_t task, const qv::TRestr& restr, const qv::TVarList& vars) {
  const int m = restr.Count(), n = vars.Count();
  DadosTarefa d;
  LimitesLinhas(restr, d);
  Colunas(vars, d);
  // A failed load throws EMosek, and the caller's Tarefa owner then deletes the task. Name and
  // type calls below are not checked.
  VerificarMosek(MSK_inputdata(task, m, n, m, n, d.c.data(), 0.0, d.ptrb.data(), d.ptre.data(), d.sub.data(),
                               d.val.data(), d.bkc.data(), d.blc.data(), d.buc.data(), d.bkx.data(),
                               d.blx.data(), d.bux.data()));
  for (int i = 0; i < m; ++i)
    MSK_putname(task, MSK_PI_CON, i, Trim(restr.Nome[i]).c_str());
  for (int j = 0; j < n; ++j)
    MSK_putname(task, MSK_PI_VAR, j, Trim(vars[j].Nome8ch()).c_str());
  for (int j = 0; j < n; ++j)
    if (vars[j].VarType == qv::vtInt)
      MSK_putvartype(task, j, MSK_VAR_TYPE_INT);
}

std::vector<double> Fatia(MSKtask_t task, int sol, int item, int count) {
  std::vector<double> v(static_cast<std::size_t>(count), 0.0);
  MSK_getsolutionslice(task, sol, item, 0, count, v.data());
  return v;
}

// Also sets ranging from the bound duals: AllowDec is Coef - slx and AllowInc is Coef + sux. For
// example, Coef 5, slx 2 and sux 1 give 3 and 6.
void LerSolucao(MSKtask_t task, int sol, qv::TRestr& restr, qv::TVarList& vars) {
  const int m = restr.Count(), n = vars.Count();
  const auto xx = Fatia(task, sol, MSK_SOL_ITEM_XX, n);
  const auto xc = Fatia(task, sol, MSK_SOL_ITEM_XC, m);
  const auto slx = Fatia(task, sol, MSK_SOL_ITEM_SLX, n);
  const auto sux = Fatia(task, sol, MSK_SOL_ITEM_SUX, n);
  for (int j = 0; j < n; ++j) {
    qv::TVar& v = vars[j];
    v.SetRes(xx[j]);
    v.AllowDec = v.Coef - slx[j];
    v.AllowInc = v.Coef + sux[j];
  }
  for (int i = 0; i < m; ++i)
    restr.Res[i] = xc[i];
}

// A report left by an earlier model would flag rows and bounds of this one: it goes
// before the new one is written.
void RelatorioInviabilidade(MSKtask_t task, const std::string& fileBase, qv::TRestr& restr,
                            qv::TVarList& vars) {
  const std::string arquivo = fileBase + ".inv";
  std::error_code ec;
  std::filesystem::remove(arquivo, ec);
  // Only linear models get a report, taken from the basic solution.
  if (!vars.IntSolution()) {
    MSKtask_t inv = nullptr;
    if (MSK_getinfeasiblesubproblem(task, kSolBasica, &inv) == MSK_RES_OK) {
      // The subproblem task is deleted when this block ends.
      const Tarefa guarda(inv);
      MSK_writedata(inv, arquivo.c_str());
    }
  }
  // Runs in every case. With no file written, the open fails and every flag stays as it was.
  LerRelatorioInviabilidade(arquivo, restr, vars);
}

} // namespace

EMosek::EMosek(int code) : std::runtime_error(Mensagem(code)), m_code(code) {}

std::string EMosek::Mensagem(int code) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Erro no MOSEK número %d", code);
  return buf;
}

void VerificarMosek(int code) {
  if (code != 0)
    throw EMosek(code);
}

MSKenv_t CriarAmbienteMosek() {
  MSKenv_t env = nullptr;
  // If makeenv fails, it throws before any owner exists. From here the guard frees env if initenv
  // fails, and release hands it to the caller.
  VerificarMosek(MSK_makeenv(&env, nullptr, nullptr, ""));
  AmbienteMosek guarda(env);
  VerificarMosek(MSK_initenv(env));
  return guarda.release();
}

void LiberarAmbienteMosek(MSKenv_t& Env) {
  MSK_deleteenv(&Env);
}

bool ResolverModelo(MSKenv_t Env, qv::TRestr& Restr, qv::TVarList& Vars, double& PrimalObj, double& DualObj,
                    const std::string& FileBase, int& RetCode) {
  const qv::SolveOutcome r = ResolverModeloControlado(Env, Restr, Vars, FileBase, {});
  // Copied whatever the outcome, so on failure these hold SolveOutcome's initial values.
  PrimalObj = r.objective;
  DualObj = r.dualObjective;
  RetCode = r.status;
  return r.optimal;
}

namespace {

// Called by MOSEK with the caller's std::function as handle; returning 1 asks the optimiser to
// stop.
MSKint32t PerguntarCancelado(MSKtask_t, void* handle) {
  return (*static_cast<const std::function<bool()>*>(handle))() ? 1 : 0;
}

} // namespace

qv::SolveOutcome ResolverModeloControlado(MSKenv_t Env, qv::TRestr& Restr, qv::TVarList& Vars,
                                          const std::string& FileBase, const qv::SolveControl& Controle) {
  qv::SolveOutcome out;
  // References into out, so the code below fills its fields directly.
  double& PrimalObj = out.objective;
  double& DualObj = out.dualObjective;
  int& RetCode = out.status;
  MSK_echoenv(Env, MSK_STREAM_MSG, "Preparando tarefa de otimizando no MOSEK\r");
  MSKtask_t raw = nullptr;
  VerificarMosek(MSK_maketask(Env, Restr.Count(), Vars.Count(), &raw));
  const Tarefa task(raw);
  MSK_echotask(raw, MSK_STREAM_MSG, "Defining the problem data.\r");
  CarregarModelo(raw, Restr, Vars);
  const int sol = Vars.IntSolution() ? kSolInteira : kSolBasica;
  MSK_putintparam(raw, MSK_IPAR_LOG, 0);
  // Set on every solve; the limit is MOSEK's MIO one, for the integer search.
  VerificarMosek(MSK_putdouparam(raw, MSK_DPAR_MIO_MAX_TIME, Controle.tempoLimite));
  // The callback is registered only when a cancel function is set. The const_cast only fits the
  // void* parameter, since the callback only calls the function.
  if (Controle.cancelado)
    VerificarMosek(MSK_putcallbackfunc(raw, PerguntarCancelado, const_cast<std::function<bool()>*>(&Controle.cancelado)));
  MSK_echotask(raw, MSK_STREAM_MSG, "Iniciar Otimização\r");
  {
    const qv::ScopedMs timed(out.arquivosMs);
    MSK_writedata(raw, (FileBase + ".lp").c_str());
  }
  RetCode = MSK_optimize(raw);
  // A stop by the callback or by the time limit is told apart by the return code. Any other
  // non-zero code returns with the model untouched, while a time limit goes on to read whatever
  // point exists.
  out.cancelado = RetCode == MSK_RES_TRM_USER_CALLBACK;
  out.limiteTempo = RetCode == MSK_RES_TRM_MAX_TIME;
  if (RetCode != 0 && !out.limiteTempo)
    return out;
  int prosta = 0, solsta = 0;
  double info[7] = {};
  if (MSK_getsolutioninf(raw, sol, &prosta, &solsta, &PrimalObj, &info[0], &info[1], &info[2], &info[3],
                         &DualObj, &info[4], &info[5], &info[6]) != MSK_RES_OK)
    return out; // the time limit came before any point
  // A time limit never counts as optimal, even with an optimal status.
  out.optimal = !out.limiteTempo && (solsta == MSK_SOL_STA_OPTIMAL || solsta == MSK_SOL_STA_INTEGER_OPTIMAL);
  LerSolucao(raw, sol, Restr, Vars);
  {
    const qv::ScopedMs timed(out.arquivosMs);
    MSK_writesolution(raw, sol, (FileBase + ".sol").c_str());
  }
  // A point kept without proof must hold every row of the model as built.
  out.melhorPonto = out.limiteTempo && solsta == MSK_SOL_STA_INTEGER_FEASIBLE && qv::AtendeTodasRestricoes(Restr, Vars);
  // Reached only after a completed solve, so a time limit or a cancel never produces a report.
  if (!out.optimal && !out.limiteTempo)
    RelatorioInviabilidade(raw, FileBase, Restr, Vars);
  return out;
}

} // namespace solver_mosek
