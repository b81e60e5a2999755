#pragma once

#include <QStyledItemDelegate>

class QHelpEvent;
class QAbstractItemView;

namespace qv {

// A cell whose text does not fit shows the whole text as its tooltip: a name cut to
// "Nitrogenados…" must still be readable. True when the event was answered.
bool DicaTextoCortado(QHelpEvent* event, QAbstractItemView* view, const QRect& rect, const QFont& font,
                      const QString& text);

// The plain cell delegate of a list that is not a data grid (a drop-down's choices), with
// the tooltip of a cut cell.
class TNDelegadoDica : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

} // namespace qv
