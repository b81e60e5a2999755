#pragma once

/* C interface of the optimisation layer the MOSEK back-end calls. The layer holds the
   model of one task and solves it with COIN-OR Clp (linear) or Cbc (mixed-integer).
   Every function returns MSK_RES_OK (0) on success and an error code otherwise. */

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MskEnvironment* MSKenv_t;
typedef struct MskTask* MSKtask_t;
typedef int MSKrescodee;
typedef int MSKint32t;
typedef double MSKrealt;

/* Return codes. */
enum {
  MSK_RES_OK = 0,
  MSK_RES_ERR_NULL_ENV = 1001,
  MSK_RES_ERR_NULL_TASK = 1002,
  MSK_RES_ERR_ENV_NOT_INITIALISED = 1003,
  MSK_RES_ERR_NULL_POINTER = 1004,
  MSK_RES_ERR_ARGUMENT = 1010,
  MSK_RES_ERR_INDEX = 1011,
  MSK_RES_ERR_BOUND_KEY = 1012,
  MSK_RES_ERR_PARAM = 1013,
  MSK_RES_ERR_NO_SOLUTION = 1020,
  MSK_RES_ERR_SOL_ITEM = 1021,
  MSK_RES_ERR_NOT_INFEASIBLE = 1030,
  MSK_RES_ERR_FILE_OPEN = 1040,
  MSK_RES_ERR_FILE_WRITE = 1041,
  MSK_RES_ERR_SPACE = 1050,
  MSK_RES_ERR_NO_VERDICT = 1060,
  MSK_RES_ERR_HUGE_VALUE = 1070, /* an objective or matrix value that is not finite or above 1e20 */
  MSK_RES_ERR_INTERNAL = 3999,
  /* Termination codes of MSK_optimize: the time limit stopped a mixed-integer search (the
     integer solution, when defined, is the best point found); the callback stopped it. */
  MSK_RES_TRM_MAX_TIME = 10006,
  MSK_RES_TRM_USER_CALLBACK = 10007
};

/* Bound keys. */
enum { MSK_BK_LO = 0, MSK_BK_UP = 1, MSK_BK_FX = 2, MSK_BK_FR = 3, MSK_BK_RA = 4 };

/* Bound values at or beyond this magnitude are infinite. */
#define MSK_INFINITY 1.0e30

/* Items named by MSK_putname. */
enum { MSK_PI_VAR = 0, MSK_PI_CON = 1 };

/* Variable types. */
enum { MSK_VAR_TYPE_CONT = 0, MSK_VAR_TYPE_INT = 1 };

/* Integer parameters. MSK_IPAR_LOG: solver chatter written to the echo log (0 none). */
enum { MSK_IPAR_LOG = 8 };

/* Double parameters. MSK_DPAR_MIO_MAX_TIME: seconds a mixed-integer search may run (0 or
   less: no limit). */
enum { MSK_DPAR_MIO_MAX_TIME = 1 };

/* Called while optimising; a non-zero return stops the optimiser. */
typedef MSKint32t (*MSKcallbackfunc)(MSKtask_t task, void* usrptr);

/* Solutions: the basic (simplex) solution of a linear task, the integer solution of a
   mixed-integer task. */
enum { MSK_SOL_BAS = 1, MSK_SOL_ITG = 2 };

/* Problem status. */
enum {
  MSK_PRO_STA_UNKNOWN = 0,
  MSK_PRO_STA_PRIM_AND_DUAL_FEAS = 1,
  MSK_PRO_STA_PRIM_INFEAS = 2,
  MSK_PRO_STA_DUAL_INFEAS = 3
};

/* Solution status. Only OPTIMAL and INTEGER_OPTIMAL are proven optima; an infeasible or
   unbounded verdict shows in the problem status with an UNKNOWN solution. */
enum {
  MSK_SOL_STA_UNKNOWN = 0,
  MSK_SOL_STA_OPTIMAL = 1,
  MSK_SOL_STA_PRIM_FEAS = 2,
  MSK_SOL_STA_INTEGER_OPTIMAL = 14,
  MSK_SOL_STA_INTEGER_FEASIBLE = 15
};

/* Solution items: row activities, variable values, row duals, duals of the row lower
   and upper bounds, duals of the variable lower and upper bounds. */
