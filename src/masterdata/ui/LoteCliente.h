#pragma once

namespace qv {

class PaginaDependente;
class TNdlgFichaPags;

// The client form's runs over many of the client's solutions, with the progress window:
// each solution is opened unseen, changed, optimised and stored in its own transaction.
// The window stays responsive; "Cancelar" stops after the solution in hand. An error ends
// the run and is shown with the solution it happened in, after the solution grid is read
// again.
class LoteCliente {
public:
  static constexpr const char* kMsgInterrompida = "A atualização das formulações foi interrompida.";
  static constexpr const char* kMsgConcluida = "A atualização das formulações foi concluída.\r\nTempo transcorrido: ";

  // "Atualizar Todas": every solution of the page, in the page's order.
  static void atualizarTodas(TNdlgFichaPags& form, PaginaDependente& pgForm);
  // "Multi-Comandos": the changes and solutions chosen in the batch dialog; false when the
  // dialog was cancelled.
  static bool multiComandos(TNdlgFichaPags& form, PaginaDependente& pgForm);
};

} // namespace qv
