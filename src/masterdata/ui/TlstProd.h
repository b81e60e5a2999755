#pragma once

#include "framework/NdlgLista.h"

namespace qv {

// The raw-material list: raw materials under one heading row per group, in the list's own
// order (titles do not sort it); the search never hides a heading, and editing or
// deleting a heading does nothing.
class TlstProd : public TNdlgLista {
  Q_OBJECT
public:
  explicit TlstProd(const TNContexto& ctx, QWidget* parent = nullptr);

  void Preparar(const TNdlgFichaClass* ficha);
  static void exb(const TNdlgFichaClass* ficha, QWidget* parent = nullptr);
  bool cabecalhoAtual() const;
  void AtualizarBotoes() override;

private:
  void formatar();
};

} // namespace qv
