/*
 * Carries one task through input and optimisation. input checks the caller's arrays, copies them
 * into a packed model and drops both solutions. optimize then sends the model to the integer or
 * the linear solver, depending on whether any column is integer. It turns the verdict into a
 * result code and the status fields of the solution it filled. solution() hands out only the
 * solution that optimize defined.
 */
#include "engine/msk/MskTask.h"

#include "engine/msk/CbcMip.h"
#include "engine/msk/ClpLp.h"
#include "engine/msk/MskEnvironment.h"
#include "engine/msk/mosek.h"

#include <cmath>

using qv::msk::MskSolution;
using qv::msk::Verdict;

namespace {

// The key check only tests that each key lies in the numeric range MSK_BK_LO..MSK_BK_RA, and that
// no bound value is NaN.
bool validKeys(const int* keys, const double* lo, const double* up, int n) {
  for (int k = 0; k < n; ++k)
    if (keys[k] < MSK_BK_LO || keys[k] > MSK_BK_RA || std::isnan(lo[k]) || std::isnan(up[k]))
      return false;
  return true;
}

// The simplex code asserts on objective values of 1e25 and more; matrix values that
// large are as meaningless. Both are refused before the model is taken.
constexpr double kMaxValue = 1e20;

bool finiteValues(const double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(v[k]) || std::fabs(v[k]) > kMaxValue)
      return false;
  return true;
}

bool validMatrix(int numcon, int numvar, const int* aptrb, const int* aptre, const int* asub,
                 const double* aval) {
  for (int j = 0; j < numvar; ++j) {
    // asub and aval may be null only when every column is empty. For example, aptrb[j]=3 with
    // aptre[j]=3 is an empty column and reads no entry.
    if (aptrb[j] < 0 || aptre[j] < aptrb[j] || (aptre[j] > aptrb[j] && (!asub || !aval)))
      return false;
    for (int k = aptrb[j]; k < aptre[j]; ++k)
      if (asub[k] < 0 || asub[k] >= numcon)
        return false;
  }
  return true;
}

void setStatus(MskSolution& sol, Verdict v, bool integer) {
  switch (v) {
  case Verdict::Optimal:
    sol.prosta = MSK_PRO_STA_PRIM_AND_DUAL_FEAS;
    sol.solsta = integer ? MSK_SOL_STA_INTEGER_OPTIMAL : MSK_SOL_STA_OPTIMAL;
    break;
  case Verdict::Feasible:
    sol.prosta = MSK_PRO_STA_UNKNOWN;
    sol.solsta = integer ? MSK_SOL_STA_INTEGER_FEASIBLE : MSK_SOL_STA_PRIM_FEAS;
    break;
  case Verdict::Infeasible:
    sol.prosta = MSK_PRO_STA_PRIM_INFEAS;
    sol.solsta = MSK_SOL_STA_UNKNOWN;
    break;
  // Unbounded and every other verdict that reaches here are reported as dual infeasible.
  default:
    sol.prosta = MSK_PRO_STA_DUAL_INFEAS;
    sol.solsta = MSK_SOL_STA_UNKNOWN;
    break;
  }
}

} // namespace

const MskSolution* MskTask::solution(int whichsol) const {
  const MskSolution* s = whichsol == MSK_SOL_BAS ? &basic : whichsol == MSK_SOL_ITG ? &integer : nullptr;
  return s && s->defined ? s : nullptr;
}

