#include "engine/msk/BigMTightener.h"

#include <algorithm>
#include <cmath>

namespace qv::msk {

namespace {

constexpr int kRounds = 4;

struct Entry {
  int col;
  double a;
};

std::vector<std::vector<Entry>> rowsOf(const MskModel& m) {
  std::vector<std::vector<Entry>> rows(m.numcon);
  for (int j = 0; j < m.numvar; ++j)
    for (int k = m.start[j]; k < m.start[j] + m.len[j]; ++k)
      rows[m.sub[k]].push_back({j, m.val[k]});
  return rows;
}

// Largest and smallest value of a*x over [lo, up].
double maxTerm(double a, double lo, double up) {
  return a > 0 ? a * up : a * lo;
}
double minTerm(double a, double lo, double up) {
  return a > 0 ? a * lo : a * up;
}

// Smallest or largest activity of a row over the bounds, as a finite part and a count
// of infinite terms, so that one column can be left out cheaply.
struct Activity {
  double finite = 0.0;
  int infinite = 0;

  Activity(const std::vector<Entry>& row, const std::vector<double>& lo, const std::vector<double>& up,
           bool largest) {
    for (const Entry& e : row)
      add(term(e, lo, up, largest), 1);
  }
  static double term(const Entry& e, const std::vector<double>& lo, const std::vector<double>& up,
                     bool largest) {
    if (e.a == 0.0)
      return 0.0;
    return largest ? maxTerm(e.a, lo[e.col], up[e.col]) : minTerm(e.a, lo[e.col], up[e.col]);
  }
  void add(double t, int sign) {
    if (std::isfinite(t))
      finite += sign * t;
    else
      infinite += sign;
  }
  // The activity without one term; infinite (with the sign of the bound) while any other
  // term is.
  double without(double t, bool largest) const {
    Activity a = *this;
    a.add(t, -1);
    return a.infinite > 0 ? (largest ? kInf : -kInf) : a.finite;
  }
};

bool isBinary(const MskModel& m, int j) {
  return m.isInt[j] && m.varLower(j) == 0.0 && m.varUpper(j) == 1.0;
}

} // namespace

void BigMTightener::impliedBounds(const MskModel& m, std::vector<double>& lo, std::vector<double>& up) {
  const auto rows = rowsOf(m);
  for (int j = 0; j < m.numvar; ++j)
    lo[j] = m.varLower(j), up[j] = m.varUpper(j);
  for (int round = 0; round < kRounds; ++round)
    for (int i = 0; i < m.numcon; ++i) {
      const double rl = m.conLower(i), ru = m.conUpper(i);
      const Activity minAct(rows[i], lo, up, false), maxAct(rows[i], lo, up, true);
      for (const Entry& e : rows[i]) {
        if (e.a == 0.0)
          continue;
        // a*x_j <= ru - min(rest) and a*x_j >= rl - max(rest).
        const double hi = ru - minAct.without(Activity::term(e, lo, up, false), false);
        const double lw = rl - maxAct.without(Activity::term(e, lo, up, true), true);
        const double ub = e.a > 0 ? hi / e.a : lw / e.a;
        const double lb = e.a > 0 ? lw / e.a : hi / e.a;
        if (std::isfinite(ub) && !std::isnan(ub))
          up[e.col] = std::min(up[e.col], ub);
        if (std::isfinite(lb) && !std::isnan(lb))
          lo[e.col] = std::max(lo[e.col], lb);
      }
    }
}

MskModel BigMTightener::tighten(const MskModel& m) {
  MskModel out = m;
  std::vector<double> lo(m.numvar), up(m.numvar);
  impliedBounds(m, lo, up);
  const auto rows = rowsOf(m);
  for (int j = 0; j < m.numvar; ++j) {
    if (!isBinary(m, j))
      continue;
    for (int k = m.start[j]; k < m.start[j] + m.len[j]; ++k) {
      const int i = m.sub[k];
      const double ru = m.conUpper(i);
      if (m.val[k] >= 0.0 || std::isfinite(m.conLower(i)) || !std::isfinite(ru))
        continue;
      // With y = 1 the row reads rest <= ru - a; rest never exceeds R.
      const Activity maxAct(rows[i], lo, up, true);
      const double r = maxAct.without(Activity::term({j, m.val[k]}, lo, up, true), true);
      const double c = std::min(ru - r, 0.0);
      if (std::isfinite(r) && c > m.val[k] * (1.0 - 1e-9))
        out.val[k] = c;
    }
  }
  return out;
}

} // namespace qv::msk
