/*
 * Checks a ModelInput before the model is built, throwing at the first bad value. The dollar rate
 * is checked only when some raw material is priced in dollars; then the tolerance, each raw
 * material's cost, limits and nutrient contents, and finally each nutrient's limits. recusar names
 * the solution and the row in the EUserException message.
 */
#include "solutions/ModelInputCheck.h"

#include "data/EUserException.h"
#include "solutions/ModelInput.h"
#include "solutions/PriceMath.h"

#include <QLocale>
#include <cmath>

namespace qv {

namespace {

QString numero(double v) {
  // Finite values use the locale with 6 significant digits; NaN and infinities use
  // QString::number.
  return std::isfinite(v) ? QLocale().toString(v, 'g', 6) : QString::number(v);
}

bool dentro(double v, double max) {
  // NaN and infinities fail. The test is on magnitude, so values from -1e9 to 1e9 pass.
  return std::isfinite(v) && std::fabs(v) <= max;
}

// A NULL limit is no limit; a stored one must be a number the model can take.
bool limiteOk(const QVariant& v) {
  return v.isNull() || !v.isValid() || dentro(v.toDouble(), ModelInputCheck::kValorMax);
}

[[noreturn]] void recusar(const ModelInput& in, const QString& linha, const QString& problema) {
  throw EUserException(QStringLiteral("Solução '%1', %2: %3. Corrija o valor antes de otimizar.")
                           .arg(in.form.nome, linha, problema));
}

} // namespace

void ModelInputCheck::validar(const ModelInput& in) {
  bool usaDolar = false;
  for (const ModelProd& p : in.prods)
    usaDolar = usaDolar || p.moeda == preco::kMoedaDolar;
  if (usaDolar && !preco::cotacaoValida(in.form.cotDolar))
    recusar(in, QStringLiteral("cotação do dólar"),
            QStringLiteral("%1 está fora do intervalo de 0,01 a 10").arg(numero(in.form.cotDolar)));
  if (!std::isfinite(in.form.tolMinMax))
    recusar(in, QStringLiteral("tolerância"), QStringLiteral("valor inválido"));
  for (const ModelProd& p : in.prods) {
    const QString linha = QStringLiteral("matéria-prima '%1'").arg(p.nome);
    // The limit applies to the cost in reais. Example: 1e8 dollars at a rate of 10 gives exactly
    // 1e9, which passes, and anything above fails.
    const double reais = preco::custoReais(p.custo, p.moeda, in.form.cotDolar);
    if (!std::isfinite(p.custo) || p.custo < 0 || !std::isfinite(reais) || reais > kCustoMax)
      recusar(in, linha,
              QStringLiteral("o custo %1 está fora do intervalo aceito (de 0 a %2 reais por tonelada)")
                  .arg(numero(p.custo), QLocale().toString(kCustoMax, 'f', 0)));
    if (!limiteOk(p.min) || !limiteOk(p.max))
      recusar(in, linha, QStringLiteral("o mínimo ou o máximo está fora do intervalo aceito"));
    for (const ModelNutr& n : in.nutrs)
      if (!dentro(in.conteudo(p.prodId, n.nutrId), kValorMax))
        recusar(in, linha,
                QStringLiteral("o teor de '%1' (%2) está fora do intervalo aceito")
                    .arg(n.nome, numero(in.conteudo(p.prodId, n.nutrId))));
  }
  for (const ModelNutr& n : in.nutrs)
    if (!limiteOk(n.min) || !limiteOk(n.max))
      recusar(in, QStringLiteral("nutriente '%1'").arg(n.nome),
              QStringLiteral("o mínimo ou o máximo está fora do intervalo aceito"));
}

} // namespace qv
