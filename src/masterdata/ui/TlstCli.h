#pragma once

#include "framework/NdlgLista.h"

class QPushButton;

namespace qv {

// The list of clients with their solution counts. Deleting a client that has solutions
// or library rows asks first and removes them all; "Clonar" copies a client with its
// library and solutions under a new name.
class TlstCli : public TNdlgLista {
  Q_OBJECT
public:
  static constexpr const char* kMsgDependencias =
      "O Cliente '%1' tem dependências que também serão apagadas: \r\nFormulações: %2\r\nProdutos "
      "relacionados: %3\r\nO apagamento é irreversível. Deseja continuar?";

  explicit TlstCli(const TNContexto& ctx, QWidget* parent = nullptr);

  void Preparar(const TNdlgFichaClass* ficha);
  static void exb(const TNdlgFichaClass* ficha, QWidget* parent = nullptr);
  void AtualizarBotoes() override;

  QPushButton* btnClonar;
  // Copies the client under a name asked for; the new client's key, or 0 when cancelled.
  int Clonar_Form(int cliId, const QString& cliNome);

private:
  void Clonar();
  // Deletes with the dependants when there are any; false leaves it to the record form.
  bool ExcluirComDependentes();
};

} // namespace qv
