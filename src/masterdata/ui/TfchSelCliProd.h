#pragma once

#include "solutions/ui/TfchSelecao.h"

#include <memory>

class QPushButton;

namespace qv {

class SelecaoCliProd;

// "Seleção de Matérias-Primas do Cliente": chooses which raw materials of the main library
// belong to a client's library. OK saves the changed ticks and Cancel drops them; the
// ticks may also be saved before the raw-material register is opened from here.
class TfchSelCliProd : public TfchSelecao {
  Q_OBJECT
public:
  static constexpr const char* kMsgSalvarAntes =
      "Deseja salvar as seleções realizadas antes de abrir o Cadastro de Produtos. "
      "As seleções não salvas serão perdidas.";

  TfchSelCliProd(const TNContexto& ctx, int cliId, QWidget* parent = nullptr);
  ~TfchSelCliProd() override;

  // Shows the selection for the client; true when it was closed with OK or when the
  // selection was saved while it was open (the client's library may have changed).
  static bool exb(const TNContexto& ctx, int cliId, QWidget* parent = nullptr);

  SelecaoCliProd& selecao() const { return *m_sel; }
  QPushButton* btnSelTodas;
  QPushButton* btnLimpar;
  QPushButton* btnCadProd;

  // "Selecionar Todas" (true) and "Limpar Seleção" (false): every raw material ticked or
  // unticked, not yet saved.
  void SelecionarTodas(bool on);
  // "Cadastro de Matérias-Primas": with unsaved ticks asks whether to save them first
  // (Cancel stops here), then the raw-material list, then the selection read again.
  void CadastroMateriasPrimas();

private:
  std::unique_ptr<SelecaoCliProd> m_sel;
};

} // namespace qv
