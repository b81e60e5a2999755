#pragma once

#include "framework/NDataSet.h"

#include <cmath>

namespace qv::rows {

// Row kinds of the rule list: group headings and raw materials.
inline constexpr int kTipoGrupo = 1;
inline constexpr int kTipoProd = 2;

inline QVariant val(const TNDataSet& ds, int rec, const char* field) {
  return ds.valueAt(rec, ds.fieldIndex(QLatin1String(field)));
}
// A NULL number reads as 0.
inline double num(const TNDataSet& ds, int rec, const char* field) {
  return val(ds, rec, field).toDouble();
}
inline int inteiro(const TNDataSet& ds, int rec, const char* field) {
  return val(ds, rec, field).toInt();
}
inline bool flag(const TNDataSet& ds, int rec, const char* field) {
  return val(ds, rec, field).toString().trimmed() == QLatin1String("T");
}
inline bool ehProd(const TNDataSet& ds, int rec) {
  return inteiro(ds, rec, "TIPO") == kTipoProd;
}
// Whether the row a field is being read for (the current one, or the one a grid paints)
// is a raw material.
inline bool linhaDeProd(const TNField& f) {
  return f.DataSet().FieldByName(QStringLiteral("TIPO")).Value().toInt() == kTipoProd;
}
// The current row's field value.
inline QVariant cur(const TNDataSet& ds, const char* field) {
  return ds.FieldByName(QLatin1String(field)).Value();
}
inline void set(TNDataSet& ds, const char* field, const QVariant& v) {
  ds.FieldByName(QLatin1String(field)).setValue(v);
}
// A computed value checked against its NUMERIC(18, s) column: a value the column cannot
// hold raises EUserException (a zero in its place would pass for a result).
double decimalDe(const char* campo, double v);

// Lifts a read-only field for the program's own writes, restoring it afterwards.
class Gravavel {
public:
  Gravavel(TNDataSet& ds, const char* field)
      : m_f(ds.FieldByName(QLatin1String(field))), m_ro(m_f.ReadOnly()) {
    m_f.setReadOnly(false);
  }
  ~Gravavel() { m_f.setReadOnly(m_ro); }
  Gravavel(const Gravavel&) = delete;
  Gravavel& operator=(const Gravavel&) = delete;

private:
  TNField& m_f;
  bool m_ro;
};

// Sets a flag for a scope.
class Ligado {
public:
  explicit Ligado(bool& f) : m_f(f) { m_f = true; }
  ~Ligado() { m_f = false; }
  Ligado(const Ligado&) = delete;
  Ligado& operator=(const Ligado&) = delete;

private:
  bool& m_f;
};

} // namespace qv::rows
