#pragma once

#include "framework/NSimpleDataSet.h"

#include <QList>
#include <QSqlDatabase>
#include <memory>

namespace qv {

// A grouped check list held in memory: heading rows (kind 1) and item rows (kind 2), each
// with a tick "SEL". A heading's tick follows its items (all ticked, none, or NULL when
// mixed); ticking or unticking a heading does the same to its items. Nothing is written
// back to the database.
class SelecaoItensGrupo {
public:
  SelecaoItensGrupo(QSqlDatabase db, const QString& sql);
  ~SelecaoItensGrupo();

  // Opens the list with its kind, group key, tick and item key columns.
  void Open(const QString& tipo, const QString& grupo, const QString& sel, const QString& item);
  void Close();
  bool Active() const { return m_cdsSel->Active(); }

  void SelTudo();
  void LimparSel();
  void InvSel();

  // The item keys of the ticked rows, in list order.
  QList<int> Selecionados() const;
  // Ticks or unticks the current row of the list, as a click on its box does.
  void Marcar(bool valor);

  TNSimpleDataSet& cdsSel() const { return *m_cdsSel; }

private:
  void aposGravar();
  void recalcularGrupo(const QVariant& grupo);
  void recalcularGrupos();
  void marcarItens(const std::function<QVariant(const QVariant&)>& novo);

  std::unique_ptr<TNSimpleDataSet> m_cdsSel;
  std::unique_ptr<TNDataSet> m_cloneItem, m_cloneGrupo;
  int m_fldTipo = -1, m_fldGrupo = -1, m_fldSel = -1, m_fldItem = -1;
  QString m_sel, m_grupo;
  // A heading's post ticks its items and an item's post recomputes its heading: while one
  // runs, the posts it makes do not start the other.
  bool m_propagando = false;
};

// The three lists the report dialogs tick from, each with its column names.
struct ListaSelecao {
  QString sql, grupo, item;
};
// Raw materials under one heading per raw-material group that has any.
ListaSelecao ListaSelProd();
// Nutrients of a group under one heading per group, by group order (group key breaking
// ties) and nutrient order.
ListaSelecao ListaSelNutr();
// Solutions under one heading per client that has any, by client name.
ListaSelecao ListaSelForm();

} // namespace qv
