#pragma once

#include "framework/NSQLUpdate.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlDatabase>
#include <memory>

namespace qv {

// The nutrient chooser of one solution, without windows: every nutrient that belongs to a
// group, under one heading row per group, ticked when the solution carries it. Ticks stay
// in memory until Salvar, which inserts or deletes only the requirement rows whose tick
// really changed.
class RelFormNutrSel {
public:
  static constexpr const char* kMsgObrigatorio = "Este nutriente não pode ser removido, pois é obrigatório.";

  RelFormNutrSel(QSqlDatabase db, int formId);
  ~RelFormNutrSel();
  RelFormNutrSel(const RelFormNutrSel&) = delete;
  RelFormNutrSel& operator=(const RelFormNutrSel&) = delete;

  // Reads the list (again); unsaved ticks are dropped.
  void Abrir();
  int formId() const { return m_formId; }

  // The rows in their order (group order, heading first, nutrient order, name).
  TNSimpleDataSet& sdRFN() const { return *m_ds; }
  int count() const { return m_ds->RecordCount(); }
  bool cabecalho(int row) const;
  bool selecionado(int row) const;
  bool obrigatorio(int row) const;
  QString nome(int row) const;
  QString abreviacao(int row) const;
  // The row of a nutrient (not of a heading); -1 when it is not listed.
  int linhaNutr(int nutrId) const;

  // Ticks or unticks a row; false when nothing changed (a heading row, or already so).
  // Unticking an obligatory nutrient raises EUserException and the tick stays.
  bool setSelecionado(int row, bool on);
  bool alternar(int row) { return setSelecionado(row, !selecionado(row)); }

  // Ticks not saved yet.
  bool pendente() const;
  // Writes the changed ticks, each row in its own transaction: a new tick inserts the
  // requirement row, a removed one deletes it. Raises EDatabaseError for the first row
  // the database refuses; that row and the ones after it stay pending.
  void Salvar();
  // The kind of the last write tried (insert or delete), for the message of a refusal.
  UpdateKind ultimaGravacao() const { return m_ultimaGravacao; }

private:
  QVariant valor(int row, const char* field) const;
  void gravar(const TNDelta& delta, UpdateKind kind, bool& applied);

  QSqlDatabase m_db;
  int m_formId;
  std::unique_ptr<TNSimpleDataSet> m_ds;
  TNSQLUpdate m_upd;
  UpdateKind m_ultimaGravacao = UpdateKind::Modify;
};

} // namespace qv
