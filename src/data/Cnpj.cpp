/*
 * Checks and formats CNPJ numbers. digitos keeps only the digit characters, CnpjValido recomputes
 * both check digits with digito and compares them, and TextoCnpj punctuates a fourteen-digit
 * string.
 */
#include "data/Cnpj.h"

#include <array>

namespace qv {

namespace {

int digito(const std::array<int, 14>& d, int n) {
  // Weights run 2..9 from the right, again and again.
  int soma = 0;
  // The rightmost of the first n digits gets weight 2, the next one 3, and so on up to 9, then the
  // weights start again at 2. For n = 12, index 11 weighs 2, index 4 weighs 9 and index 3 weighs 2
  // again.
  for (int i = n - 1, peso = 2; i >= 0; --i, peso = peso == 9 ? 2 : peso + 1)
    soma += d[static_cast<size_t>(i)] * peso;
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

QString digitos(const QString& cnpj) {
  QString d;
  for (const QChar c : cnpj)
    if (c.isDigit())
      d += c;
  return d;
}

} // namespace

bool CnpjValido(const QString& cnpj) {
  const QString texto = digitos(cnpj);
  if (texto.size() != 14)
    return false;
  std::array<int, 14> d{};
  for (int i = 0; i < 14; ++i)
    d[static_cast<size_t>(i)] = texto[i].digitValue();
  bool iguais = true;
  for (int i = 1; i < 14; ++i)
    iguais = iguais && d[static_cast<size_t>(i)] == d[0];
  // The second check digit is taken over thirteen digits, so the first check digit is part of it.
  return !iguais && digito(d, 12) == d[12] && digito(d, 13) == d[13];
}

QString TextoCnpj(const QString& cnpj) {
  const QString d = digitos(cnpj);
  if (d.size() != 14)
    return cnpj;
  return QStringLiteral("%1.%2.%3/%4-%5")
      .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

} // namespace qv
