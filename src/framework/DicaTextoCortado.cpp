/*
 * Shows a cell's whole text as a tooltip only when it is wider than the cell. Otherwise any
 * tooltip is hidden. The delegate uses this unless the model gives its own tooltip.
 */
#include "framework/DicaTextoCortado.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace qv {

namespace {

// The margins a cell keeps around its text.
constexpr int kMargem = 6;

} // namespace

bool DicaTextoCortado(QHelpEvent* event, QAbstractItemView* view, const QRect& rect, const QFont& font,
                      const QString& text) {
  if (!event || event->type() != QEvent::ToolTip)
    return false;
  const QFontMetrics fm(font);
  // A 100-pixel text in a 104-pixel cell is cut, since 100 is not at most 104 - 6, so the tooltip
  // shows.
  if (text.isEmpty() || fm.horizontalAdvance(text) <= rect.width() - kMargem) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  QToolTip::showText(event->globalPos(), text, view, rect);
  return true;
}

bool TNDelegadoDica::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  if (index.data(Qt::ToolTipRole).isValid())
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  return DicaTextoCortado(event, view, option.rect, opt.font, index.data(Qt::DisplayRole).toString());
}

} // namespace qv
