#pragma once

#include "solutions/ui/TfchSelecao.h"

#include <QSqlDatabase>
#include <memory>

namespace qv {

class RelFormNutrSel;

// "Nutrientes da Formulação": chooses which nutrients the solution carries as
// requirement rows. OK saves the changed ticks; Cancel writes nothing.
class TfchRelFormNutr : public TfchSelecao {
  Q_OBJECT
public:
  TfchRelFormNutr(const TNContexto& ctx, int formId, QWidget* parent = nullptr);
  ~TfchRelFormNutr() override;

  // Shows the chooser for the solution; true only when it was closed with OK.
  static bool Exb(const TNContexto& ctx, int formId, QWidget* parent = nullptr);

  RelFormNutrSel& selecao() const { return *m_sel; }

private:
  std::unique_ptr<RelFormNutrSel> m_sel;
};

} // namespace qv
