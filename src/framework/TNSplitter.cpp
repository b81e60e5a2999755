/*
 * Makes its own handles. Each handle asks its splitter on every paint whether to draw a bevel or a
 * dotted grip, so setBeveled only has to repaint the existing handles.
 */
#include "framework/TNSplitter.h"

#include <QPainter>
#include <algorithm>

namespace qv {

TNSplitter::TNSplitter(Qt::Orientation o, QWidget* parent) : QSplitter(o, parent) {
  setHandleWidth(6);
}

void TNSplitter::setBeveled(bool on) {
  m_beveled = on;
  for (int i = 0; i < count(); ++i)
    if (QSplitterHandle* h = handle(i))
      h->update();
}

QSplitterHandle* TNSplitter::createHandle() {
  return new TNSplitterHandle(orientation(), this);
}

namespace {

QColor deslocar(const QColor& c, int d) {
  // Each channel is shifted and clamped; for example 230 + 51 gives 255 and 30 - 51 gives 0.
  const auto canal = [d](int v) { return std::clamp(v + d, 0, 255); };
  return QColor(canal(c.red()), canal(c.green()), canal(c.blue()));
}

} // namespace

QColor TNSplitterHandle::clara(const QColor& c) {
  return deslocar(c, 51);
}

QColor TNSplitterHandle::escura(const QColor& c) {
  return deslocar(c, -51);
}

void TNSplitterHandle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor cor = palette().color(QPalette::Window);
  const QRect r = rect();
  p.fillRect(r, cor);
  // Two outlines offset by one pixel, one light and one dark, form the bevel.
  if (m_splitter->Beveled()) {
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(r.adjusted(1, 1, -1, -1));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(r.adjusted(0, 0, -2, -2));
    return;
  }
  // A handle under 8 pixels in either direction keeps only the plain fill.
  if (r.width() < 8 || r.height() < 8)
    return;
  // In every 4 x 4 cell a diagonal of four dots, light and dark in turn.
  const QColor luz = clara(cor);
  const QColor sombra = escura(cor);
  // Only whole 4-pixel cells are drawn; a 10-pixel-wide handle gets columns at x 0 and 4, and the
  // last 2 pixels stay plain.
  for (int y = 0; y + 4 <= r.height(); y += 4)
    for (int x = 0; x + 4 <= r.width(); x += 4)
      for (int k = 0; k < 4; ++k) {
        p.setPen(k % 2 == 0 ? luz : sombra);
        p.drawPoint(x + k, y + k);
      }
}

} // namespace qv
