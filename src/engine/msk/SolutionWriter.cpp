#include "engine/msk/SolutionWriter.h"

#include "engine/msk/TextFormat.h"
#include "engine/msk/mosek.h"

#include <cmath>
#include <iomanip>

namespace qv::msk {

namespace {

// Where a value sits: EQ fixed, LL at its lower bound, UL at its upper bound, BS between.
const char* at(double v, double lo, double up) {
  constexpr double tol = 1e-9;
  if (lo == up)
    return "EQ";
  if (std::isfinite(lo) && std::fabs(v - lo) <= tol)
    return "LL";
  if (std::isfinite(up) && std::fabs(v - up) <= tol)
    return "UL";
  return "BS";
}

void line(std::ostream& out, int index, const std::string& name, const char* key, double v, double lo,
          double up, double dl, double du) {
  out << std::left << std::setw(7) << index << std::setw(16) << name << std::setw(4) << key;
  for (const double x : {v, lo, up, dl, du})
    out << std::setw(24) << numText(x);
  out << '\n';
}

void heading(std::ostream& out, const char* title) {
  out << '\n'
      << title << '\n'
      << std::left << std::setw(7) << "INDEX" << std::setw(16) << "NAME" << std::setw(4) << "AT";
  for (const char* h : {"ACTIVITY", "LOWER LIMIT", "UPPER LIMIT", "DUAL LOWER", "DUAL UPPER"})
    out << std::setw(24) << h;
  out << '\n';
}

} // namespace

const char* SolutionWriter::problemStatusText(int prosta) {
  switch (prosta) {
  case MSK_PRO_STA_PRIM_AND_DUAL_FEAS:
    return "PRIMAL_AND_DUAL_FEASIBLE";
  case MSK_PRO_STA_PRIM_INFEAS:
    return "PRIMAL_INFEASIBLE";
  case MSK_PRO_STA_DUAL_INFEAS:
    return "DUAL_INFEASIBLE";
  default:
    return "UNKNOWN";
  }
}

const char* SolutionWriter::solutionStatusText(int solsta) {
  switch (solsta) {
  case MSK_SOL_STA_OPTIMAL:
    return "OPTIMAL";
  case MSK_SOL_STA_PRIM_FEAS:
    return "PRIMAL_FEASIBLE";
  case MSK_SOL_STA_INTEGER_OPTIMAL:
    return "INTEGER_OPTIMAL";
  case MSK_SOL_STA_INTEGER_FEASIBLE:
    return "INTEGER_FEASIBLE";
  default:
    return "UNKNOWN";
  }
}

void SolutionWriter::writeHeader(std::ostream& out) const {
  out << "SOLUTION            : " << (m_whichsol == MSK_SOL_ITG ? "INTEGER" : "BASIC") << '\n'
      << "PROBLEM STATUS      : " << problemStatusText(m_sol.prosta) << '\n'
      << "SOLUTION STATUS     : " << solutionStatusText(m_sol.solsta) << '\n'
      << "PRIMAL OBJECTIVE    : " << numText(m_sol.primalObj) << '\n'
      << "DUAL OBJECTIVE      : " << numText(m_sol.dualObj) << '\n';
}

void SolutionWriter::writeRows(std::ostream& out) const {
  heading(out, "CONSTRAINTS");
  for (int i = 0; i < m_model.numcon; ++i) {
    const double lo = m_model.conLower(i), up = m_model.conUpper(i);
    line(out, i, lpName(m_model.conName[i], 'c', i), at(m_sol.xc[i], lo, up), m_sol.xc[i], lo, up,
         m_sol.slc[i], m_sol.suc[i]);
  }
}

void SolutionWriter::writeColumns(std::ostream& out) const {
  heading(out, "VARIABLES");
  for (int j = 0; j < m_model.numvar; ++j) {
    const double lo = m_model.varLower(j), up = m_model.varUpper(j);
    line(out, j, lpName(m_model.varName[j], 'x', j), at(m_sol.xx[j], lo, up), m_sol.xx[j], lo, up,
         m_sol.slx[j], m_sol.sux[j]);
  }
}

void SolutionWriter::write(std::ostream& out) const {
  writeHeader(out);
  writeRows(out);
  writeColumns(out);
}

} // namespace qv::msk
