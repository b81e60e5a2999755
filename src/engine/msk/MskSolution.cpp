#include "engine/msk/MskSolution.h"

#include "engine/msk/mosek.h"

#include <algorithm>
#include <cmath>

namespace qv::msk {

namespace {

double violation(double v, double lo, double up) {
  return std::max({0.0, lo - v, v - up});
}

// Below this a dual is round-off of a basic column or row, not a price.
constexpr double kDualZero = 1e-11;

// Splits a dual into the duals of the lower and upper bound; a side without a finite
// bound takes none of it.
void splitDual(double d, double lo, double up, double& sl, double& su) {
  if (std::fabs(d) <= kDualZero)
    d = 0.0;
  sl = d > 0.0 && std::isfinite(lo) ? d : 0.0;
  su = d < 0.0 && std::isfinite(up) ? -d : 0.0;
}

double boundTerm(double sl, double lo, double su, double up) {
  return (sl != 0.0 ? sl * lo : 0.0) - (su != 0.0 ? su * up : 0.0);
}

} // namespace

void MskSolution::clear(const MskModel& m) {
  defined = true;
  primalObj = dualObj = 0.0;
  maxpbi = maxpcni = maxpeqi = maxinti = maxdbi = maxdcni = maxdeqi = 0.0;
  xc.assign(m.numcon, 0.0);
  y.assign(m.numcon, 0.0);
  slc.assign(m.numcon, 0.0);
  suc.assign(m.numcon, 0.0);
  xx.assign(m.numvar, 0.0);
  slx.assign(m.numvar, 0.0);
  sux.assign(m.numvar, 0.0);
}

void MskSolution::fill(const MskModel& m, const std::vector<double>& x, const std::vector<double>& redCost,
                       const std::vector<double>& rowDual) {
  clear(m);
  xx = x;
  xc = m.activities(x);
  y = rowDual;
  primalObj = dualObj = m.cfix;
  for (int i = 0; i < m.numcon; ++i) {
    const double lo = m.conLower(i), up = m.conUpper(i);
    splitDual(y[i], lo, up, slc[i], suc[i]);
    dualObj += boundTerm(slc[i], lo, suc[i], up);
    const double v = violation(xc[i], lo, up);
    (lo == up ? maxpeqi : maxpcni) = std::max(lo == up ? maxpeqi : maxpcni, v);
  }
  for (int j = 0; j < m.numvar; ++j) {
    const double lo = m.varLower(j), up = m.varUpper(j);
    splitDual(redCost[j], lo, up, slx[j], sux[j]);
    primalObj += m.c[j] * x[j];
    dualObj += boundTerm(slx[j], lo, sux[j], up);
    maxpbi = std::max(maxpbi, violation(x[j], lo, up));
    if (m.isInt[j])
      maxinti = std::max(maxinti, std::fabs(x[j] - std::round(x[j])));
    // Dual residual c - A'y - slx + sux: nonzero where a reduced cost had no bound to go to.
    double r = m.c[j] - slx[j] + sux[j];
    for (int k = m.start[j]; k < m.start[j] + m.len[j]; ++k)
      r -= m.val[k] * y[m.sub[k]];
    maxdcni = std::max(maxdcni, std::fabs(r));
  }
}

double MskSolution::maxPrimalViolation() const {
  return std::max({maxpbi, maxpcni, maxpeqi});
}

} // namespace qv::msk