enum {
  MSK_SOL_ITEM_XC = 0,
  MSK_SOL_ITEM_XX = 1,
  MSK_SOL_ITEM_Y = 2,
  MSK_SOL_ITEM_SLC = 3,
  MSK_SOL_ITEM_SUC = 4,
  MSK_SOL_ITEM_SLX = 5,
  MSK_SOL_ITEM_SUX = 6
};

/* Echo streams. */
enum { MSK_STREAM_LOG = 0, MSK_STREAM_MSG = 1, MSK_STREAM_ERR = 2, MSK_STREAM_WRN = 3 };

/* Environment. logfile names the echo log (appended to, started over past 1 MiB); NULL
   or empty puts it in the system's temporary folder as "quorvane-msk.log". usrptr and
   reserved must be NULL. */
MSKrescodee MSK_makeenv(MSKenv_t* env, void* usrptr, void* reserved, const char* logfile);
MSKrescodee MSK_initenv(MSKenv_t env);
MSKrescodee MSK_deleteenv(MSKenv_t* env);
MSKrescodee MSK_echoenv(MSKenv_t env, MSKint32t whichstream, const char* text);

/* Task. */
MSKrescodee MSK_maketask(MSKenv_t env, MSKint32t maxnumcon, MSKint32t maxnumvar, MSKtask_t* task);
MSKrescodee MSK_deletetask(MSKtask_t* task);
MSKrescodee MSK_echotask(MSKtask_t task, MSKint32t whichstream, const char* text);

/* Model data, column-wise: column j holds the entries aptrb[j] .. aptre[j]-1 of asub/aval. */
MSKrescodee MSK_inputdata(MSKtask_t task, MSKint32t maxnumcon, MSKint32t maxnumvar, MSKint32t numcon,
                          MSKint32t numvar, const MSKrealt* c, MSKrealt cfix, const MSKint32t* aptrb,
                          const MSKint32t* aptre, const MSKint32t* asub, const MSKrealt* aval,
                          const MSKint32t* bkc, const MSKrealt* blc, const MSKrealt* buc,
                          const MSKint32t* bkx, const MSKrealt* blx, const MSKrealt* bux);
MSKrescodee MSK_putname(MSKtask_t task, MSKint32t whichitem, MSKint32t i, const char* name);
MSKrescodee MSK_putvartype(MSKtask_t task, MSKint32t j, MSKint32t vartype);
MSKrescodee MSK_putintparam(MSKtask_t task, MSKint32t param, MSKint32t value);
MSKrescodee MSK_putdouparam(MSKtask_t task, MSKint32t param, MSKrealt value);
MSKrescodee MSK_putcallbackfunc(MSKtask_t task, MSKcallbackfunc func, void* usrptr);

/* Files: the model in CPLEX LP layout; the solution as readable text. */
MSKrescodee MSK_writedata(MSKtask_t task, const char* filename);
MSKrescodee MSK_writesolution(MSKtask_t task, MSKint32t whichsol, const char* filename);

/* Solving. Returns MSK_RES_OK whenever the solver reached a verdict (optimal, infeasible,
   unbounded); the verdict is in the solution status. */
MSKrescodee MSK_optimize(MSKtask_t task);
MSKrescodee MSK_getsolutioninf(MSKtask_t task, MSKint32t whichsol, MSKint32t* prosta, MSKint32t* solsta,
                               MSKrealt* primalobj, MSKrealt* maxpbi, MSKrealt* maxpcni, MSKrealt* maxpeqi,
                               MSKrealt* maxinti, MSKrealt* dualobj, MSKrealt* maxdbi, MSKrealt* maxdcni,
                               MSKrealt* maxdeqi);
/* Copies entries first .. last-1 of one solution item into values. */
MSKrescodee MSK_getsolutionslice(MSKtask_t task, MSKint32t whichsol, MSKint32t solitem, MSKint32t first,
                                 MSKint32t last, MSKrealt* values);

/* An irreducible infeasible subset of the task's rows and bounds, as a new task holding
   every variable, only the rows of the subset and only the bounds of the subset. */
MSKrescodee MSK_getinfeasiblesubproblem(MSKtask_t task, MSKint32t whichsol, MSKtask_t* inftask);

#ifdef __cplusplus
}
#endif
