#include "data/Cnpj.h"

#include <array>

namespace qv {

namespace {

int digito(const std::array<int, 14>& d, int n) {
  // Weights run 2..9 from the right, again and again.
  int soma = 0;
  for (int i = n - 1, peso = 2; i >= 0; --i, peso = peso == 9 ? 2 : peso + 1)
    soma += d[static_cast<size_t>(i)] * peso;
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

} // namespace

bool CnpjValido(const QString& cnpj) {
  std::array<int, 14> d{};
  int n = 0;
  for (const QChar c : cnpj) {
    if (!c.isDigit())
      continue;
    if (n == 14)
      return false;
    d[static_cast<size_t>(n++)] = c.digitValue();
  }
  if (n != 14)
    return false;
  bool iguais = true;
  for (int i = 1; i < 14; ++i)
    iguais = iguais && d[static_cast<size_t>(i)] == d[0];
  return !iguais && digito(d, 12) == d[12] && digito(d, 13) == d[13];
}

QString TextoCnpj(const QString& cnpj) {
  QString d;
  for (const QChar c : cnpj)
    if (c.isDigit())
      d += c;
  if (d.size() != 14)
    return cnpj;
  return QStringLiteral("%1.%2.%3/%4-%5")
      .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

} // namespace qv
