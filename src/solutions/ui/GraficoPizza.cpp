/*
 * Turns a DadosGrafico into a Qt Charts pie and paints it. CriarGrafico builds the chart with one
 * slice per entry of the data, coloured in order from a fixed palette. CorFatia exposes the same
 * palette so a separate legend can match. DesenharGrafico puts a fresh chart into a throwaway
 * scene and renders that scene into any painter's rectangle.
 */
#include "solutions/ui/GraficoPizza.h"

#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>

namespace qv {

namespace {

// Neighbouring slices in clearly different colours, also in print.
const QColor kCores[] = {QColor(0x1f77b4), QColor(0xff7f0e), QColor(0x2ca02c), QColor(0xd62728),
                         QColor(0x9467bd), QColor(0x8c564b), QColor(0xe377c2), QColor(0x7f7f7f),
                         QColor(0xbcbd22), QColor(0x17becf)};

} // namespace

// Colours repeat past the palette's end: with ten colours, slice 12 takes 12 % 10 = 2, which is
// the third colour, the same as slice 2.
QColor CorFatia(int i) {
  return kCores[static_cast<size_t>(i) % std::size(kCores)];
}

// Slice labels stay hidden, and their text, built from each slice and the total, appears only in
// the legend. Animation is off so a chart rendered right after creation is drawn complete.
std::unique_ptr<QChart> CriarGrafico(const DadosGrafico& dados) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(TituloGrafico(dados.tipo));
  QFont fonteTitulo = chart->titleFont();
  fonteTitulo.setPointSize(12);
  fonteTitulo.setBold(true);
  chart->setTitleFont(fonteTitulo);
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* serie = new QPieSeries(chart.get()); // the chart takes it over below
  const double total = dados.total();
  for (const FatiaGrafico& f : dados.fatias) {
    QPieSlice* s = serie->append(TextoLegendaGrafico(f, total), f.valor);
    s->setLabelVisible(false);
    s->setBorderWidth(1);
    // count() already includes the slice just appended, so the first slice gets colour 0, which
    // matches CorFatia's 0-based index.
    s->setBrush(CorFatia(static_cast<int>(serie->count()) - 1));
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
  // QGraphicsScene deletes its items when it is destroyed, so keeping the unique_ptr as well would
  // free the chart twice. The scene, and with it the chart, ends when this function returns.
  QChart* c = chart.release(); // the scene owns what it holds
  cena.addItem(c);
  // The chart is laid out at the target's size from the origin, and the scene rectangle copies it,
  // so render maps scene to area one to one instead of scaling a chart of another size.
  c->setGeometry(QRectF(QPointF(0, 0), area.size()));
  cena.setSceneRect(c->geometry());
  cena.render(&painter, area, cena.sceneRect());
}

} // namespace qv
