#pragma once

#include "framework/NdlgFicha.h"

#include <QSqlDatabase>
#include <memory>

namespace qv {

class RelFormProdSel;
class TRelFormSelGrid;

// "Matérias-Primas da Solução": chooses which raw materials of the client's library the
// solution may use. OK saves the changed ticks; selections may also be saved while the
// dialog is open (before the client's library is edited), which the caller is told of.
class TfchRelFormProd : public TNdlgFicha {
  Q_OBJECT
public:
  static constexpr const char* kMsgSalvarAntes =
      "Deseja salvar as seleções realizadas antes de abrir a Seleção de Matérias-Primas do Cliente? "
      "As seleções não salvas serão perdidas.";

  TfchRelFormProd(const TNContexto& ctx, int formId, int cliId, QWidget* parent = nullptr);
  ~TfchRelFormProd() override;

  // Shows the chooser for the solution and its client; true when it was closed with OK or
  // when selections were saved while it was open.
  static bool exb(const TNContexto& ctx, int formId, int cliId, QWidget* parent = nullptr);

  RelFormProdSel& selecao() const { return *m_sel; }
  TRelFormSelGrid* grid;
  // Selections were saved during this showing.
  bool Salvou() const { return m_salvou; }

  // Writes the ticks now; errors pass on.
  void SalvarSelecoes();
  // Before the client's library is opened: with unsaved ticks, asks whether to save them
  // (Yes saves, No goes on without saving); false when the user cancelled or the save failed.
  bool ConfirmarSalvarAntesBiblioteca();
  // After the client's library changed: reads the list again; unsaved ticks are lost.
  void Reabrir();

  // Nothing is asked on leaving: closing without OK drops the unsaved ticks.
  bool FormCloseQuery() override { return true; }

protected:
  void showEvent(QShowEvent* e) override;

private:
  // Writes the ticks; a refusal is shown (through the dictionary) and gives false.
  bool salvarComAviso();

  std::unique_ptr<RelFormProdSel> m_sel;
  bool m_salvou = false;
};

} // namespace qv
