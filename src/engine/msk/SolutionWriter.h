#pragma once

#include "engine/msk/MskModel.h"
#include "engine/msk/MskSolution.h"

#include <ostream>

namespace qv::msk {

// Writes one solution as readable text: status, objectives, then one line per row and
// per column with its activity, bounds and bound duals.
class SolutionWriter {
public:
  SolutionWriter(const MskModel& m, const MskSolution& sol, int whichsol)
      : m_model(m), m_sol(sol), m_whichsol(whichsol) {}
  void write(std::ostream& out) const;

  static const char* problemStatusText(int prosta);
  static const char* solutionStatusText(int solsta);

private:
  void writeHeader(std::ostream& out) const;
  void writeRows(std::ostream& out) const;
  void writeColumns(std::ostream& out) const;

  const MskModel& m_model;
  const MskSolution& m_sol;
  int m_whichsol;
};

} // namespace qv::msk
