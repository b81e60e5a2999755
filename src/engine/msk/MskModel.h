#pragma once

#include <limits>
#include <string>
#include <vector>

namespace qv::msk {

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The model held by one task: minimise c'x + cfix subject to row and column bounds,
// the matrix stored column-wise (entries start[j] .. start[j]+len[j]-1).
struct MskModel {
  int numcon = 0;
  int numvar = 0;
  std::vector<double> c;
  double cfix = 0.0;
  std::vector<int> start;
  std::vector<int> len;
  std::vector<int> sub;
  std::vector<double> val;
  std::vector<int> bkc, bkx;
  std::vector<double> blc, buc, blx, bux;
  std::vector<std::string> conName, varName;
  std::vector<char> isInt;

  // Effective bounds with infinities, from the bound keys.
  double conLower(int i) const { return lowerOf(bkc[i], blc[i]); }
  double conUpper(int i) const { return upperOf(bkc[i], blc[i], buc[i]); }
  double varLower(int j) const { return lowerOf(bkx[j], blx[j]); }
  double varUpper(int j) const { return upperOf(bkx[j], blx[j], bux[j]); }

  bool hasIntegers() const;
  // Row activities A x.
  std::vector<double> activities(const std::vector<double>& x) const;
  // Sets column j's bounds from finite-or-infinite values.
  void setVarBounds(int j, double lo, double up);
  void setConBounds(int i, double lo, double up);

  static double lowerOf(int key, double bl);
  static double upperOf(int key, double bl, double bu);
  static int keyOf(double lo, double up);
};

} // namespace qv::msk
