#include "exports/CampoErp.h"

#include "data/EUserException.h"
#include "exports/Windows1252.h"

#include <cmath>

namespace qv {

namespace {

constexpr qint64 kMaiorCentesimos = 9'999'999'999;

} // namespace

QByteArray CampoErp::texto(const QVariant& valor, int largura) {
  const QString t = valor.isNull() ? QString() : valor.toString();
  const auto bytes = Windows1252::converter(t);
  if (!bytes)
    throw EUserException(QStringLiteral("O texto \"%1\" tem caracteres que o arquivo não comporta (%2).")
                             .arg(t, Windows1252::semEquivalente(t)));
  return (*bytes + QByteArray(largura, ' ')).left(largura);
}

qint64 CampoErp::centesimos(const QVariant& valor) {
  if (valor.isNull())
    return 0;
  // Through millionths first, so that a stored 1.005 (1.00499... in binary) still rounds up.
  const qint64 milionesimos = std::llround(valor.toDouble() * 1e6);
  const qint64 resto = milionesimos >= 0 ? 5000 : -5000;
  return (milionesimos + resto) / 10000;
}

bool CampoErp::cabe(const QVariant& valor) {
  if (!valor.isNull() && !std::isfinite(valor.toDouble()))
    return false;
  if (!valor.isNull() && std::fabs(valor.toDouble()) >= 1e12)
    return false;
  const qint64 c = centesimos(valor);
  return c >= 0 && c <= kMaiorCentesimos;
}

QByteArray CampoErp::numero(const QVariant& valor) {
  if (!cabe(valor))
    throw EUserException(
        QStringLiteral("O valor %1 não cabe nos 10 dígitos do arquivo.").arg(valor.toDouble(), 0, 'f', 2));
  return QByteArray::number(centesimos(valor)).rightJustified(kLarguraNumero, '0');
}

} // namespace qv
