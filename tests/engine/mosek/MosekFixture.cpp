/*
 * Helpers for the MosekTest fixture: reading and testing files under the temporary "msk" prefix,
 * solving the fixture's restriction table and variable list, and adding bounded or free variables.
 */
#include "MosekFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::string MosekTest::read(const char* ext) const {
  std::ifstream in(file(ext));
  std::stringstream ss;
  // A file that cannot be opened yields an empty string rather than an error.
  ss << in.rdbuf();
  return ss.str();
}

bool MosekTest::exists(const char* ext) const {
  return std::filesystem::exists(file(ext));
}

bool MosekTest::solve() {
  // A fresh environment is made for each call, so repeated solves share no solver state.
  const solver_mosek::AmbienteMosek env(solver_mosek::CriarAmbienteMosek());
  return solver_mosek::ResolverModelo(env.get(), m_restr, m_vars, m_primal, m_dual, base(), m_retCode);
}

int MosekTest::addVar(const std::string& name, double cost, double lo, double hi, qv::TVarType type) {
  const int j = m_vars.Add(name);
  qv::TVar& v = m_vars[j];
  v.Faixa = true;
  v.Min = lo;
  v.Max = hi;
  v.Coef = cost;
  v.VarType = type;
  if (cost != 0.0)
    v.AddRestr(1, cost);
  return j;
}

int MosekTest::addFree(const std::string& name, double cost) {
  const int j = addVar(name, cost, 0, 0);
  // Min and Max stay at 0, but without Faixa they no longer bound the variable.
  m_vars[j].Faixa = false;
  return j;
}
