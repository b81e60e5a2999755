#pragma once

#include "framework/NDataSet.h"

#include <QPointer>
#include <QTableView>
#include <functional>

namespace qv {

// The grouped tick list of the rule dialogs: the tick in the first column, texts after
// it, heading rows bold italic and neither ticked nor selected, 8-point cells. One click
// on a tick cell (or the space bar) turns it over; a refusal is shown as an error.
class TRelFormSelGrid : public QTableView {
  Q_OBJECT
public:
  // What the list shows, row by row, and how a tick is turned over.
  struct Fonte {
    std::function<int()> linhas;
    std::function<bool(int)> cabecalho;
    std::function<bool(int)> marcado;
    std::function<bool(int)> alternar; // may raise EUserException
    QStringList titulos;               // the text columns
    std::function<QString(int row, int col)> texto;
  };

  TRelFormSelGrid(TNDataSet& ds, Fonte fonte, QWidget* parent = nullptr);

  // Turns the tick of a row over as a click on its tick cell does.
  void alternar(int row);

protected:
  void keyPressEvent(QKeyEvent* e) override;

private:
  QPointer<TNDataSet> m_ds;
  Fonte m_fonte;
};

} // namespace qv
