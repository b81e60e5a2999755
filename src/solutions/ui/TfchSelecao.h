#pragma once

#include "framework/NdlgFicha.h"
#include "solutions/ui/TRelFormSelGrid.h"

class QPushButton;

namespace qv {

class SelecaoFormulacao;

// Base of the dialogs that choose the rows an owner carries: the grouped tick list over a
// chooser its subclass owns, OK that saves the changed ticks (a refusal is told and the
// dialog stays open), Cancel that drops them, and saving on demand before another window
// opens, which the caller is told of through Salvou.
class TfchSelecao : public TNdlgFicha {
  Q_OBJECT
public:
  TRelFormSelGrid* grid = nullptr;

  // Shows the dialog modally; true when it was closed with OK or when selections were
  // saved while it was open.
  bool exibir();
  // Selections were saved during this showing.
  bool Salvou() const { return m_salvou; }
  // Writes the ticks now; errors pass on.
  void SalvarSelecoes();

  // Nothing is asked on leaving: closing without OK drops the unsaved ticks.
  bool FormCloseQuery() override { return true; }

protected:
  explicit TfchSelecao(const TNContexto& ctx, QWidget* parent = nullptr);

  // Places the list of the (opened) chooser and its rows in the dialog.
  void montar(SelecaoFormulacao& sel, TNSimpleDataSet& linhas, TRelFormSelGrid::Fonte fonte);
  // A button of the bar at the bottom, on the left, after those placed before it.
  QPushButton* botaoNaBarra(const QString& texto);
  // With unsaved ticks asks `pergunta`: Yes saves, No goes on without saving; false when
  // the user cancelled or the save was refused.
  bool confirmarSalvarAntes(const QString& pergunta);
  // Writes the ticks; a refusal is shown (through the dictionary) and gives false.
  bool salvarComAviso();
  void showEvent(QShowEvent* e) override;

private:
  SelecaoFormulacao* m_sel = nullptr;
  int m_botoesNaBarra = 0;
  bool m_salvou = false;
};

} // namespace qv
