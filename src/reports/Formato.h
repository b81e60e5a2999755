#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace qv {

// Display masks for report fields. A mask is the Delphi-style pattern the reports are
// drawn with ("0.00", "#,0.00", "$ 0.00", "0.0%", "#,00"): the digits after the point
// give the decimals, a "#," asks for thousands grouping, anything before the first
// digit sign is a prefix and anything after the last is a suffix. Numbers are written
// with the locale's separators.
using Formatador = std::function<QString(const QVariant&)>;

Formatador mascara(const QString& padrao);
QString aplicarMascara(const QString& padrao, const QVariant& valor);

} // namespace qv
