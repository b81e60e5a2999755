#pragma once

#include "framework/NDBGrid.h"
#include "framework/NDataSource.h"

#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace qv {

// A grid of dependent rows with include, edit and delete buttons whose actions the
// hosting form connects. The buttons follow the rows: include while browsing, edit and
// delete while browsing a row; a double click edits.
class TNframeGridDep : public QWidget {
  Q_OBJECT
public:
  explicit TNframeGridDep(QWidget* parent = nullptr);

  TNDataSource* dtsFrame;
  TNDBGrid* grid;
  QPushButton* btnInc;
  QPushButton* btnEdt;
  QPushButton* btnExc;

  // Shows the dataset in the grid (the frame keeps no rows of its own).
  void setDataSet(TNDataSet* ds);
  void AtualizarBotoes();
  TNDataSetModel* model() const { return m_model.get(); }
  // Puts a button of the host's own at the end of the button bar.
  void adicionarBotao(QPushButton* b);

signals:
  // The buttons were enabled or disabled for the rows in the grid.
  void botoesAtualizados();

private:
  std::unique_ptr<TNDataSetModel> m_model;
  QHBoxLayout* m_barra;
};

} // namespace qv
