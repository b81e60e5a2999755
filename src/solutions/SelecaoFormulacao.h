#pragma once

#include "framework/NSQLUpdate.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlDatabase>
#include <memory>
#include <vector>

namespace qv {

// A chooser of the rows an owner carries (a solution its nutrients or raw materials, a
// client its library), without windows: every candidate under one heading row per group,
// ticked when the owner has it. Ticks stay in memory until Salvar, which inserts or
// deletes only the rows whose tick really changed (each in its own transaction).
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
  // Salvar was called at least once (whether or not it had anything to write).
  bool salvou() const { return m_salvou; }
  // The kind of the last write tried (insert or delete), for the message of a refusal.
  UpdateKind ultimaGravacao() const { return m_ultimaGravacao; }

protected:
  // keyField names the candidate's key column (besides the owner's, ownerField, which is
  // NULL on a candidate the owner lacks); fields are the columns an insertion writes.
  SelecaoFormulacao(QSqlDatabase db, int formId, const char* sql, const char* table, const char* fields,
                    const char* keyField, const char* ownerField = "FORM_ID");
  QVariant valor(int row, const char* field) const;
  // The row of a candidate (not of a heading); -1 when it is not listed.
  int linhaDe(int id) const;
  // After the rows are read: deletions located by the two keys, the list in its order.
  void prepararLista(const std::vector<const char*>& numeros, const char* nome);
  // Reads the rows for these parameters in one reading transaction and prepares the list.
  void lerLista(const QList<QPair<QString, QVariant>>& params, const std::vector<const char*>& numeros,
                const char* nome);
  // What ticking puts in the row, and what may refuse an untick (throw to refuse).
  virtual void aoMarcar() = 0;
  virtual void antesDeDesmarcar(int row) { Q_UNUSED(row); }
  // Run in the insertion's or the deletion's transaction, after the row is written.
  virtual void aposInserir(const TNDelta& delta) { Q_UNUSED(delta); }
  virtual void aposExcluir(const TNDelta& delta) { Q_UNUSED(delta); }

  QSqlDatabase m_db;
  const int m_formId;
  std::unique_ptr<TNSimpleDataSet> m_ds;

private:
  void gravar(const TNDelta& delta, bool& applied);

  const char* m_keyField;
  const QString m_ownerField;
  TNSQLUpdate m_upd;
  UpdateKind m_ultimaGravacao = UpdateKind::Modify;
  bool m_salvou = false;
};

} // namespace qv
