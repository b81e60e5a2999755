#pragma once

#include "framework/NdlgLista.h"


namespace qv {

// The list of all solutions, edited through the solution editor, with "Clonar" to copy
// the current solution under a new name or for another client.
class TlstForm : public TNdlgLista {
  Q_OBJECT
public:
  static const QString kSql;

  explicit TlstForm(const TNContexto& ctx, QWidget* parent = nullptr);

  QPushButton* btnClonar = nullptr;

  // Fills the window with every solution; the caller shows it.
  void Preparar(const TNdlgFichaClass* ficha);
  // The list, shown modally; ficha is the solution editor's class.
  static void exb(const TNdlgFichaClass* ficha, QWidget* parent = nullptr);

  void AtualizarBotoes() override;
  // Copies the current solution; a copy is taken as an inclusion of its key.
  void Clonar();
};

} // namespace qv
