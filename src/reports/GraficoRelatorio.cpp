#include "reports/GraficoRelatorio.h"

#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>

namespace qv {

namespace {

constexpr double kDpiTela = 96.0;

} // namespace

DesenhoBanda desenhoDeGrafico(FabricaGrafico fabrica) {
  return [fabrica = std::move(fabrica)](QPainter& p, const QRectF& r, const Linhas& dados) {
    std::unique_ptr<QChart> grafico = fabrica(dados);
    if (!grafico)
      return;
    const double dpi = p.device()->logicalDpiX();
    const QRectF logico(0, 0, r.width() / dpi * kDpiTela, r.height() / dpi * kDpiTela);
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->resize(logico.size());
    QGraphicsScene cena;
    cena.addItem(grafico.get());
    cena.setSceneRect(logico);
    cena.render(&p, r, logico);
    // The chart goes back to its owner before the scene would delete it.
    cena.removeItem(grafico.get());
  };
}

} // namespace qv
