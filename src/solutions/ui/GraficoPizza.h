#pragma once

#include "solutions/GraficoSolucao.h"

#include <QColor>
#include <QRectF>
#include <memory>

class QChart;
class QPainter;

namespace qv {

// Builds a result chart as a pie with its legend on the left; the viewer shows it and the
// reports paint it.
std::unique_ptr<QChart> CriarGrafico(const DadosGrafico& dados);

// The colour of the i-th slice (0-based), for a legend drawn apart from the chart.
QColor CorFatia(int i);

// Paints the chart into a rectangle of any painter (screen, printer, picture, report page).
void DesenharGrafico(const DadosGrafico& dados, QPainter& painter, const QRectF& area);

} // namespace qv
