#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace qv {

// The largest content a nutrient's content unit (Nutr_Unid) can express: a whole kilogram
// per kilogram, so "%" 100, "mg/Kg" 1.000.000 and "Kg/Kg" 1. An unknown unit has none.
std::optional<double> ConteudoMaximo(const QVariant& unid);

// Refuses a content outside 0 and its unit's maximum, naming that range and unit; campo is
// the caption of the field typed into. A nutrient without a known unit is bounded by semUnidade.
void VerificarConteudo(double valor, const QVariant& unid, const QString& campo, double semUnidade);

} // namespace qv
