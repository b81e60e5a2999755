/*
 * Turns a text as shown on the report into a spreadsheet value: a dd/mm/yyyy date, a number with a
 * display format, or else the text alone. The number pattern uses the current locale's group and
 * decimal separators and allows a currency before and a short unit after, both kept in the format
 * as quoted literals.
 */
#include "reports/ValorPlanilha.h"

#include <QLocale>
#include <QRegularExpression>

namespace qv {

namespace {

// A spreadsheet holds 15 significant digits; a longer run of digits (a code) stays text.
constexpr int kMaximoDigitos = 15;

QString literal(const QString& s) {
  // An empty part adds no empty quote pair to the format.
  return s.isEmpty() ? s : u'"' + s + u'"';
}

} // namespace

ValorPlanilha ValorPlanilha::doTexto(const QString& mostrado) {
  ValorPlanilha v;
  v.texto = mostrado;
  const QString t = mostrado.trimmed();
  static const QRegularExpression reData(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
  if (const QRegularExpressionMatch m = reData.match(t); m.hasMatch()) {
    // Captures 3, 2 and 1 are year, month and day; a text of this shape that is no real date stays
    // text and is not tried as a number.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (d.isValid()) {
      v.tipo = Tipo::Data;
      v.data = d;
      v.formato = QStringLiteral("dd/mm/yyyy");
    }
    return v;
  }
  const QLocale loc;
  const QString grupo = loc.groupSeparator();
  const QString ponto = loc.decimalPoint();
  // A currency before the number, a unit after it ("Kg", "t", "%", "kg/ha").
  const QRegularExpression reNumero(
      QStringLiteral("^(R\\$ ?|US\\$ ?|\\$ ?)?(-?)(\\d{1,3}(?:%1\\d{3})+|\\d+)(?:%2(\\d+))?( ?(?:%|[A-Za-z][A-Za-z/]{0,5}))?$")
          .arg(QRegularExpression::escape(grupo), QRegularExpression::escape(ponto)));
  const QRegularExpressionMatch m = reNumero.match(t);
  if (!m.hasMatch())
    return v;
  QString inteiro = m.captured(3);
  const bool agrupado = inteiro.contains(grupo);
  inteiro.remove(grupo);
  const QString decimais = m.captured(4);
  // Over 15 digits in all, counting decimals, the value stays text.
  if (inteiro.size() + decimais.size() > kMaximoDigitos)
    return v;
  bool ok = false;
  const double n = (inteiro + u'.' + (decimais.isEmpty() ? QStringLiteral("0") : decimais)).toDouble(&ok);
  if (!ok)
    return v;
  v.tipo = Tipo::Numero;
  v.numero = m.captured(2).isEmpty() ? n : -n;
  // Leading zeros shown ("04", "00") are kept by asking for that many digits.
  QString formato = agrupado ? QStringLiteral("#,##0")
                    : inteiro.size() > 1 && inteiro.startsWith(u'0') ? QString(inteiro.size(), u'0')
                                                                       : QStringLiteral("0");
  if (!decimais.isEmpty())
    formato += u'.' + QString(decimais.size(), u'0');
  v.formato = literal(m.captured(1)) + formato + literal(m.captured(5));
  return v;
}

} // namespace qv
