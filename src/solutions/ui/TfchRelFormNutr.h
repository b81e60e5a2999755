#pragma once

#include "framework/NdlgFicha.h"
#include "solutions/ui/TRelFormSelGrid.h"

#include <QSqlDatabase>
#include <memory>

namespace qv {

class RelFormNutrSel;

// "Nutrientes da Formulação": chooses which nutrients the solution carries as
// requirement rows. OK saves the changed ticks; Cancel writes nothing.
class TfchRelFormNutr : public TNdlgFicha {
  Q_OBJECT
public:
  TfchRelFormNutr(const TNContexto& ctx, int formId, QWidget* parent = nullptr);
  ~TfchRelFormNutr() override;

  // Shows the chooser for the solution; true only when it was closed with OK.
  static bool Exb(const TNContexto& ctx, int formId, QWidget* parent = nullptr);

  RelFormNutrSel& selecao() const { return *m_sel; }
  TRelFormSelGrid* grid;

  // Nothing is asked on leaving: closing without OK drops the ticks.
  bool FormCloseQuery() override { return true; }

private:
  // Writes the ticks; a refusal is shown (through the dictionary) and gives false.
  bool salvar();

  std::unique_ptr<RelFormNutrSel> m_sel;
};

} // namespace qv
