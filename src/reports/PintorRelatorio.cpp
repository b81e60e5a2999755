/*
 * Draws laid-out pages onto any QPainter, scaling each item's millimetre rectangle into device
 * pixels. pintarPagina takes the scale from the device's horizontal logical resolution and paints
 * one page's items in their stored order. pintarTodas repeats that for every page of a paged
 * device. imagemDaPagina paints one page into a white image sized from the full page.
 */
#include "reports/PintorRelatorio.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace qv {

namespace {

QRectF emPixels(const QRectF& mm, double escala) {
  return QRectF(mm.left() * escala, mm.top() * escala, mm.width() * escala, mm.height() * escala);
}

void pintarItem(QPainter& p, const ItemPagina& it, double escala) {
  const QRectF r = emPixels(it.ret, escala);
  switch (it.tipo) {
  case ItemPagina::Tipo::Linha:
    // A line runs along the top edge when its rectangle is at least as wide as it is tall, else
    // down the left edge; the pen is 0.25 mm, never under one pixel.
    p.setPen(QPen(Qt::black, std::max(1.0, 0.25 * escala)));
    p.drawLine(r.topLeft(), r.width() >= r.height() ? r.topRight() : r.bottomLeft());
    return;
  case ItemPagina::Tipo::Imagem:
    p.drawImage(r, it.imagem);
    return;
  case ItemPagina::Tipo::Desenho:
    p.save();
    it.desenho(p, r);
    p.restore();
    return;
  case ItemPagina::Tipo::Texto:
    break;
  }
  if (it.fundo.isValid())
    p.fillRect(r, it.fundo);
  if (it.moldura) {
    p.setPen(QPen(Qt::gray, std::max(1.0, 0.1 * escala)));
    p.drawRect(r);
  }
  p.setPen(Qt::black);
  p.setFont(it.fonte);
  // Framed cells keep their text 0.8 mm in from the left and right edges.
  const QRectF dentro = it.moldura ? r.adjusted(0.8 * escala, 0, -0.8 * escala, 0) : r;
  p.drawText(dentro, static_cast<int>(it.alinhamento) | (it.quebra ? Qt::TextWordWrap : 0), it.texto);
}

} // namespace

void PintorRelatorio::pintarPagina(QPainter& p, const RelatorioPaginado& rel, int pagina) {
  // Pixels per millimetre from the X resolution only, used for both axes: 300 dpi gives about
  // 11.81, so a 10 mm item spans about 118 px.
  const double escala = p.device()->logicalDpiX() / 25.4;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  for (const ItemPagina& it : rel.paginas.at(static_cast<size_t>(pagina)).itens)
    pintarItem(p, it, escala);
  p.restore();
}

void PintorRelatorio::pintarTodas(QPainter& p, QPagedPaintDevice& dev, const RelatorioPaginado& rel) {
  for (int i = 0; i < rel.quantidade(); ++i) {
    if (i > 0)
      dev.newPage();
    pintarPagina(p, rel, i);
  }
}

QImage PintorRelatorio::imagemDaPagina(const RelatorioPaginado& rel, int pagina, int dpi) {
  const QSizeF mm = rel.tamanhoMm();
  QImage img(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
  // Setting the image's dots per metre to the same dpi makes pintarPagina find that dpi again as
  // the logical resolution (150 dpi is about 5906 per metre).
  img.setDotsPerMeterX(qRound(dpi / 0.0254));
  img.setDotsPerMeterY(qRound(dpi / 0.0254));
  img.fill(Qt::white);
  QPainter p(&img);
  pintarPagina(p, rel, pagina);
  return img;
}

} // namespace qv
