/*
 * Converts nutrient content and quantity values between unit codes through one factor per code,
 * and derives the effective maximum of a nutrient's tolerance record.
 */
#include "solutions/UnitConv.h"

namespace qv {

double fatorUnidNutr(int unid) {
  switch (unid) {
  case 0:
    return 0.01;
  case 1:
    return 0.000001;
  default:
    return 1.0;
  }
}

double fatorUnidAdub(int unid) {
  return unid == 1 ? 0.001 : 1.0;
}

// Example: 2 in code 0 to code 1 is 2 × 0.01 / 0.000001 = 20000.
double ConvUnidNutr(int de, int para, double x) {
  return x * fatorUnidNutr(de) / fatorUnidNutr(para);
}

double ConvUnidAdub(int de, int para, double x) {
  return x * fatorUnidAdub(de) / fatorUnidAdub(para);
}

void TRecTolNutr::Init(const QVariant& min, const QVariant& max, bool tol, float tolMinMax) {
  Min = min;
  Max = max;
  Tol = tol;
  Tol_MinMax = tolMinMax;
  calc();
}

// Min 10 with no Max, Tol set and Tol_MinMax 2 gives resMax 12; in every other case resMax copies
// Max, NULL included.
void TRecTolNutr::calc() {
  const bool temMin = Min.isValid() && !Min.isNull();
  const bool temMax = Max.isValid() && !Max.isNull();
  if (Tol && temMin && !temMax)
    resMax = Min.toDouble() + static_cast<double>(Tol_MinMax);
  else
    resMax = Max;
}

} // namespace qv
