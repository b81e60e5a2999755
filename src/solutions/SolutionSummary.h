#pragma once

#include <QJsonObject>
#include <QString>

namespace qv {

class SolutionDocument;

// A solution as its results page shows it: the raw materials used with quantity, share
// and cost, the nutrient quantities and proportions, cost, price, quantity and status, and
// the sensitivity list (raw materials left out that have an inclusion cost).
QString ResumoTexto(SolutionDocument& doc);
QJsonObject ResumoJson(SolutionDocument& doc);

} // namespace qv
