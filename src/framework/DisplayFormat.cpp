/*
 * Formats numbers and dates by text masks. FormatFloat picks one of up to three
 * semicolon-separated sections (positive, negative, zero). It parses that section into a prefix,
 * digit counts, grouping and suffix, then formatAbs renders the absolute value. FormatDateTime
 * walks its mask in runs of one letter and substitutes date and time fields.
 */
#include "framework/DisplayFormat.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Quotes stay in the sections because parseSection reads them again; "#,##0;(#,##0)" gives two
// sections.
QStringList splitSections(const QString& mask) {
  QStringList sections{QString()};
  QChar quote;
  for (const QChar c : mask) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char(';')) {
      sections << QString();
      continue;
    }
    sections.last() += c;
  }
  return sections;
}

struct NumberMask {
  QString prefix, suffix;
  // minInt counts the integer digits that must show, minDec the decimal zeros kept, and maxDec the
  // decimals the value is rounded to.
  int minInt = 0, minDec = 0, maxDec = 0;
  bool group = false;
  bool hasDigits = false;
};

NumberMask parseSection(const QString& s) {
  NumberMask m;
  bool seenDot = false;
  QChar quote;
  for (const QChar c : s) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        (m.hasDigits ? m.suffix : m.prefix) += c;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      m.hasDigits = true;
      if (!m.suffix.isEmpty())
        continue; // digits after trailing text are not supported: ignore them
      if (seenDot) {
        ++m.maxDec;
        // A '0' raises minDec to all decimals so far: ".0#" gives minDec 1 and maxDec 2.
        if (c == QLatin1Char('0'))
          m.minDec = m.maxDec;
      } else if (c == QLatin1Char('0') || m.minInt > 0) {
        ++m.minInt;
      }
    } else if (c == QLatin1Char('.') && !seenDot && m.suffix.isEmpty()) {
      seenDot = true;
      m.hasDigits = true;
    } else if (c == QLatin1Char(',') && m.suffix.isEmpty()) {
      m.group = true;
    } else {
      (m.hasDigits ? m.suffix : m.prefix) += c;
    }
  }
  return m;
}

QString groupDigits(const QString& digits, const QLocale& loc) {
  QString r;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A separator goes before each digit that has a multiple of three digits after it, so
    // "1234567" becomes "1,234,567" with a comma separator.
    if (i > 0 && (n - i) % 3 == 0)
      r += loc.groupSeparator();
    r += digits.at(i);
  }
  return r;
}

QString formatAbs(const NumberMask& m, double v, const QLocale& loc) {
  const double scale = std::pow(10.0, m.maxDec);
  // For 3.14159 with maxDec 2, 314.159 rounds to 314, and "314" splits into "3" and "14".
  const double rounded = std::round(v * scale);
  QString digits = QString::number(rounded, 'f', 0);
  // Padding to maxDec + 1 digits keeps an integer digit: 0.05 with maxDec 2 gives "5", then "005",
  // which splits into "0" and "05".
  while (digits.size() < m.maxDec + 1)
    digits.prepend(QLatin1Char('0'));
  QString intPart = digits.left(digits.size() - m.maxDec);
  QString decPart = digits.right(m.maxDec);
  while (decPart.size() > m.minDec && decPart.endsWith(QLatin1Char('0')))
    decPart.chop(1);
  while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
    intPart.remove(0, 1);
  // With no required integer digit, "#.##" prints 0.5 as the decimal point followed by 5.
  if (intPart == QLatin1String("0") && m.minInt == 0)
    intPart.clear();
  while (intPart.size() < m.minInt)
    intPart.prepend(QLatin1Char('0'));
  if (m.group)
    intPart = groupDigits(intPart, loc);
  QString r = intPart;
  if (!decPart.isEmpty())
    r += loc.decimalPoint() + decPart;
  return r;
}

} // namespace

QString FormatFloat(const QString& mask, double value, const QLocale& loc) {
  if (mask.isEmpty())
    return loc.toString(value, 'g', 15);
  const QStringList sections = splitSections(mask);
  QString section = sections.at(0);
  bool ownSign = false;
  // An empty negative or zero section falls back to the first one. A negative section adds no
  // minus of its own; its text carries the sign.
  if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
    section = sections.at(1);
    ownSign = true;
  } else if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
    section = sections.at(2);
  }
  const NumberMask m = parseSection(section);
  // A section without digit places prints its text alone.
  if (!m.hasDigits)
    return m.prefix;
  QString body = formatAbs(m, std::fabs(value), loc);
  // If rounding leaves only zeros, no minus is added: -0.004 with "0.00" prints "0.00".
  const bool negative = value < 0 && !ownSign && std::any_of(body.begin(), body.end(), [](QChar c) {
                          return c >= QLatin1Char('1') && c <= QLatin1Char('9');
                        });
  return (negative ? QStringLiteral("-") : QString()) + m.prefix + body + m.suffix;
}

QString FormatDateTime(const QString& mask, const QDateTime& value, const QLocale& loc) {
  if (!value.isValid())
    return {};
  if (mask.isEmpty()) {
    QString s = loc.toString(value.date(), QLocale::ShortFormat);
    // Without a mask, a value at midnight shows only the date.
    if (value.time() != QTime(0, 0))
      s += QLatin1Char(' ') + value.time().toString(QStringLiteral("HH:mm:ss"));
    return s;
  }
  QString out;
  QChar quote;
  // An "m" run means minutes right after an "h" run or right after a colon, and the month anywhere
  // else.
  bool afterHour = false;
  for (qsizetype i = 0; i < mask.size();) {
    const QChar c = mask.at(i);
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        out += c;
      ++i;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
      ++i;
      continue;
    }
    const QChar lc = c.toLower();
    qsizetype n = 1;
    while (i + n < mask.size() && mask.at(i + n).toLower() == lc)
      ++n;
    i += n;
    const int cnt = static_cast<int>(n);
    // Runs of two or more letters are zero-padded to two digits: "d" gives 5 and "dd" gives 05.
    auto pad = [cnt](int v) { return QString::number(v).rightJustified(cnt >= 2 ? 2 : 1, QLatin1Char('0')); };
    if (lc == QLatin1Char('d'))
      out += pad(value.date().day());
    else if (lc == QLatin1Char('m') && afterHour)
      out += pad(value.time().minute());
    else if (lc == QLatin1Char('m'))
      out += pad(value.date().month());
    else if (lc == QLatin1Char('y'))
      out += cnt <= 2 ? QString::number(value.date().year() % 100).rightJustified(2, QLatin1Char('0'))
                      : QString::number(value.date().year());
    else if (lc == QLatin1Char('h'))
      out += pad(value.time().hour());
    else if (lc == QLatin1Char('n'))
      out += pad(value.time().minute());
    else if (lc == QLatin1Char('s'))
      out += pad(value.time().second());
    else
      out += QString(cnt, c);
    afterHour = (lc == QLatin1Char('h'));
    if (lc == QLatin1Char(':') || lc == QLatin1Char(' '))
      afterHour = afterHour || out.endsWith(QLatin1Char(':'));
  }
  return out;
}

} // namespace qv
