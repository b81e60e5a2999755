// The C entry points: argument checks, then the environment and task objects.
#include "engine/msk/mosek.h"

#include "engine/WholeFile.h"
#include "engine/msk/IisFilter.h"
#include "engine/msk/LpWriter.h"
#include "engine/msk/MskEnvironment.h"
#include "engine/msk/MskTask.h"
#include "engine/msk/SolutionWriter.h"

#include <cmath>
#include <new>

namespace {

// No exception may cross into C callers.
template <class F> MSKrescodee guarded(F&& f) noexcept {
  // Every entry point that allocates or builds text runs inside this wrapper. std::bad_alloc
  // becomes MSK_RES_ERR_SPACE and any other exception becomes MSK_RES_ERR_INTERNAL, instead of
  // unwinding through C frames.
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return MSK_RES_ERR_SPACE;
  } catch (...) {
    return MSK_RES_ERR_INTERNAL;
  }
}

// W is any writer with a text() method. The whole text is built in memory before writeWholeFile is
// called, and a null or empty name is refused before any text is built.
template <class W> MSKrescodee writeFile(const char* filename, const W& writer) {
  if (!filename || !*filename)
    return MSK_RES_ERR_ARGUMENT;
  switch (qv::writeWholeFile(filename, writer.text())) {
  case qv::FileWrite::Ok:
    return MSK_RES_OK;
  case qv::FileWrite::CannotOpen:
    return MSK_RES_ERR_FILE_OPEN;
  // Every write result other than Ok and CannotOpen maps to a write error.
  default:
    return MSK_RES_ERR_FILE_WRITE;
  }
}

MSKrescodee taskCheck(MSKtask_t task) {
  if (!task)
    return MSK_RES_ERR_NULL_TASK;
  // Returns MSK_RES_OK, which is 0, on success, so callers can write if (const MSKrescodee r =
  // taskCheck(task)) return r. A task whose environment never went through MSK_initenv is refused.
  return task->env && task->env->initialised ? MSK_RES_OK : MSK_RES_ERR_ENV_NOT_INITIALISED;
}

// Maps an MSK_SOL_ITEM_* code to the matching vector of the solution. Any other code gives null,
// which MSK_getsolutionslice reports as MSK_RES_ERR_SOL_ITEM.
const std::vector<double>* itemOf(const qv::msk::MskSolution& s, int item) {
  switch (item) {
  case MSK_SOL_ITEM_XC:
    return &s.xc;
  case MSK_SOL_ITEM_XX:
    return &s.xx;
  case MSK_SOL_ITEM_Y:
    return &s.y;
  case MSK_SOL_ITEM_SLC:
    return &s.slc;
  case MSK_SOL_ITEM_SUC:
    return &s.suc;
  case MSK_SOL_ITEM_SLX:
    return &s.slx;
  case MSK_SOL_ITEM_SUX:
    return &s.sux;
  default:
    return nullptr;
  }
}

// Lets every output pointer of MSK_getsolutioninf be null to skip that value.
void put(double* out, double v) {
  if (out)
    *out = v;
}

} // namespace

