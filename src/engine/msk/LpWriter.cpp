/*
 * Turns a model into CPLEX LP text. The constructor fixes one LP name per column and row through
 * lpName, then text() appends the objective, the rows, the bounds and the integer section to one
 * string in that order. TermLine does the term layout and line wrapping shared by those sections.
 * The writer holds only a reference to the model, so the model must outlive it and stay unchanged
 * until text() is done.
 */
#include "engine/msk/LpWriter.h"

#include "engine/msk/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

namespace qv::msk {

namespace {

constexpr std::size_t kLineWidth = 100;

// Appends "+ 3 x" terms to out, wrapping long lines with an indented continuation.
class TermLine {
public:
  TermLine(std::string& out, std::string_view head) : m_out(out), m_lineStart(out.size()) { m_out += head; }
  // The 24 characters above the name length leave room for the sign and the coefficient, so the
  // line is broken before the term, not in the middle of it. A coefficient of plus or minus one is
  // left out, as in "- x".
  void add(double a, const std::string& name) {
    wrap(name.size() + 24);
    m_out += a < 0 ? " -" : (m_first ? "" : " +");
    if (std::fabs(a) != 1.0) {
      m_out += ' ';
      appendNum(m_out, std::fabs(a));
    }
    m_out += ' ';
    m_out += name;
    m_first = false;
  }
  void put(std::string_view t) {
    wrap(t.size());
    m_out += ' ';
    m_out += t;
    m_first = false;
  }
  void putNum(std::string_view op, double v) {
    std::string t(op);
    t += ' ';
    appendNum(t, v);
    put(t);
  }
  bool empty() const { return m_first; }
  void end() { m_out += '\n'; }

private:
  void wrap(std::size_t len) {
    // The first term never wraps, so a head always has at least one term on its line. The extra 2
    // allows for the separating space and sign.
    if (!m_first && m_out.size() - m_lineStart + len + 2 > kLineWidth) {
      m_out += "\n   ";
      // The three-space indent is counted in the new line's width by starting the line three
      // characters back.
      m_lineStart = m_out.size() - 3;
    }
  }
  std::string& m_out;
  std::size_t m_lineStart;
  bool m_first = true;
};

} // namespace

LpWriter::LpWriter(const MskModel& m) : m_model(m) {
  for (int j = 0; j < m.numvar; ++j)
    m_var.push_back(lpName(m.varName[j], 'x', j));
  for (int i = 0; i < m.numcon; ++i)
    m_con.push_back(lpName(m.conName[i], 'c', i));
}

// "obj", or a variant no row is called: a report reader looks for " NAME:" of rows.
std::string LpWriter::objectiveLabel() const {
  const auto upper = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
  };
  // The name check ignores case: with a row called "OBJ" the label becomes "obj_", and with "obj_"
  // also taken it becomes "obj__".
  std::string label = "obj";
  while (
      std::any_of(m_con.begin(), m_con.end(), [&](const std::string& c) { return upper(c) == upper(label); }))
    label += '_';
  return label;
}

std::string LpWriter::text() const {
  std::string out;
  out.reserve(64 * static_cast<std::size_t>(m_model.numcon + m_model.numvar) + 32 * m_model.sub.size());
  out += "\\ Written by the Quorvane optimisation layer\n";
  writeObjective(out);
  writeRows(out);
  writeBounds(out);
  writeIntegers(out);
  out += "End\n";
  return out;
}

void LpWriter::writeObjective(std::string& out) const {
  out += "Minimize\n";
  // The constant goes out only as a comment line, so the written objective leaves cfix out.
  if (m_model.cfix != 0.0)
    out += "\\ constant term " + numText(m_model.cfix) + '\n';
  TermLine line(out, " " + objectiveLabel() + ":");
  for (int j = 0; j < m_model.numvar; ++j)
    if (m_model.c[j] != 0.0)
      line.add(m_model.c[j], m_var[j]);
  // An objective with no nonzero cost still gets the term "0 x" of the first column. With no
  // columns, the line holds the label alone.
  if (line.empty() && m_model.numvar > 0)
    line.put("0 " + m_var[0]);
  line.end();
}

void LpWriter::writeRows(std::string& out) const {
  // Row-wise view of the column-wise matrix, by counting.
  std::vector<int> rowStart(m_model.numcon + 1, 0);
  for (const int i : m_model.sub)
    ++rowStart[i + 1];
  std::partial_sum(rowStart.begin(), rowStart.end(), rowStart.begin());
  std::vector<int> fill(rowStart.begin(), rowStart.end() - 1), col(m_model.sub.size());
  std::vector<double> coef(m_model.sub.size());
  for (int j = 0; j < m_model.numvar; ++j)
    for (int k = m_model.start[j]; k < m_model.start[j] + m_model.len[j]; ++k) {
      const int at = fill[m_model.sub[k]]++;
      col[at] = j, coef[at] = m_model.val[k];
    }
  out += "Subject To\n";
  for (int i = 0; i < m_model.numcon; ++i) {
    const double lo = m_model.conLower(i), up = m_model.conUpper(i);
    TermLine line(out, " " + m_con[i] + ":");
    // A finite range with distinct sides is written "lo <= expr <= up". Equal sides give "= lo". A
    // row with no finite side falls to the last branch, ">=" with its infinite lower side.
    if (std::isfinite(lo) && std::isfinite(up) && lo != up) {
      std::string t;
      appendNum(t, lo);
      line.put(t + " <=");
    }
    for (int k = rowStart[i]; k < rowStart[i + 1]; ++k)
      line.add(coef[k], m_var[col[k]]);
    if (line.empty())
      line.put(m_model.numvar > 0 ? "0 " + m_var[0] : "0");
    if (lo == up)
      line.putNum("=", lo);
    else if (std::isfinite(up))
      line.putNum("<=", up);
    else
      line.putNum(">=", lo);
    line.end();
  }
}

void LpWriter::writeBounds(std::string& out) const {
  std::vector<int> order(m_model.numvar);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return m_var[a].size() < m_var[b].size(); });
  out += "Bounds\n";
  for (const int j : order) {
    const double lo = m_model.varLower(j), up = m_model.varUpper(j);
    const std::string& n = m_var[j];
    out += ' ';
    if (std::isfinite(lo)) {
      appendNum(out, lo);
      out += " <= " + n;
      if (std::isfinite(up)) {
        out += " <= ";
        appendNum(out, up);
      }
    } else if (std::isfinite(up)) {
      out += n + " <= ";
      appendNum(out, up);
      // LP format gives a column a default lower bound of zero. The extra ">= -inf" line keeps an
      // upper-only column unbounded below, and "free" does the same for a column with no finite
      // bound.
      out += "\n " + n + " >= -inf";
    } else {
      out += n + " free";
    }
    out += '\n';
  }
}

void LpWriter::writeIntegers(std::string& out) const {
  if (!m_model.hasIntegers())
    return;
  // The head already ends the section line, so every integer name follows as a separate space-led
  // term.
  TermLine line(out, "General\n");
  for (int j = 0; j < m_model.numvar; ++j)
    if (m_model.isInt[j])
      line.put(m_var[j]);
  line.end();
}

} // namespace qv::msk
