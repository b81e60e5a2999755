#pragma once

#include "engine/Solver.h"
#include "engine/mosek/SolverMosek.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

// A model built the way the optimisation builds one, solved by the MOSEK back-end.
class MosekTest : public ::testing::Test {
protected:
  std::string base() const { return m_dir.filePath("msk").toStdString(); }
  std::string file(const char* ext) const { return base() + ext; }
  std::string read(const char* ext) const;
  bool exists(const char* ext) const;
  bool solve();

  // A variable with bounds lo..hi and an objective coefficient (also its Coef).
  int addVar(const std::string& name, double cost, double lo, double hi, qv::TVarType type = qv::vtCont);
  int addFree(const std::string& name, double cost);
  void put(int j, int line, double coef) { m_vars[j].AddRestr(line, coef); }

  QTemporaryDir m_dir;
  qv::TRestr m_restr;
  qv::TVarList m_vars;
  double m_primal = -12345.0;
  double m_dual = -12345.0;
  int m_retCode = -1;
};