int MskTask::optimize() {
  // Both solutions are reset, but only the one matching the problem kind gets filled.
  basic = MskSolution{};
  integer = MskSolution{};
  const bool mip = model.hasIntegers();
  MskSolution& sol = mip ? integer : basic;
  sol.clear(model);
  const qv::msk::SolveLog log{logLevel, logLevel > 0 && env ? env->log() : nullptr};
  qv::msk::SolveStop stop;
  stop.maxSeconds = maxTime;
  if (callback)
    stop.requested = [this] { return callback(this, callbackHandle) != 0; };
  // Stop checks run both before the solve and, for a linear program, after it. ClpLp::solve takes
  // no stop, so a request made during that solve is seen only once it returns.
  if (stop.now()) {
    sol = MskSolution{};
    return MSK_RES_TRM_USER_CALLBACK;
  }
  const Verdict v =
      mip ? qv::msk::CbcMip::solve(model, sol, log, stop) : qv::msk::ClpLp::solve(model, sol, log);
  if (v == Verdict::Stopped || (!mip && stop.now())) {
    sol = MskSolution{};
    return MSK_RES_TRM_USER_CALLBACK;
  }
  if (v == Verdict::TimeLimit) {
    // A time-limited search that found a point reports it as feasible. Without a point, the
    // solution stays undefined and solution() returns null.
    if (sol.defined)
      setStatus(sol, Verdict::Feasible, mip);
    return MSK_RES_TRM_MAX_TIME;
  }
  if (v == Verdict::None) {
    sol = MskSolution{};
    return MSK_RES_ERR_NO_VERDICT;
  }
  if (v == Verdict::Infeasible || v == Verdict::Unbounded)
    sol.clear(model);
  setStatus(sol, v, mip);
  return MSK_RES_OK;
}

int MskTask::input(int numcon, int numvar, const double* c, double cfix, const int* aptrb, const int* aptre,
                   const int* asub, const double* aval, const int* bkc, const double* blc, const double* buc,
                   const int* bkx, const double* blx, const double* bux) {
  if (numcon < 0 || numvar < 0 || !std::isfinite(cfix))
    return MSK_RES_ERR_ARGUMENT;
  if ((numvar > 0 && (!c || !aptrb || !aptre || !bkx || !blx || !bux)) ||
      (numcon > 0 && (!bkc || !blc || !buc)))
    return MSK_RES_ERR_NULL_POINTER;
  if (!validMatrix(numcon, numvar, aptrb, aptre, asub, aval))
    return MSK_RES_ERR_INDEX;
  if (!validKeys(bkc, blc, buc, numcon) || !validKeys(bkx, blx, bux, numvar))
    return MSK_RES_ERR_BOUND_KEY;
  if (!finiteValues(c, numvar))
    return MSK_RES_ERR_HUGE_VALUE;
  // Only the entries in each column's aptrb..aptre slice are checked, the same slice that is
  // copied below.
  for (int j = 0; j < numvar; ++j)
    if (!finiteValues(aval + aptrb[j], aptre[j] - aptrb[j]))
      return MSK_RES_ERR_HUGE_VALUE;
  qv::msk::MskModel& m = model;
  m.numcon = numcon;
  m.numvar = numvar;
  m.c.assign(c, c + numvar);
  m.cfix = cfix;
  m.start.clear(), m.len.clear(), m.sub.clear(), m.val.clear();
  for (int j = 0; j < numvar; ++j) {
    // Columns are repacked end to end, so gaps between the caller's slices are not kept.
    m.start.push_back(static_cast<int>(m.sub.size()));
    m.len.push_back(aptre[j] - aptrb[j]);
    m.sub.insert(m.sub.end(), asub + aptrb[j], asub + aptre[j]);
    m.val.insert(m.val.end(), aval + aptrb[j], aval + aptre[j]);
  }
  m.bkc.assign(bkc, bkc + numcon), m.blc.assign(blc, blc + numcon), m.buc.assign(buc, buc + numcon);
  m.bkx.assign(bkx, bkx + numvar), m.blx.assign(blx, blx + numvar), m.bux.assign(bux, bux + numvar);
  // The resizes keep the names and integer flags of indices that still exist. New indices get
  // empty names and continuous columns.
  m.conName.resize(numcon);
  m.varName.resize(numvar);
  m.isInt.resize(numvar, 0);
  basic = MskSolution{};
  integer = MskSolution{};
  return MSK_RES_OK;
}
