#pragma once

#include <QDate>
#include <QString>

namespace qv {

// A text a report shows, as a spreadsheet cell keeps it: a number with the number format
// that shows it the same way ("R$ 1.320,85" is 1320.85 under "R$ "#,##0.00, "12,5 %" is
// 12.5 under 0.0" %"), a date ("03/02/2025"), or else the text itself. Numbers are read
// with the locale's separators, as the report wrote them.
struct ValorPlanilha {
  enum class Tipo { Texto, Numero, Data };
  Tipo tipo = Tipo::Texto;
  QString texto;
  double numero = 0;
  QDate data;
  QString formato; // the spreadsheet's number format, for a number or a date

  static ValorPlanilha doTexto(const QString& mostrado);
};

} // namespace qv
