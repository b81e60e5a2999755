#pragma once

#include "framework/NSQLUpdate.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlDatabase>
#include <memory>
#include <vector>

namespace qv {

// A chooser of the rows a solution carries (its nutrients or its raw materials), without
// windows: every candidate under one heading row per group, ticked when the solution has
// it. Ticks stay in memory until Salvar, which inserts or deletes only the rows whose tick
// really changed (each in its own transaction).
class SelecaoFormulacao {
public:
  virtual ~SelecaoFormulacao();
  SelecaoFormulacao(const SelecaoFormulacao&) = delete;
  SelecaoFormulacao& operator=(const SelecaoFormulacao&) = delete;

  int formId() const { return m_formId; }
  int count() const { return m_ds->RecordCount(); }
  bool cabecalho(int row) const;
  bool selecionado(int row) const;
  // Ticks or unticks a row; false when nothing changed (a heading row, or already so).
  bool setSelecionado(int row, bool on);
  bool alternar(int row) { return setSelecionado(row, !selecionado(row)); }
  // Ticks not saved yet.
  bool pendente() const;
  // Writes the changed ticks. Raises EDatabaseError for the first row the database
  // refuses; that row and the ones after it stay pending.
  void Salvar();
  // The kind of the last write tried (insert or delete), for the message of a refusal.
  UpdateKind ultimaGravacao() const { return m_ultimaGravacao; }

protected:
  // keyField names the candidate's key column (besides FORM_ID); fields are the columns an
  // insertion writes.
  SelecaoFormulacao(QSqlDatabase db, int formId, const char* sql, const char* table, const char* fields,
                    const char* keyField);
  QVariant valor(int row, const char* field) const;
  // The row of a candidate (not of a heading); -1 when it is not listed.
  int linhaDe(int id) const;
  // After the rows are read: deletions located by the two keys, the list in its order.
  void prepararLista(const std::vector<const char*>& numeros, const char* nome);
  // What ticking puts in the row, and what may refuse an untick (throw to refuse).
  virtual void aoMarcar() = 0;
  virtual void antesDeDesmarcar(int row) { Q_UNUSED(row); }
  // Runs in the insertion's transaction, after the row is written.
  virtual void aposInserir(const TNDelta& delta) { Q_UNUSED(delta); }

  QSqlDatabase m_db;
  const int m_formId;
  std::unique_ptr<TNSimpleDataSet> m_ds;

private:
  void gravar(const TNDelta& delta, bool& applied);

  const char* m_keyField;
  TNSQLUpdate m_upd;
  UpdateKind m_ultimaGravacao = UpdateKind::Modify;
};

} // namespace qv
