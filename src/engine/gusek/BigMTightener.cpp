/*
 * Tightens big-M coefficients in a GLPK problem and can undo the change. The constructor reads
 * every row's nonzeros and derives column bounds from the declared bounds plus a few rounds of row
 * propagation. Then, in each row bounded only above, it shrinks each negative coefficient on a 0-1
 * integer column to what the rest of the row can actually reach. Each changed row is written into
 * the problem at once and its original entries are saved. restore writes those saved rows back
 * through the glp_prob pointer held since construction.
 */
#include "engine/gusek/BigMTightener.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace solver_gusek {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Rounds of bound propagation: the group totals are bounded through their defining rows.
constexpr int kRounds = 4;
constexpr double kSlack = 1e-6;

struct Entry {
  int col;
  double a;
};

struct Bounds {
  std::vector<double> lo, up; // 1-based, as GLPK's columns
};

// Copies each row's nonzeros out of GLPK, with slot 0 of the result left empty to match GLPK's
// 1-based rows. The scratch arrays hold one slot per column plus the unused slot 0, enough for any
// row.
std::vector<std::vector<Entry>> RowsOf(glp_prob* p) {
  const int m = glp_get_num_rows(p);
  std::vector<std::vector<Entry>> rows(static_cast<std::size_t>(m) + 1);
  std::vector<int> ind(static_cast<std::size_t>(glp_get_num_cols(p)) + 1);
  std::vector<double> val(ind.size());
  for (int i = 1; i <= m; ++i) {
    const int n = glp_get_mat_row(p, i, ind.data(), val.data());
    for (int k = 1; k <= n; ++k)
      rows[static_cast<std::size_t>(i)].push_back(
          {ind[static_cast<std::size_t>(k)], val[static_cast<std::size_t>(k)]});
  }
  return rows;
}

double RowLower(glp_prob* p, int i) {
  const int t = glp_get_row_type(p, i);
  return t == GLP_LO || t == GLP_DB || t == GLP_FX ? glp_get_row_lb(p, i) : -kInf;
}
double RowUpper(glp_prob* p, int i) {
  const int t = glp_get_row_type(p, i);
  return t == GLP_UP || t == GLP_DB || t == GLP_FX ? glp_get_row_ub(p, i) : kInf;
}

// Largest (or smallest) value of a*x over the column's bounds.
double Term(const Entry& e, const Bounds& b, bool largest) {
  const double lo = b.lo[static_cast<std::size_t>(e.col)];
  const double up = b.up[static_cast<std::size_t>(e.col)];
  return (e.a > 0) == largest ? e.a * up : e.a * lo;
}

// Largest (or smallest) activity of a row without column `skip`.
double Activity(const std::vector<Entry>& row, const Bounds& b, bool largest, int skip) {
  double sum = 0.0;
  for (const Entry& e : row) {
    if (e.col != skip && e.a != 0.0)
      sum += Term(e, b, largest);
  }
  return sum;
}

// Free sides become -inf or +inf, so later sums and min/max treat them as unbounded.
Bounds ColumnBounds(glp_prob* p) {
  const int n = glp_get_num_cols(p);
  Bounds b{std::vector<double>(static_cast<std::size_t>(n) + 1),
           std::vector<double>(static_cast<std::size_t>(n) + 1)};
  for (int j = 1; j <= n; ++j) {
    const int t = glp_get_col_type(p, j);
    b.lo[static_cast<std::size_t>(j)] =
        t == GLP_LO || t == GLP_DB || t == GLP_FX ? glp_get_col_lb(p, j) : -kInf;
    b.up[static_cast<std::size_t>(j)] =
        t == GLP_UP || t == GLP_DB || t == GLP_FX ? glp_get_col_ub(p, j) : kInf;
  }
  return b;
}

