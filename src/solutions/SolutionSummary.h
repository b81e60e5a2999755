#pragma once

#include "solutions/PrecoInclusao.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace qv {

class SolutionDocument;

// A solution as its results page shows it: the raw materials used with quantity, share
// and cost, the nutrient quantities and proportions, cost, price, quantity and status, and
// the sensitivity list (raw materials left out that have an inclusion cost). inclusao holds
// the prices of the raw materials a rule keeps out (PrecoInclusao::daSolucao), listed with
// their rule whatever the optimisation stored for them; the others show the stored figure.
QString ResumoTexto(SolutionDocument& doc, const QHash<int, InclusaoMostrada>& inclusao);
QJsonObject ResumoJson(SolutionDocument& doc, const QHash<int, InclusaoMostrada>& inclusao);

} // namespace qv
