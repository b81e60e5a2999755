#pragma once

#include "engine/msk/MskModel.h"
#include "engine/msk/MskSolution.h"

#include <string>

namespace qv::msk {

// Writes one solution as readable text: status, objectives, then one line per row and
// per column with its activity, bounds and bound duals.
class SolutionWriter {
public:
  SolutionWriter(const MskModel& m, const MskSolution& sol, int whichsol)
      : m_model(m), m_sol(sol), m_whichsol(whichsol) {}
  // The whole file as text.
  std::string text() const;

  static const char* problemStatusText(int prosta);
  static const char* solutionStatusText(int solsta);

private:
  void writeHeader(std::string& out) const;
  void writeRows(std::string& out) const;
  void writeColumns(std::string& out) const;

  const MskModel& m_model;
  const MskSolution& m_sol;
  int m_whichsol;
};

} // namespace qv::msk
