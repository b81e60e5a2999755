/*
 * Converts between bound keys with their stored values and effective bounds that use infinities.
 * keyOf and the setters go the other way, storing plus or minus MSK_INFINITY for an infinite side.
 */
#include "engine/msk/MskModel.h"

#include "engine/msk/mosek.h"

#include <algorithm>
#include <cmath>

namespace qv::msk {

namespace {
double finiteOr(double v, double inf) {
  // Any magnitude at or above MSK_INFINITY counts as no bound.
  return std::fabs(v) >= MSK_INFINITY ? inf : v;
}
} // namespace

bool MskModel::hasIntegers() const {
  return std::any_of(isInt.begin(), isInt.end(), [](char b) { return b; });
}

std::vector<double> MskModel::activities(const std::vector<double>& x) const {
  std::vector<double> ax(numcon, 0.0);
  for (int j = 0; j < numvar; ++j)
    for (int k = start[j]; k < start[j] + len[j]; ++k)
      ax[sub[k]] += val[k] * x[j];
  return ax;
}

double MskModel::lowerOf(int key, double bl) {
  return key == MSK_BK_LO || key == MSK_BK_FX || key == MSK_BK_RA ? finiteOr(bl, -kInf) : -kInf;
}

double MskModel::upperOf(int key, double bl, double bu) {
  // A fixed key takes both sides from bl, so bu is ignored.
  if (key == MSK_BK_FX)
    return finiteOr(bl, kInf);
  return key == MSK_BK_UP || key == MSK_BK_RA ? finiteOr(bu, kInf) : kInf;
}

int MskModel::keyOf(double lo, double up) {
  const bool hasLo = std::isfinite(lo), hasUp = std::isfinite(up);
  // Two equal finite sides make FX. For example, (2,2) gives FX and (2,inf) gives LO.
  if (hasLo && hasUp)
    return lo == up ? MSK_BK_FX : MSK_BK_RA;
  return hasLo ? MSK_BK_LO : hasUp ? MSK_BK_UP : MSK_BK_FR;
}

void MskModel::setVarBounds(int j, double lo, double up) {
  bkx[j] = keyOf(lo, up);
  blx[j] = std::isfinite(lo) ? lo : -MSK_INFINITY;
  bux[j] = std::isfinite(up) ? up : MSK_INFINITY;
}

void MskModel::setConBounds(int i, double lo, double up) {
  bkc[i] = keyOf(lo, up);
  blc[i] = std::isfinite(lo) ? lo : -MSK_INFINITY;
  buc[i] = std::isfinite(up) ? up : MSK_INFINITY;
}

} // namespace qv::msk
