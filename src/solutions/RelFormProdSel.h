#pragma once

#include "framework/NSQLUpdate.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlDatabase>
#include <memory>

namespace qv {

// The raw-material chooser of one solution, without windows: every raw material of the
// client's library or already in the solution, under one heading row per group shown,
// ticked when the solution uses it. A tick takes the client's terms; Salvar inserts the
// newly ticked rows (with their composition from the library) and deletes the unticked.
class RelFormProdSel {
public:
  RelFormProdSel(QSqlDatabase db, int formId, int cliId);
  ~RelFormProdSel();
  RelFormProdSel(const RelFormProdSel&) = delete;
  RelFormProdSel& operator=(const RelFormProdSel&) = delete;

  // Reads the solution type and the list (again); unsaved ticks are dropped. Raises
  // EUserException when the solution does not exist.
  void Abrir();
  int formId() const { return m_formId; }
  int cliId() const { return m_cliId; }
  int tipo() const { return m_tipo; }

  // The rows in their order (group, heading first, name).
  TNSimpleDataSet& cdsRFP() const { return *m_ds; }
  int count() const { return m_ds->RecordCount(); }
  bool cabecalho(int row) const;
  bool selecionado(int row) const;
  // The raw material's name, or the group's name on a heading row.
  QString nome(int row) const;
  // The row of a raw material (not of a heading); -1 when it is not listed.
  int linhaProd(int prodId) const;

  // Ticks or unticks a row; false when nothing changed (a heading row, or already so).
  // A tick copies the client's currency and cost and, in a "Fórmula", its bounds.
  bool setSelecionado(int row, bool on);
  bool alternar(int row) { return setSelecionado(row, !selecionado(row)); }

  // Ticks not saved yet.
  bool pendente() const;
  // Writes the changed ticks, each row in its own transaction: a new tick inserts the rule
  // and copies its composition from the library, a removed one deletes the rule (its
  // composition stays). Raises EDatabaseError for the first row the database refuses;
  // that row and the ones after it stay pending.
  void Salvar();
  // The kind of the last write tried (insert or delete), for the message of a refusal.
  UpdateKind ultimaGravacao() const { return m_ultimaGravacao; }

private:
  QVariant valor(int row, const char* field) const;
  void copiarTermos();
  void gravar(const TNDelta& delta, bool& applied);

  QSqlDatabase m_db;
  int m_formId;
  int m_cliId;
  int m_tipo = 0;
  std::unique_ptr<TNSimpleDataSet> m_ds;
  TNSQLUpdate m_upd;
  UpdateKind m_ultimaGravacao = UpdateKind::Modify;
};

} // namespace qv
