/*
 * Hosts one chart that fills the frame without margins. CriarGrafico builds it from the frame's
 * stored DadosGrafico, and it draws antialiased and does not respond to the mouse. chart() returns
 * the view's current chart.
 */
#include "solutions/ui/TframeGrafico.h"

#include "solutions/ui/GraficoPizza.h"

#include <QChartView>
#include <QVBoxLayout>

namespace qv {

TframeGrafico::TframeGrafico(DadosGrafico dados, QWidget* parent)
    : QFrame(parent), m_dados(std::move(dados)), m_view(new QChartView(this)) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  m_view->setChart(CriarGrafico(m_dados).release()); // the view owns its chart
  m_view->setRenderHint(QPainter::Antialiasing);
  m_view->setInteractive(false); // no zoom, no panning
  lay->addWidget(m_view);
}

QChart* TframeGrafico::chart() const {
  return m_view->chart();
}

} // namespace qv
