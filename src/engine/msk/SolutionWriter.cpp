/*
 * Renders one solution of a task as fixed-width text. text() writes a five-line header with the
 * solution kind, the statuses and the objectives, then a CONSTRAINTS table and a VARIABLES table.
 * Each table row comes from line(), which places the value against its bounds with at() and aligns
 * every column with pad(). The writer only reads the model and solution it references, so both
 * must outlive it, and the solution vectors must have numcon and numvar entries.
 */
#include "engine/msk/SolutionWriter.h"

#include "engine/msk/TextFormat.h"
#include "engine/msk/mosek.h"

#include <cmath>
#include <string_view>

namespace qv::msk {

namespace {

// Where a value sits: EQ fixed, LL at its lower bound, UL at its upper bound, BS between.
const char* at(double v, double lo, double up) {
  // lo == up is tested first, so a fixed bound reports EQ even when the value has drifted, and an
  // infinite bound never matches. Example: lo 0, up 10 and v 1e-10 give LL.
  constexpr double tol = 1e-9;
  if (lo == up)
    return "EQ";
  if (std::isfinite(lo) && std::fabs(v - lo) <= tol)
    return "LL";
  if (std::isfinite(up) && std::fabs(v - up) <= tol)
    return "UL";
  return "BS";
}

void pad(std::string& out, std::size_t from, std::size_t width) {
  const std::size_t used = out.size() - from;
  // At least one blank is added even when the text overflows, so fields never run together.
  // "INDEX" at width 7 gets two blanks; a 20-character name at width 16 gets one and shifts the
  // rest of that line.
  out.append(used < width ? width - used : 1, ' ');
}

void field(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t from = out.size();
  out += text;
  pad(out, from, width);
}

void line(std::string& out, int index, const std::string& name, const char* key, double v, double lo,
          double up, double dl, double du) {
  field(out, std::to_string(index), 7);
  field(out, name, 16);
  field(out, key, 4);
  for (const double x : {v, lo, up, dl, du}) {
    const std::size_t from = out.size();
    appendNum(out, x);
    pad(out, from, 24);
  }
  out += '\n';
}

void heading(std::string& out, const char* title) {
  out += '\n';
  out += title;
  out += '\n';
  // Uses the same widths as line(), so each heading sits over its column.
  field(out, "INDEX", 7);
  field(out, "NAME", 16);
  field(out, "AT", 4);
  for (const char* h : {"ACTIVITY", "LOWER LIMIT", "UPPER LIMIT", "DUAL LOWER", "DUAL UPPER"})
    field(out, h, 24);
  out += '\n';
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

void SolutionWriter::writeHeader(std::string& out) const {
  out += std::string("SOLUTION            : ") + (m_whichsol == MSK_SOL_ITG ? "INTEGER" : "BASIC") + '\n';
  out += std::string("PROBLEM STATUS      : ") + problemStatusText(m_sol.prosta) + '\n';
  out += std::string("SOLUTION STATUS     : ") + solutionStatusText(m_sol.solsta) + '\n';
  out += "PRIMAL OBJECTIVE    : " + numText(m_sol.primalObj) + '\n';
  out += "DUAL OBJECTIVE      : " + numText(m_sol.dualObj) + '\n';
}

void SolutionWriter::writeRows(std::string& out) const {
  heading(out, "CONSTRAINTS");
  for (int i = 0; i < m_model.numcon; ++i) {
    const double lo = m_model.conLower(i), up = m_model.conUpper(i);
    // The INDEX column counts from 0 while the default name counts from 1, so unnamed row 0 prints
    // as 0 and c1.
    line(out, i, lpName(m_model.conName[i], 'c', i), at(m_sol.xc[i], lo, up), m_sol.xc[i], lo, up,
         m_sol.slc[i], m_sol.suc[i]);
  }
}

void SolutionWriter::writeColumns(std::string& out) const {
  heading(out, "VARIABLES");
  for (int j = 0; j < m_model.numvar; ++j) {
    const double lo = m_model.varLower(j), up = m_model.varUpper(j);
    line(out, j, lpName(m_model.varName[j], 'x', j), at(m_sol.xx[j], lo, up), m_sol.xx[j], lo, up,
         m_sol.slx[j], m_sol.sux[j]);
  }
}

std::string SolutionWriter::text() const {
  std::string out;
  // This is a rough guess of 160 bytes per table line plus a few for the header and headings; it
  // only avoids regrowth.
  out.reserve(160 * static_cast<std::size_t>(m_model.numcon + m_model.numvar + 8));
  writeHeader(out);
  writeRows(out);
  writeColumns(out);
  return out;
}

} // namespace qv::msk
