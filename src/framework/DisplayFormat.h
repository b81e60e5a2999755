#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace qv {

// Number masks as the forms write them: "#,###,##0.00", "0.0## %", "$ #,0.00",
// "0.#### \"p.p.\"", sections for positive;negative;zero. '0' is a digit always shown,
// '#' one shown when needed, ',' turns on digit grouping, quoted text is literal.
// Separators follow the locale.
QString FormatFloat(const QString& mask, double value, const QLocale& loc = QLocale());

// Date-time masks in the same tradition: d dd m mm yy yyyy h hh n nn s ss, quoted literals.
// An empty mask gives the locale's short date, followed by the time when it is not midnight.
QString FormatDateTime(const QString& mask, const QDateTime& value, const QLocale& loc = QLocale());

} // namespace qv
