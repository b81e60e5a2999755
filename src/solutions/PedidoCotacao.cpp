/*
 * Prompts for the dollar rate until the answer passes preco::cotacaoValida or the user cancels. An
 * invalid answer is reported and offered back as the next prompt's text.
 */
#include "solutions/PedidoCotacao.h"

#include "data/Prompter.h"
#include "frame/Settings.h"
#include "solutions/PriceMath.h"

#include <limits>

namespace qv {

std::optional<double> PedirCotacaoDolar(Prompter& prompter, const QString& motivo, const QString& oferta) {
  QString texto = oferta;
  for (;;) {
    const std::optional<QString> resposta = prompter.inputText(
        QStringLiteral("Cotação do dólar"),
        QStringLiteral("A cotação do dólar ainda não foi definida e %1.\nInforme a cotação (R$ por US$, de 0,01 "
                       "a 10); ela passa a valer nas Configurações:")
            .arg(motivo),
        texto);
    if (!resposta)
      return std::nullopt;
    // Text that does not parse becomes NaN, which cotacaoValida rejects.
    const double v = Settings::parseReal(*resposta, std::numeric_limits<double>::quiet_NaN());
    if (preco::cotacaoValida(v))
      return v;
    prompter.error(QStringLiteral("\"%1\" não é uma cotação válida: informe um valor de 0,01 a 10.")
                       .arg(resposta->trimmed()));
    // The next prompt starts from what the user typed, so it can be corrected.
    texto = *resposta;
  }
}

} // namespace qv
