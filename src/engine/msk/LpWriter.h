#pragma once

#include "engine/msk/MskModel.h"

#include <string>
#include <vector>

namespace qv::msk {

// Writes a model in CPLEX LP layout. The bounds section lists every column, shortest
// names first, and puts "<=" right beside a name only for a finite bound: a column
// without finite bounds reads "name free", one with only an upper bound "name <= u"
// followed by "name >= -inf". So a reader that looks a few characters around the first
// occurrence of a name there sees exactly the column's own finite bounds.
class LpWriter {
public:
  explicit LpWriter(const MskModel& m);
  // The whole file as text.
  std::string text() const;

private:
  std::string objectiveLabel() const;
  void writeObjective(std::string& out) const;
  void writeRows(std::string& out) const;
  void writeBounds(std::string& out) const;
  void writeIntegers(std::string& out) const;

  const MskModel& m_model;
  std::vector<std::string> m_var;
  std::vector<std::string> m_con;
};

} // namespace qv::msk
