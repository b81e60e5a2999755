/*
 * Price arithmetic: dollar costs converted at the form's rate or an extra charge at the configured
 * rate, a sale price with a margin, and rates and costs as whole ten-thousandths rounded to
 * nearest with ties to even.
 */
#include "solutions/PriceMath.h"

#include "data/EUserException.h"
#include "frame/Settings.h"

#include <cmath>

namespace qv::preco {

double custoReais(double custo, int moeda, double cotDolarForm) {
  return moeda == kMoedaDolar ? custo * cotDolarForm : custo;
}

double acrescReais(double acresc, int moeda, double cotDolarConfig) {
  return moeda == kMoedaDolar ? acresc * cotDolarConfig : acresc;
}

void validarMargem(double margemPct) {
  // The negated comparison also refuses NaN.
  if (!(margemPct < 100.0))
    throw EUserException(
        QStringLiteral("Margem de %1 % não permitida: a margem deve ser inferior a 100 %.").arg(margemPct));
}

double precoVenda(double custoReaisTon, double acrescReaisTon, double margemPct) {
  validarMargem(margemPct);
  // Example: cost 900, extra 100 and a margin of 20 give 1000 / 0.8 = 1250.
  const long double divisor = 1.0L - static_cast<long double>(margemPct) * 0.01L;
  const long double preco =
      (static_cast<long double>(custoReaisTon) + static_cast<long double>(acrescReaisTon)) / divisor;
  return static_cast<double>(preco);
}

std::int64_t arredondarPar(double v) {
  // nearbyint follows the current rounding mode; under the default mode 2.5 becomes 2 and 3.5
  // becomes 4.
  return static_cast<std::int64_t>(std::nearbyint(v)); // default rounding: to nearest, ties to even
}

std::int64_t taxaDezMilesimos(int moeda, double cotDolarForm) {
  // Reais are fixed at 10000, meaning a rate of 1.0000.
  return moeda == kMoedaDolar ? arredondarPar(cotDolarForm * 10000.0) : 10000;
}

std::int64_t custoDezMilesimos(double custoTotal, int moeda, double cotDolarForm) {
  // Example: a rate of 5.25 gives 52500, so a total cost of 3 gives 157500.
  return arredondarPar(custoTotal * static_cast<double>(taxaDezMilesimos(moeda, cotDolarForm)));
}

bool cotacoesIguais(double a, double b) {
  // Two rates are equal when they agree to four decimal places.
  return arredondarPar(a * 10000.0) == arredondarPar(b * 10000.0);
}

bool cotacaoValida(double cot) {
  // Both bounds are inclusive, and NaN fails.
  return std::isfinite(cot) && cot >= Settings::kCotDolarMin && cot <= Settings::kCotDolarMax;
}

} // namespace qv::preco
