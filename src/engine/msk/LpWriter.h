#pragma once

#include "engine/msk/MskModel.h"

#include <ostream>

namespace qv::msk {

// Writes a model in CPLEX LP layout. The bounds section lists every column, shortest
// names first, and puts "<=" right beside a name only for a finite bound: a column
// without finite bounds reads "name free", one with only an upper bound "name <= u"
// followed by "name >= -inf". So a reader that looks a few characters around the first
// occurrence of a name there sees exactly the column's own finite bounds.
class LpWriter {
public:
  explicit LpWriter(const MskModel& m) : m_model(m) {}
  void write(std::ostream& out) const;

private:
  void writeObjective(std::ostream& out) const;
  void writeRows(std::ostream& out) const;
  void writeBounds(std::ostream& out) const;
  void writeIntegers(std::ostream& out) const;
  std::string var(int j) const;
  std::string con(int i) const;

  const MskModel& m_model;
};

} // namespace qv::msk
