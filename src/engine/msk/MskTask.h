#pragma once

#include "engine/msk/MskModel.h"
#include "engine/msk/MskSolution.h"
#include "engine/msk/mosek.h"

struct MskEnvironment;

// The task behind MSKtask_t: one model, its parameters and its solutions.
struct MskTask {
  MskEnvironment* env = nullptr;
  qv::msk::MskModel model;
  int logLevel = 0;
  double maxTime = 0.0; // seconds for a mixed-integer search; 0 none
  MSKcallbackfunc callback = nullptr;
  void* callbackHandle = nullptr;
  qv::msk::MskSolution basic;
  qv::msk::MskSolution integer;

  explicit MskTask(MskEnvironment* e) : env(e) {}
  // The solution of that kind, or null when it is not defined.
  const qv::msk::MskSolution* solution(int whichsol) const;
  // Solves; MSK_RES_OK whenever the solver reached a verdict, MSK_RES_TRM_MAX_TIME when
  // the time limit stopped a search (the integer solution, when defined, is the best point
  // found), MSK_RES_TRM_USER_CALLBACK when the callback stopped it.
  int optimize();
  // Checks and takes the arrays of MSK_inputdata; an error code when they are unusable.
  int input(int numcon, int numvar, const double* c, double cfix, const int* aptrb, const int* aptre,
            const int* asub, const double* aval, const int* bkc, const double* blc, const double* buc,
            const int* bkx, const double* blx, const double* bux);
};
