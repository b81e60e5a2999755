#pragma once

#include <QVariant>

namespace qv {

// Factors from a nutrient's content unit (Nutr_Unid: 0 "%", 1 "mg/Kg", 2 "Kg/Kg") to kg per kg
// and from its quantity unit (Nutr_UnidAdub: 0 "Kg", 1 "g") to kg.
double fatorUnidNutr(int unid);
double fatorUnidAdub(int unid);

// x moved from one content unit to another; an unknown code converts as "Kg/Kg".
double ConvUnidNutr(int de, int para, double x);
// x moved from one quantity unit to another; an unknown code converts as "Kg".
double ConvUnidAdub(int de, int para, double x);

// The tolerance record of one nutrient requirement: a minimum without a maximum may be
// closed at minimum + tolerance. NULL bounds stay NULL.
struct TRecTolNutr {
  QVariant Min;
  QVariant Max;
  bool Tol = false;
  float Tol_MinMax = 0.0f;
  QVariant resMax;

  void Init(const QVariant& min, const QVariant& max, bool tol, float tolMinMax);
  void calc();
};

} // namespace qv