extern "C" {

MSKrescodee MSK_makeenv(MSKenv_t* env, void* usrptr, void* reserved, const char* logfile) {
  return guarded([&]() -> MSKrescodee {
    if (!env)
      return MSK_RES_ERR_NULL_ENV;
    *env = nullptr;
    // *env was already set to null, so a refused call leaves the caller with null rather than an
    // old handle.
    if (usrptr || reserved)
      return MSK_RES_ERR_ARGUMENT;
    *env = new MskEnvironment(logfile ? logfile : "");
    return MSK_RES_OK;
  });
}

MSKrescodee MSK_initenv(MSKenv_t env) {
  if (!env)
    return MSK_RES_ERR_NULL_ENV;
  env->initialised = true;
  return MSK_RES_OK;
}

MSKrescodee MSK_deleteenv(MSKenv_t* env) {
  if (!env || !*env)
    return MSK_RES_ERR_NULL_ENV;
  // Tasks made from this environment hold a raw pointer to it and are not deleted here.
  delete *env;
  *env = nullptr;
  return MSK_RES_OK;
}

MSKrescodee MSK_echoenv(MSKenv_t env, MSKint32t whichstream, const char* text) {
  if (!env)
    return MSK_RES_ERR_NULL_ENV;
  env->echo(whichstream, text);
  return MSK_RES_OK;
}

MSKrescodee MSK_maketask(MSKenv_t env, MSKint32t maxnumcon, MSKint32t maxnumvar, MSKtask_t* task) {
  return guarded([&]() -> MSKrescodee {
    if (!task)
      return MSK_RES_ERR_NULL_POINTER;
    *task = nullptr;
    if (!env)
      return MSK_RES_ERR_NULL_ENV;
    if (!env->initialised)
      return MSK_RES_ERR_ENV_NOT_INITIALISED;
    // maxnumcon and maxnumvar are only checked for sign, and the task is created empty.
    if (maxnumcon < 0 || maxnumvar < 0)
      return MSK_RES_ERR_ARGUMENT;
    *task = new MskTask(env);
    return MSK_RES_OK;
  });
}

MSKrescodee MSK_deletetask(MSKtask_t* task) {
  if (!task || !*task)
    return MSK_RES_ERR_NULL_TASK;
  // Clears the caller's handle, so a second MSK_deletetask on it returns MSK_RES_ERR_NULL_TASK
  // instead of deleting twice.
  delete *task;
  *task = nullptr;
  return MSK_RES_OK;
}

MSKrescodee MSK_echotask(MSKtask_t task, MSKint32t whichstream, const char* text) {
  if (const MSKrescodee r = taskCheck(task))
    return r;
  task->env->echo(whichstream, text);
  return MSK_RES_OK;
}

MSKrescodee MSK_inputdata(MSKtask_t task, MSKint32t maxnumcon, MSKint32t maxnumvar, MSKint32t numcon,
                          MSKint32t numvar, const MSKrealt* c, MSKrealt cfix, const MSKint32t* aptrb,
                          const MSKint32t* aptre, const MSKint32t* asub, const MSKrealt* aval,
                          const MSKint32t* bkc, const MSKrealt* blc, const MSKrealt* buc,
                          const MSKint32t* bkx, const MSKrealt* blx, const MSKrealt* bux) {
  return guarded([&]() -> MSKrescodee {
    if (const MSKrescodee r = taskCheck(task))
      return r;
    if (maxnumcon < 0 || maxnumvar < 0)
      return MSK_RES_ERR_ARGUMENT;
    // All checking of the arrays and counts happens in MskTask::input; here maxnumcon and
    // maxnumvar only need to be non-negative.
    return task->input(numcon, numvar, c, cfix, aptrb, aptre, asub, aval, bkc, blc, buc, bkx, blx, bux);
  });
}

MSKrescodee MSK_putname(MSKtask_t task, MSKint32t whichitem, MSKint32t i, const char* name) {
  return guarded([&]() -> MSKrescodee {
    if (const MSKrescodee r = taskCheck(task))
      return r;
    if (!name)
      return MSK_RES_ERR_NULL_POINTER;
    // The reference is taken before whichitem is validated. The next line returns for any item
    // other than MSK_PI_VAR or MSK_PI_CON before the reference is used.
    auto& names = whichitem == MSK_PI_VAR ? task->model.varName : task->model.conName;
    if (whichitem != MSK_PI_VAR && whichitem != MSK_PI_CON)
      return MSK_RES_ERR_ARGUMENT;
    // Names can only be set for rows and columns that already exist in the model.
    if (i < 0 || i >= static_cast<int>(names.size()))
      return MSK_RES_ERR_INDEX;
    names[i] = name;
    return MSK_RES_OK;
  });
}

MSKrescodee MSK_putvartype(MSKtask_t task, MSKint32t j, MSKint32t vartype) {
  if (const MSKrescodee r = taskCheck(task))
    return r;
  if (j < 0 || j >= task->model.numvar)
    return MSK_RES_ERR_INDEX;
  if (vartype != MSK_VAR_TYPE_CONT && vartype != MSK_VAR_TYPE_INT)
    return MSK_RES_ERR_ARGUMENT;
  task->model.isInt[j] = vartype == MSK_VAR_TYPE_INT;
  return MSK_RES_OK;
}

MSKrescodee MSK_putintparam(MSKtask_t task, MSKint32t param, MSKint32t value) {
  if (const MSKrescodee r = taskCheck(task))
    return r;
  // MSK_IPAR_LOG is the only integer parameter accepted. Any other parameter, or a negative level,
  // gives MSK_RES_ERR_PARAM.
  if (param != MSK_IPAR_LOG || value < 0)
    return MSK_RES_ERR_PARAM;
  task->logLevel = value;
  return MSK_RES_OK;
}

MSKrescodee MSK_putdouparam(MSKtask_t task, MSKint32t param, MSKrealt value) {
  if (const MSKrescodee r = taskCheck(task))
    return r;
  if (param != MSK_DPAR_MIO_MAX_TIME || std::isnan(value))
    return MSK_RES_ERR_PARAM;
  // Zero and negative times both store 0, meaning no limit. NaN was refused above, and +infinity
  // is stored as it is. Example: -5 stores 0, 30 stores 30.
  task->maxTime = value > 0 ? value : 0.0;
  return MSK_RES_OK;
}

MSKrescodee MSK_putcallbackfunc(MSKtask_t task, MSKcallbackfunc func, void* usrptr) {
  if (const MSKrescodee r = taskCheck(task))
    return r;
  // A null func is accepted and clears the callback; the handle is stored as given.
  task->callback = func;
  task->callbackHandle = usrptr;
  return MSK_RES_OK;
}

MSKrescodee MSK_writedata(MSKtask_t task, const char* filename) {
  return guarded([&]() -> MSKrescodee {
    if (const MSKrescodee r = taskCheck(task))
      return r;
    return writeFile(filename, qv::msk::LpWriter(task->model));
  });
}

MSKrescodee MSK_writesolution(MSKtask_t task, MSKint32t whichsol, const char* filename) {
  return guarded([&]() -> MSKrescodee {
    if (const MSKrescodee r = taskCheck(task))
      return r;
    const qv::msk::MskSolution* sol = task->solution(whichsol);
    // task->solution gives null both for an unknown whichsol and for a kind that is not defined.
    if (!sol)
      return MSK_RES_ERR_NO_SOLUTION;
    return writeFile(filename, qv::msk::SolutionWriter(task->model, *sol, whichsol));
  });
}

MSKrescodee MSK_optimize(MSKtask_t task) {
  return guarded([&]() -> MSKrescodee {
    if (const MSKrescodee r = taskCheck(task))
      return r;
    return task->optimize();
  });
}

MSKrescodee MSK_getsolutioninf(MSKtask_t task, MSKint32t whichsol, MSKint32t* prosta, MSKint32t* solsta,
                               MSKrealt* primalobj, MSKrealt* maxpbi, MSKrealt* maxpcni, MSKrealt* maxpeqi,
                               MSKrealt* maxinti, MSKrealt* dualobj, MSKrealt* maxdbi, MSKrealt* maxdcni,
                               MSKrealt* maxdeqi) {
  if (const MSKrescodee r = taskCheck(task))
    return r;
  const qv::msk::MskSolution* s = task->solution(whichsol);
  if (!s)
    return MSK_RES_ERR_NO_SOLUTION;
  if (prosta)
    *prosta = s->prosta;
  if (solsta)
    *solsta = s->solsta;
  put(primalobj, s->primalObj), put(maxpbi, s->maxpbi), put(maxpcni, s->maxpcni), put(maxpeqi, s->maxpeqi);
  put(maxinti, s->maxinti), put(dualobj, s->dualObj), put(maxdbi, s->maxdbi), put(maxdcni, s->maxdcni);
  put(maxdeqi, s->maxdeqi);
  return MSK_RES_OK;
}

MSKrescodee MSK_getsolutionslice(MSKtask_t task, MSKint32t whichsol, MSKint32t solitem, MSKint32t first,
                                 MSKint32t last, MSKrealt* values) {
  if (const MSKrescodee r = taskCheck(task))
    return r;
  const qv::msk::MskSolution* s = task->solution(whichsol);
  if (!s)
    return MSK_RES_ERR_NO_SOLUTION;
  const std::vector<double>* item = itemOf(*s, solitem);
  if (!item)
    return MSK_RES_ERR_SOL_ITEM;
  // last is exclusive, so it may equal the item's size. Example: first 2 and last 5 copy entries
  // 2, 3 and 4. When first equals last nothing is copied, and a null values is accepted.
  if (first < 0 || last < first || last > static_cast<int>(item->size()))
    return MSK_RES_ERR_INDEX;
  if (last > first && !values)
    return MSK_RES_ERR_NULL_POINTER;
  std::copy(item->begin() + first, item->begin() + last, values);
  return MSK_RES_OK;
}

MSKrescodee MSK_getinfeasiblesubproblem(MSKtask_t task, MSKint32t whichsol, MSKtask_t* inftask) {
  return guarded([&]() -> MSKrescodee {
    if (!inftask)
      return MSK_RES_ERR_NULL_POINTER;
    *inftask = nullptr;
    if (const MSKrescodee r = taskCheck(task))
      return r;
    // whichsol is only checked for a known kind; the subset is found from the model, not from that
    // solution.
    if (whichsol != MSK_SOL_BAS && whichsol != MSK_SOL_ITG)
      return MSK_RES_ERR_ARGUMENT;
    auto sub = qv::msk::IisFilter::find(task->model);
    if (!sub)
      return MSK_RES_ERR_NOT_INFEASIBLE;
    // The new task shares the environment of the original and starts with a log level of 0, no
    // time limit and no callback. unique_ptr frees it if the move throws; after release the caller
    // owns it and frees it with MSK_deletetask.
    auto t = std::make_unique<MskTask>(task->env);
    t->model = std::move(*sub);
    *inftask = t.release();
    return MSK_RES_OK;
  });
}

} // extern "C"
