/*
 * The supplier report's choice dialog. Page 0 lists the suppliers and page 1 the raw-material
 * groups, each in a one-column checkable list that loads on first show. On OK, conferir stores the
 * ticked ids in vetSelForn and vetSelGrpProd and insists on both. Exb then reads those lists and
 * opens the selection report.
 */
#include "reports/biblioteca/ui/TdlgRptForn.h"

#include "frame/SqlTrace.h"
#include "reports/biblioteca/ui/ExbRptBiblioteca.h"

#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>

namespace qv {

namespace {

QTreeWidget* grade(const QString& titulo) {
  auto* g = new QTreeWidget;
  g->setHeaderLabels({titulo});
  g->setRootIsDecorated(false);
  g->setSortingEnabled(false); // a click on the title does nothing
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  return g;
}

// Rows read unticked, ordered by name.
void carregar(const TNContexto& ctx, QTreeWidget* g, const QString& sql) {
  // Column 0 of the query is kept as the row's key, and column 1 as its text. The order comes from
  // the statement.
  g->clear();
  QSqlQuery q(ctx.conexao());
  Sql::execOrThrow(q, sql);
  while (q.next()) {
    auto* it = new QTreeWidgetItem(g, {q.value(1).toString()});
    it->setData(0, Qt::UserRole, q.value(0));
    // Checkable, but the text cannot be edited.
    it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    it->setCheckState(0, Qt::Unchecked);
  }
}

// Ticks, clears or inverts every row; the current row stays current.
void marcar(QTreeWidget* g, const std::function<Qt::CheckState(Qt::CheckState)>& novo) {
  // Updates are held off during the loop and the current row is restored afterwards.
  QTreeWidgetItem* atual = g->currentItem();
  g->setUpdatesEnabled(false);
  for (int i = 0; i < g->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = g->topLevelItem(i);
    it->setCheckState(0, novo(it->checkState(0)));
  }
  g->setCurrentItem(atual);
  g->setUpdatesEnabled(true);
}

TdlgRptDuasPaginas::Selecao selecaoDe(QTreeWidget* g) {
  // Each closure keeps the raw list pointer. The list belongs to a page of the dialog, which also
  // owns the buttons that call these closures.
  return {[g] { marcar(g, [](Qt::CheckState) { return Qt::Checked; }); },
          [g] { marcar(g, [](Qt::CheckState) { return Qt::Unchecked; }); },
          [g] { marcar(g, [](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; }); }};
}

} // namespace

TdlgRptForn::TdlgRptForn(const TNContexto& ctx, QWidget* parent)
    : TdlgRptDuasPaginas(ctx, QStringLiteral("Relatório de Fornecedores e Matérias-Primas"), parent) {
  grdForn = grade(QStringLiteral("Fornecedor"));
  grdGrpProd = grade(QStringLiteral("Grupo de Matérias-Primas"));
  // Page 0 is filled before page 1, as montarPagina requires.
  montarPagina(0, grdForn, QStringLiteral("Seleção de Fornecedores"), selecaoDe(grdForn));
  montarPagina(1, grdGrpProd, QStringLiteral("Seleção de Grupos de Matérias-Primas"), selecaoDe(grdGrpProd));
}

QList<int> TdlgRptForn::marcados(const QTreeWidget* g) {
  QList<int> r;
  // The ids are returned in list order.
  for (int i = 0; i < g->topLevelItemCount(); ++i)
    if (g->topLevelItem(i)->checkState(0) == Qt::Checked)
      r << g->topLevelItem(i)->data(0, Qt::UserRole).toInt();
  return r;
}

void TdlgRptForn::showEvent(QShowEvent* e) {
  TdlgRptDuasPaginas::showEvent(e);
  // Loads only on the first show. A later show keeps the ticks already made.
  if (m_aberto)
    return;
  m_aberto = true;
  pgc->setCurrentIndex(0);
  carregar(m_ctx, grdForn, QStringLiteral("select FORN_ID, FORN_RS from FORN order by Forn_RS"));
  carregar(m_ctx, grdGrpProd, QStringLiteral("select GRPPROD_ID, GRPPROD_NOME from GRPPROD order by GrpProd_Nome"));
}

bool TdlgRptForn::conferir() {
  // Groups are checked first. When both lists are empty, the dialog warns about groups and shows
  // page 1.
  vetSelGrpProd = marcados(grdGrpProd);
  if (vetSelGrpProd.isEmpty())
    return faltando(QStringLiteral("Para preparar a listagem, é necessário adicionar Grupos de Matérias-Primas."), 1);
  vetSelForn = marcados(grdForn);
  if (vetSelForn.isEmpty())
    return faltando(QStringLiteral("Para preparar a listagem, é necessário adicionar Fornecedores."), 0);
  return true;
}

void TdlgRptForn::Exb(const TNContexto& ctx, QWidget* parent) {
  // QPointer becomes null if the dialog is destroyed during exec. The lists are copied out before
  // the delete.
  QPointer<TdlgRptForn> dlg = new TdlgRptForn(ctx, parent);
  QList<int> forn, grupos;
  if (dlg->exec() == QDialog::Accepted && dlg) {
    forn = dlg->vetSelForn;
    grupos = dlg->vetSelGrpProd;
  }
  delete dlg;
  // Cancel leaves the supplier list empty, so no report is shown.
  if (!forn.isEmpty())
    ExbRptFornSel(ctx, forn, grupos, parent);
}

} // namespace qv