// Column bounds implied by the rows: a*x_j <= ru - min(rest) and a*x_j >= rl - max(rest).
void Propagate(glp_prob* p, const std::vector<std::vector<Entry>>& rows, Bounds& b) {
  // Bounds tightened earlier in a round are used later in the same round; several rounds let a
  // bound travel along a chain of rows. For example, x1 + x2 <= 10 with x2 >= 3 gives x1 <= 7.
  // Implied bounds that are not finite, from an unbounded rest, are ignored.
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const double rl = RowLower(p, static_cast<int>(i));
      const double ru = RowUpper(p, static_cast<int>(i));
      for (const Entry& e : rows[i]) {
        if (e.a == 0.0)
          continue;
        const double hi = ru - Activity(rows[i], b, false, e.col);
        const double lw = rl - Activity(rows[i], b, true, e.col);
        const double ub = e.a > 0 ? hi / e.a : lw / e.a;
        const double lb = e.a > 0 ? lw / e.a : hi / e.a;
        auto& up = b.up[static_cast<std::size_t>(e.col)];
        auto& lo = b.lo[static_cast<std::size_t>(e.col)];
        if (std::isfinite(ub))
          up = std::min(up, ub);
        if (std::isfinite(lb))
          lo = std::max(lo, lb);
      }
    }
  }
}

bool IsBinary(glp_prob* p, int j) {
  return glp_get_col_kind(p, j) != GLP_CV && glp_get_col_type(p, j) == GLP_DB &&
         glp_get_col_lb(p, j) == 0.0 && glp_get_col_ub(p, j) == 1.0;
}

} // namespace

BigMTightener::BigMTightener(glp_prob* p) : m_p(p) {
  const auto rows = RowsOf(p);
  Bounds b = ColumnBounds(p);
  Propagate(p, rows, b);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const double ru = RowUpper(p, static_cast<int>(i));
    // Only rows with an upper bound and no lower bound are candidates for tightening.
    if (std::isfinite(RowLower(p, static_cast<int>(i))) || !std::isfinite(ru))
      continue;
    std::vector<Entry> row = rows[i];
    bool changed = false;
    for (Entry& e : row) {
      // Only negative coefficients on 0-1 integer columns are replaced.
      if (e.a >= 0.0 || !IsBinary(p, e.col))
        continue;
      // With y = 1 the row reads rest <= ru - a; the rest never exceeds r.
      const double r = Activity(row, b, true, e.col);
      // A little slack, so that rounding in the implied bounds never cuts a blend off.
      const double c = std::min(ru - r, 0.0) - kSlack * std::max(1.0, std::fabs(r));
      // Example: for x - 1000y <= 0 with x in [0,50], r = 50 and c = -50.00005, which replaces
      // -1000. With y = 1, x may still reach 50; with y = 0 the row is unchanged. The 1e-9 factor
      // skips changes too small to matter.
      if (std::isfinite(r) && c > e.a * (1.0 - 1e-9)) {
        e.a = c;
        changed = true;
      }
    }
    if (!changed)
      continue;
    // Keeps the coefficients from before the change, with GLPK's unused slot 0 padded in front, so
    // restore can pass them back as they are.
    Row original{static_cast<int>(i), {0}, {0.0}};
    std::vector<int> ind{0};
    std::vector<double> val{0.0};
    for (std::size_t k = 0; k < row.size(); ++k) {
      original.ind.push_back(rows[i][k].col);
      original.val.push_back(rows[i][k].a);
      ind.push_back(row[k].col);
      val.push_back(row[k].a);
    }
    // Replaces the whole row; the copy kept the entry order, so ind and val match the original
    // column for column.
    glp_set_mat_row(p, original.index, static_cast<int>(row.size()), ind.data(), val.data());
    m_original.push_back(std::move(original));
  }
}

// Puts every changed row back as it was before construction; size - 1 leaves out the padding slot.
void BigMTightener::restore() const {
  for (const Row& r : m_original)
    glp_set_mat_row(m_p, r.index, static_cast<int>(r.ind.size()) - 1, r.ind.data(), r.val.data());
}

} // namespace solver_gusek
