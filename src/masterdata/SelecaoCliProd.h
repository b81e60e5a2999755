#pragma once

#include "solutions/SelecaoFormulacao.h"

namespace qv {

// The choice of which raw materials of the main library belong to a client's library:
// every raw material under one heading row per group, ticked when the client has it.
// Saving writes only what changed: a raw material entering the library takes the main
// library's cost, currency, maximum use and composition; one leaving takes its terms and
// composition with it; one that stays keeps the client's own terms. Every change marks
// the client's solutions as no longer holding the whole library, in the same transaction.
class SelecaoCliProd : public SelecaoFormulacao {
public:
  SelecaoCliProd(QSqlDatabase db, int cliId);

  // Reads the list (again); unsaved ticks are dropped.
  void Abrir();
  int cliId() const { return m_formId; }
  TNSimpleDataSet& sdSel() const { return *m_ds; }
  QString nome(int row) const { return valor(row, "PROD_NOME").toString(); }
  QString fornecedor(int row) const { return valor(row, "FORN_RS").toString(); }
  // 'T' or 'F' (Null on a heading row).
  QVariant macromineral(int row) const { return valor(row, "PROD_MACRONUTR"); }
  QVariant micromineral(int row) const { return valor(row, "PROD_MICRONUTR"); }
  int linhaProd(int prodId) const { return linhaDe(prodId); }
  // Ticks or unticks every raw material (not yet saved), keeping the position.
  void selecionarTodas(bool on);

protected:
  void aoMarcar() override;
  void aposInserir(const TNDelta& delta) override;
  void aposExcluir(const TNDelta& delta) override;
};

} // namespace qv
