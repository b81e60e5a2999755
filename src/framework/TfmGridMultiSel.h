#pragma once

#include <QWidget>

class QPushButton;

namespace qv {

class TNDBGrid;
class TNDataSet;
class TNField;

// The grid of a multi-selection list with "Selecionar Todos" and "Limpar Seleção", which
// tick or clear the first visible boolean column on every row, shown or not.
class TfmGridMultiSel : public QWidget {
  Q_OBJECT
public:
  explicit TfmGridMultiSel(QWidget* parent = nullptr);

  TNDBGrid* grdSel;
  QPushButton* btnSelTodos;
  QPushButton* btnLimparSel;

  void SelecionarTodos() { marcarTodos(true); }
  void LimparSelecao() { marcarTodos(false); }

private:
  void marcarTodos(bool marcar);
  TNDataSet* dataSet() const;
  TNField* campoSel() const;
};

} // namespace qv
