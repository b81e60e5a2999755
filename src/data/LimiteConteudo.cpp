#include "data/LimiteConteudo.h"

#include "data/CodeTables.h"
#include "data/EUserException.h"

#include <QLocale>
#include <array>

namespace qv {

std::optional<double> ConteudoMaximo(const QVariant& unid) {
  static constexpr std::array<double, 3> kMaximo{100.0, 1000000.0, 1.0};
  bool ok = false;
  const int u = unid.toInt(&ok);
  if (unid.isNull() || !ok || u < 0 || u >= static_cast<int>(kMaximo.size()))
    return std::nullopt;
  return kMaximo[static_cast<std::size_t>(u)];
}

void VerificarConteudo(double valor, const QVariant& unid, const QString& campo, double semUnidade) {
  const std::optional<double> daUnidade = ConteudoMaximo(unid);
  const double maximo = daUnidade.value_or(semUnidade);
  if (valor >= 0.0 && valor <= maximo)
    return;
  const QLocale l;
  const QString intervalo = QStringLiteral("de 0 a %1").arg(l.toString(maximo, 'f', 0));
  throw EUserException(
      daUnidade ? QStringLiteral("%1 não é um valor válido para o campo '%2'. Em %3 o intervalo permitido é %4.")
                      .arg(l.toString(valor, 'g', 15), campo, codeToText(codes::unidNutr(), unid), intervalo)
                : QStringLiteral("%1 não é um valor válido para o campo '%2'. O intervalo permitido é %3.")
                      .arg(l.toString(valor, 'g', 15), campo, intervalo));
}

} // namespace qv
