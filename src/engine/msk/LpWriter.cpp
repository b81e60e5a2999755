#include "engine/msk/LpWriter.h"

#include "engine/msk/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace qv::msk {

namespace {

constexpr std::size_t kLineWidth = 100;

// Appends "+ 3 x" terms, wrapping long lines with an indented continuation.
class TermLine {
public:
  TermLine(std::ostream& out, std::string head) : m_out(out), m_line(std::move(head)) {}
  void add(double a, const std::string& name) {
    std::string t = a < 0 ? "- " : (m_first ? "" : "+ ");
    if (std::fabs(a) != 1.0)
      t += numText(std::fabs(a)) + " ";
    put(t + name);
  }
  void put(const std::string& t) {
    if (m_line.size() + t.size() + 1 > kLineWidth && !m_first) {
      m_out << m_line << '\n';
      m_line = "   ";
    }
    m_line += " " + t;
    m_first = false;
  }
  bool empty() const { return m_first; }
  void end() { m_out << m_line << '\n'; }

private:
  std::ostream& m_out;
  std::string m_line;
  bool m_first = true;
};

} // namespace

std::string LpWriter::var(int j) const {
  return lpName(m_model.varName[j], 'x', j);
}
std::string LpWriter::con(int i) const {
  return lpName(m_model.conName[i], 'c', i);
}

void LpWriter::write(std::ostream& out) const {
  out << "\\ Written by the Quorvane optimisation layer\n";
  writeObjective(out);
  writeRows(out);
  writeBounds(out);
  writeIntegers(out);
  out << "End\n";
}

void LpWriter::writeObjective(std::ostream& out) const {
  out << "Minimize\n";
  if (m_model.cfix != 0.0)
    out << "\\ constant term " << numText(m_model.cfix) << '\n';
  TermLine line(out, " obj:");
  for (int j = 0; j < m_model.numvar; ++j)
    if (m_model.c[j] != 0.0)
      line.add(m_model.c[j], var(j));
  if (line.empty() && m_model.numvar > 0)
    line.put("0 " + var(0));
  line.end();
}

void LpWriter::writeRows(std::ostream& out) const {
  // Row-wise view of the column-wise matrix.
  std::vector<std::vector<std::pair<int, double>>> rows(m_model.numcon);
  for (int j = 0; j < m_model.numvar; ++j)
    for (int k = m_model.start[j]; k < m_model.start[j] + m_model.len[j]; ++k)
      rows[m_model.sub[k]].emplace_back(j, m_model.val[k]);
  out << "Subject To\n";
  for (int i = 0; i < m_model.numcon; ++i) {
    const double lo = m_model.conLower(i), up = m_model.conUpper(i);
    TermLine line(out, " " + con(i) + ":");
    if (std::isfinite(lo) && std::isfinite(up) && lo != up)
      line.put(numText(lo) + " <=");
    for (const auto& [j, a] : rows[i])
      line.add(a, var(j));
    if (line.empty())
      line.put(m_model.numvar > 0 ? "0 " + var(0) : "0");
    if (lo == up)
      line.put("= " + numText(lo));
    else if (std::isfinite(up))
      line.put("<= " + numText(up));
    else
      line.put(">= " + numText(lo));
    line.end();
  }
}

void LpWriter::writeBounds(std::ostream& out) const {
  std::vector<int> order(m_model.numvar);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return var(a).size() < var(b).size(); });
  out << "Bounds\n";
  for (const int j : order) {
    const double lo = m_model.varLower(j), up = m_model.varUpper(j);
    const std::string n = var(j);
    if (std::isfinite(lo) && std::isfinite(up))
      out << ' ' << numText(lo) << " <= " << n << " <= " << numText(up) << '\n';
    else if (std::isfinite(lo))
      out << ' ' << numText(lo) << " <= " << n << '\n';
    else if (std::isfinite(up))
      out << ' ' << n << " <= " << numText(up) << "\n " << n << " >= -inf\n";
    else
      out << ' ' << n << " free\n";
  }
}

void LpWriter::writeIntegers(std::ostream& out) const {
  if (!m_model.hasIntegers())
    return;
  TermLine line(out, "General\n");
  for (int j = 0; j < m_model.numvar; ++j)
    if (m_model.isInt[j])
      line.put(var(j));
  line.end();
}

} // namespace qv::msk
