#pragma once

#include "solutions/SelecaoFormulacao.h"

namespace qv {

// The nutrient chooser of one solution: every nutrient that belongs to a group, under one
// heading row per group (also a group without nutrients), ticked when the solution has a
// requirement row for it.
class RelFormNutrSel : public SelecaoFormulacao {
public:
  static constexpr const char* kMsgObrigatorio = "Este nutriente não pode ser removido, pois é obrigatório.";

  RelFormNutrSel(QSqlDatabase db, int formId);

  // Reads the list (again); unsaved ticks are dropped.
  void Abrir();

  // The rows in their order (group order, heading first, nutrient order, name).
  TNSimpleDataSet& sdRFN() const { return *m_ds; }
  bool obrigatorio(int row) const;
  QString nome(int row) const { return valor(row, "NUTR_NOME").toString(); }
  QString abreviacao(int row) const { return valor(row, "NUTR_ABREV").toString(); }
  int linhaNutr(int nutrId) const { return linhaDe(nutrId); }

protected:
  // A ticked nutrient starts without quantity and without requirement.
  void aoMarcar() override;
  // An obligatory nutrient stays: EUserException and the tick is kept.
  void antesDeDesmarcar(int row) override;
};

} // namespace qv
