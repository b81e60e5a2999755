/*
 * Holds a grouped check list in memory. The query rows gain a calculated boolean tick. Two cloned
 * cursors share the data: one filtered to items and indexed by group, the other filtered to
 * headings and indexed by group and item. Through them a group's heading and items are reached
 * without moving the main list. After each post, aposGravar passes a heading's tick to its items
 * or recomputes an item's heading. m_propagando keeps the posts made during that work from
 * starting it again. Open must run before any tick, and inserting or deleting rows is aborted.
 */
#include "solutions/SelecaoItensGrupo.h"

#include "framework/NField.h"

#include <QScopeGuard>

namespace qv {

namespace {

// Kind values as the list queries produce them.
constexpr int kCabecalho = 1;
constexpr int kItem = 2;

// Runs fn with the list's displays frozen and its position restored afterwards.
void semMover(TNDataSet& ds, const std::function<void()>& fn) {
  // Displays stay frozen while fn moves the clones. The old position is restored only if it still
  // exists.
  const TNFreezeDisplays congelar(ds);
  const int rec = ds.RecNo();
  fn();
  if (rec >= 0 && rec < ds.RecordCount())
    ds.MoveTo(rec);
}

} // namespace

SelecaoItensGrupo::SelecaoItensGrupo(QSqlDatabase db, const QString& sql)
    : m_cdsSel(std::make_unique<TNSimpleDataSet>(db)), m_cloneItem(std::make_unique<TNDataSet>()),
      m_cloneGrupo(std::make_unique<TNDataSet>()) {
  m_cdsSel->setCommandText(sql);
  // An internal calculated field: the tick exists only in memory and is never part of the query.
  TNField& sel =
      m_cdsSel->AddField(QStringLiteral("SEL"), TNFieldType::Boolean, 0, TNFieldKind::InternalCalc);
  sel.setDisplayLabel(QStringLiteral("Selecionado"));
  sel.setDisplayWidth(4);
  // EAbort refuses the operation without a message, so the set of rows is fixed by the query.
  m_cdsSel->events.BeforeInsert = [](TNDataSet&) { throw EAbort(); };
  m_cdsSel->events.BeforeDelete = [](TNDataSet&) { throw EAbort(); };
  m_cdsSel->events.AfterPost = [this](TNDataSet&) { aposGravar(); };
}

SelecaoItensGrupo::~SelecaoItensGrupo() = default;

void SelecaoItensGrupo::Open(const QString& tipo, const QString& grupo, const QString& sel,
                             const QString& item) {
  Close();
  // "Sel" in any case means the calculated SEL field; any other name is used as given.
  m_sel = sel.compare(QLatin1String("Sel"), Qt::CaseInsensitive) == 0 ? QStringLiteral("SEL") : sel;
  m_grupo = grupo;
  m_cdsSel->Open();
  m_fldTipo = m_cdsSel->fieldIndex(tipo);
  m_fldGrupo = m_cdsSel->fieldIndex(grupo);
  m_fldSel = m_cdsSel->fieldIndex(m_sel);
  m_fldItem = m_cdsSel->fieldIndex(item);
  // A local copy, so the filters keep the index even after Close resets m_fldTipo to -1.
  const int fTipo = m_fldTipo;
  m_cloneItem->events.OnFilterRecord = [fTipo](const TNRecord& r) { return r.value(fTipo).toInt() == kItem; };
  m_cloneItem->CloneCursor(*m_cdsSel);
  m_cloneItem->setIndexFieldNames(grupo);
  m_cloneItem->setFiltered(true);
  m_cloneGrupo->events.OnFilterRecord = [fTipo](const TNRecord& r) {
    return r.value(fTipo).toInt() == kCabecalho;
  };
  m_cloneGrupo->CloneCursor(*m_cdsSel);
  // A heading's item key is NULL, so a Locate on the group alone finds that group's heading.
  m_cloneGrupo->setIndexFieldNames(grupo + QLatin1Char(';') + item);
  m_cloneGrupo->setFiltered(true);
  // Posts false into every item and then recomputes every heading, so each heading starts false.
  LimparSel(); // items load unticked; headings follow
}

void SelecaoItensGrupo::Close() {
  m_cloneItem->Close();
  m_cloneGrupo->Close();
  m_cdsSel->Close();
  m_fldTipo = m_fldGrupo = m_fldSel = m_fldItem = -1;
}

void SelecaoItensGrupo::aposGravar() {
  if (m_propagando)
    return;
  m_propagando = true;
  // The guard clears the flag even when a post raises.
  const auto fim = qScopeGuard([this] { m_propagando = false; });
  const QVariant tipo = m_cdsSel->Fields(m_fldTipo).Value();
  const QVariant grupo = m_cdsSel->Fields(m_fldGrupo).Value();
  if (tipo.toInt() == kItem) {
    recalcularGrupo(grupo);
  } else if (tipo.toInt() == kCabecalho) {
    const QVariant valor = m_cdsSel->Fields(m_fldSel).Value();
    // A heading whose tick is NULL leaves its items as they are.
    if (valor.isNull())
      return;
    for (int r = 0; r < m_cloneItem->RecordCount(); ++r) {
      // Rows without a group are never changed from a heading.
      if (m_cloneItem->valueAt(r, m_fldGrupo) != grupo || grupo.isNull())
        continue;
      m_cloneItem->MoveTo(r);
      m_cloneItem->Edit();
      m_cloneItem->Fields(m_fldSel).setValue(valor.toBool());
      m_cloneItem->Post();
    }
  }
  // Folding the change log keeps the tick edits from piling up as pending changes.
  m_cdsSel->MergeChangeLog();
}

void SelecaoItensGrupo::recalcularGrupo(const QVariant& grupo) {
  if (grupo.isNull())
    return; // an item without a group has no heading
  bool algumMarcado = false, algumDesmarcado = false;
  for (int r = 0; r < m_cloneItem->RecordCount(); ++r) {
    if (m_cloneItem->valueAt(r, m_fldGrupo) != grupo)
      continue;
    (m_cloneItem->valueAt(r, m_fldSel).toBool() ? algumMarcado : algumDesmarcado) = true;
  }
  // A group without a heading row has nothing to update.
  if (!m_cloneGrupo->Locate(m_grupo, {grupo}))
    return;
  m_cloneGrupo->Edit();
  // Ticked and unticked items give NULL. All ticked gives true. None ticked, or no items in the
  // group, gives false.
  m_cloneGrupo->Fields(m_fldSel).setValue(algumMarcado && algumDesmarcado ? QVariant()
                                                                          : QVariant(algumMarcado));
  m_cloneGrupo->Post();
}

void SelecaoItensGrupo::recalcularGrupos() {
  for (int r = 0; r < m_cloneGrupo->RecordCount(); ++r)
    recalcularGrupo(m_cloneGrupo->valueAt(r, m_fldGrupo));
}

void SelecaoItensGrupo::marcarItens(const std::function<QVariant(const QVariant&)>& novo) {
  if (!Active())
    return;
  // The item posts skip aposGravar, so the headings are recomputed once at the end instead of once
  // per item.
  m_propagando = true;
  const auto fim = qScopeGuard([this] { m_propagando = false; });
  semMover(*m_cdsSel, [&] {
    for (int r = 0; r < m_cloneItem->RecordCount(); ++r) {
      m_cloneItem->MoveTo(r);
      m_cloneItem->Edit();
      m_cloneItem->Fields(m_fldSel).setValue(novo(m_cloneItem->Fields(m_fldSel).Value()));
      m_cloneItem->Post();
    }
    recalcularGrupos();
  });
  m_cdsSel->MergeChangeLog();
}

void SelecaoItensGrupo::SelTudo() {
  marcarItens([](const QVariant&) { return QVariant(true); });
}

void SelecaoItensGrupo::LimparSel() {
  marcarItens([](const QVariant&) { return QVariant(false); });
}

void SelecaoItensGrupo::InvSel() {
  marcarItens([](const QVariant& v) { return QVariant(!v.toBool()); });
}

QList<int> SelecaoItensGrupo::Selecionados() const {
  QList<int> ids;
  if (!Active())
    return ids;
  // The main list is walked, so the ids come in list order and headings are skipped.
  for (int r = 0; r < m_cdsSel->RecordCount(); ++r)
    if (m_cdsSel->valueAt(r, m_fldTipo).toInt() == kItem && m_cdsSel->valueAt(r, m_fldSel).toBool())
      ids << m_cdsSel->valueAt(r, m_fldItem).toInt();
  return ids;
}

void SelecaoItensGrupo::Marcar(bool valor) {
  // The post triggers aposGravar, which propagates the change as a click would.
  m_cdsSel->Edit();
  m_cdsSel->Fields(m_fldSel).setValue(valor);
  m_cdsSel->Post();
}

ListaSelecao ListaSelProd() {
  // Ordered by group id, then kind (heading first), then name, then id.
  return {QStringLiteral(
              // The source columns come as booleans, shown as boxes ticked for 'T'.
              "select P.Prod_Id, 2 Tipo, P.GrpProd_Id, P.Prod_Nome, (P.Prod_MacroNutr = 'T') Prod_MacroNutr, "
              "(P.Prod_MicroNutr = 'T') Prod_MicroNutr, "
              "P.Prod_Moeda, P.Prod_Custo from Prod P union all "
              // -- Grupos de Matérias-Primas (somente os com produtos cadastrados)
              "select null, 1, G.GrpProd_Id, G.GrpProd_Nome, null, null, 0, null from GrpProd G "
              "where exists (select 1 from Prod P where P.GrpProd_Id = G.GrpProd_Id) "
              "order by 3, 2, 4, 1"),
          QStringLiteral("GRPPROD_ID"), QStringLiteral("PROD_ID")};
}

ListaSelecao ListaSelNutr() {
  // Ordered by group order, group id, kind (heading first), nutrient order and name.
  return {QStringLiteral("select N.Nutr_Id, N.Nutr_Nome, N.Nutr_Ordem, N.GrpNutr_Id, G.GrpNutr_Ordem, 2 Tipo "
                         "from Nutr N inner join GrpNutr G on G.GrpNutr_Id = N.GrpNutr_Id union all "
                         // -- Grupos de Nutrientes (somente os com Nutrientes cadastrados)
                         "select null, G.GrpNutr_Nome, null, G.GrpNutr_Id, G.GrpNutr_Ordem, 1 from GrpNutr G "
                         "where exists (select 1 from Nutr N where N.GrpNutr_Id = G.GrpNutr_Id) "
                         "order by 5, 4, 6, 3, 2"),
          QStringLiteral("GRPNUTR_ID"), QStringLiteral("NUTR_ID")};
}

ListaSelecao ListaSelForm() {
  // The heading's fifth column is its client's name, so it sorts just before that client's
  // solutions. Solutions without a client have a NULL name and no heading.
  return {QStringLiteral(
              "select F.Form_Id, 2 Tipo, F.Cli_Id, cast(F.Form_Nome as varchar(60)) Form_Nome, C.Cli_Nome "
              "from Form F left join Cli C on C.Cli_Id = F.Cli_Id union all "
              // -- Clientes (somente os que tiverem formulações)
              "select null, 1, C.Cli_Id, C.Cli_Nome, C.Cli_Nome from Cli C "
              "where exists (select 1 from Form F where F.Cli_Id = C.Cli_Id) "
              "order by 5, 2, 4, 1"),
          QStringLiteral("CLI_ID"), QStringLiteral("FORM_ID")};
}

} // namespace qv
