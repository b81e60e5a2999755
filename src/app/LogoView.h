#pragma once

#include <QSvgRenderer>
#include <QWidget>

namespace qv {

// The program's logo, scaled to the room it has and kept in proportion.
class LogoView : public QWidget {
  Q_OBJECT
public:
  // picture: an SVG resource; fill: the share of the room it may take.
  explicit LogoView(const QString& picture, QWidget* parent = nullptr, qreal fill = 0.85);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QSvgRenderer m_svg;
  qreal m_fill;
};

} // namespace qv
