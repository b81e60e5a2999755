#pragma once

#include "framework/NdlgLista.h"

#include <QSqlDatabase>

namespace qv {

// The list of all solutions, edited through the solution editor, with "Clonar" to copy
// the current solution under a new name or for another client.
class TlstForm : public TNdlgLista {
  Q_OBJECT
public:
  static const QString kSql;

  explicit TlstForm(QWidget* parent = nullptr);

  QPushButton* btnClonar = nullptr;

  // Fills the window with every solution; the caller shows it.
  void Preparar(QSqlDatabase db, const TNdlgFichaClass* ficha);
  // The list, shown modally; ficha is the solution editor's class.
  static void exb(QSqlDatabase db, const TNdlgFichaClass* ficha);

  void AtualizarBotoes() override;
  // Copies the current solution; a copy is taken as an inclusion of its key.
  void Clonar();

private:
  QSqlDatabase m_db;
};

} // namespace qv
