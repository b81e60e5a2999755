#pragma once

#include "solutions/ui/TfchSelecao.h"

#include <QSqlDatabase>
#include <functional>
#include <memory>

class QPushButton;

namespace qv {

class RelFormProdSel;

// "Matérias-Primas da Solução": chooses which raw materials of the client's library the
// solution may use. OK saves the changed ticks; selections may also be saved while the
// dialog is open (before the client's library is edited), which the caller is told of.
class TfchRelFormProd : public TfchSelecao {
  Q_OBJECT
public:
  static constexpr const char* kMsgSalvarAntes =
      "Deseja salvar as seleções realizadas antes de abrir a Seleção de Matérias-Primas do Cliente? "
      "As seleções não salvas serão perdidas.";
  // Shows the choice of a client's library; true when the library changed.
  using SelecionarBiblioteca = std::function<bool(int cliId, QWidget* parent)>;

  // Without `selecionarBiblioteca` the client-library button stays hidden.
  TfchRelFormProd(const TNContexto& ctx, int formId, int cliId, QWidget* parent = nullptr,
                  SelecionarBiblioteca selecionarBiblioteca = {});
  ~TfchRelFormProd() override;

  // Shows the chooser for the solution and its client; true when it was closed with OK or
  // when selections were saved while it was open.
  static bool exb(const TNContexto& ctx, int formId, int cliId, QWidget* parent = nullptr,
                  const SelecionarBiblioteca& selecionarBiblioteca = {});

  RelFormProdSel& selecao() const { return *m_sel; }
  QPushButton* btnSelCliProd;

  // Before the client's library is opened: with unsaved ticks, asks whether to save them
  // (Yes saves, No goes on without saving); false when the user cancelled or the save failed.
  bool ConfirmarSalvarAntesBiblioteca();
  // After the client's library changed: reads the list again; unsaved ticks are lost.
  void Reabrir();
  // "Selecionar Matérias-Primas do Cliente": the client's library chosen, then the list
  // read again when it changed.
  void SelecionarMateriasPrimasCliente();

private:
  std::unique_ptr<RelFormProdSel> m_sel;
  SelecionarBiblioteca m_selecionarBiblioteca;
};

} // namespace qv
