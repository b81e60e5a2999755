#include "solutions/ui/GraficoPizza.h"

#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>

namespace qv {

std::unique_ptr<QChart> CriarGrafico(const DadosGrafico& dados) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(TituloGrafico(dados.tipo));
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* serie = new QPieSeries(chart.get()); // the chart takes it over below
  const double total = dados.total();
  for (const FatiaGrafico& f : dados.fatias) {
    QPieSlice* s = serie->append(TextoLegendaGrafico(f, total), f.valor);
    s->setLabelVisible(false);
    s->setBorderWidth(1);
  }
  chart->addSeries(serie);
  chart->legend()->setAlignment(Qt::AlignLeft);
  chart->legend()->setShowToolTips(true);
  chart->legend()->setBorderColor(Qt::black);
  return chart;
}

void DesenharGrafico(const DadosGrafico& dados, QPainter& painter, const QRectF& area) {
  QGraphicsScene cena;
  std::unique_ptr<QChart> chart = CriarGrafico(dados);
  QChart* c = chart.release(); // the scene owns what it holds
  cena.addItem(c);
  c->setGeometry(QRectF(QPointF(0, 0), area.size()));
  cena.setSceneRect(c->geometry());
  cena.render(&painter, area, cena.sceneRect());
}

} // namespace qv
