#pragma once

#include <QAbstractItemView>
#include <QTest>

namespace qv::test {

// One click on the tick cell (the first column) of a row of a list.
inline void clicarMarca(QAbstractItemView* v, int row) {
  const QModelIndex i = v->model()->index(row, 0);
  v->scrollTo(i);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
}

} // namespace qv::test
