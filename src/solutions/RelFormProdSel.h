#pragma once

#include "solutions/SelecaoFormulacao.h"

namespace qv {

// The raw-material chooser of one solution: every raw material of the client's library or
// already in the solution, under one heading row per group shown, ticked when the solution
// uses it. A tick takes the client's terms.
class RelFormProdSel : public SelecaoFormulacao {
public:
  RelFormProdSel(QSqlDatabase db, int formId, int cliId);

  // Reads the solution type and the list (again); unsaved ticks are dropped. Raises
  // EUserException when the solution does not exist.
  void Abrir();
  int cliId() const { return m_cliId; }
  int tipo() const { return m_tipo; }

  // The rows in their order (group, heading first, name).
  TNSimpleDataSet& cdsRFP() const { return *m_ds; }
  QString nome(int row) const { return valor(row, "PROD_NOME").toString(); }
  int linhaProd(int prodId) const { return linhaDe(prodId); }

protected:
  // The client's terms; percentage bounds only in a "Fórmula".
  void aoMarcar() override;
  // The new rule's composition comes from the client's library.
  void aposInserir(const TNDelta& delta) override;

private:
  const int m_cliId;
  int m_tipo = 0;
};

} // namespace qv
