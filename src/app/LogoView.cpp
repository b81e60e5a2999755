/*
 * Paints an SVG centred in the widget, scaled in proportion to the given share of its size.
 */
#include "app/LogoView.h"

#include <QPainter>

namespace qv {

LogoView::LogoView(const QString& picture, QWidget* parent, qreal fill)
    : QWidget(parent), m_svg(picture), m_fill(fill) {
  setObjectName(QStringLiteral("imgLogo"));
  setMinimumSize(100, 100);
}

void LogoView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QSizeF size = m_svg.defaultSize();
  // Example: a 200x100 picture in a 400x400 widget with fill 0.85 becomes 340x170, drawn at (30,
  // 115).
  size.scale(QSizeF(width(), height()) * m_fill, Qt::KeepAspectRatio);
  m_svg.render(&p, QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

} // namespace qv
