/*
 * Turns a value into the text its display mask asks for. An invalid or null value gives empty
 * text, and a non-number gives its plain text. A number gets the mask's decimals and grouping,
 * placed between the mask's prefix and suffix.
 */
#include "reports/Formato.h"

#include <QLocale>

namespace qv {

namespace {

bool digito(QChar c) { return c == u'0' || c == u'#'; }

} // namespace

QString aplicarMascara(const QString& padrao, const QVariant& valor) {
  if (!valor.isValid() || valor.isNull())
    return {};
  bool ok = false;
  const double v = valor.toDouble(&ok);
  if (!ok)
    return valor.toString();
  int ini = 0;
  while (ini < padrao.size() && !digito(padrao.at(ini)))
    ++ini;
  int fim = static_cast<int>(padrao.size()) - 1;
  while (fim >= ini && !digito(padrao.at(fim)))
    --fim;
  if (ini > fim)
    return padrao + QString::number(v);
  // Example: with "$ #,0.00" and 1234.5, the digit signs run from index 2 to 7, so corpo is
  // "#,0.00". That means two decimals with grouping, giving "1,234.50" in an English locale and a
  // result of "$ 1,234.50".
  const QString corpo = padrao.mid(ini, fim - ini + 1);
  const int ponto = static_cast<int>(corpo.indexOf(u'.'));
  const int casas = ponto < 0 ? 0 : static_cast<int>(corpo.size()) - ponto - 1;
  QLocale loc;
  if (!corpo.contains(u','))
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
  QString numero = loc.toString(v, 'f', casas);
  // Zeros before the point ask for that many digits at least ("#,00": 0.3 is "00").
  const qsizetype zeros = (ponto < 0 ? corpo : corpo.left(ponto)).count(u'0');
  qsizetype digitos = 0;
  for (const QChar c : numero) {
    if (c == loc.decimalPoint().front())
      break;
    digitos += c.isDigit() ? 1 : 0;
  }
  if (digitos < zeros)
    numero.insert(numero.startsWith(loc.negativeSign()) ? loc.negativeSign().size() : 0,
                  QString(zeros - digitos, u'0'));
  return padrao.left(ini) + numero + padrao.mid(fim + 1);
}

Formatador mascara(const QString& padrao) {
  return [padrao](const QVariant& v) { return aplicarMascara(padrao, v); };
}

} // namespace qv
