/*
 * Keeps a client's raw-material library as a detail data set: product rows from RelCliProd plus
 * one heading row per group. Abrir loads and prices the rows. BeforeEdit refuses headings, and
 * BeforePost reprices a row whose cost or currency changed. The provider's BeforeUpdateRecord
 * sends each change through gravar, which writes RELCLIPROD and marks the dependent solutions out
 * of date. Calcular_Precos sets m_preco, and every later repricing uses it.
 */
#include "masterdata/BibliotecaCliente.h"

#include "data/CodeTables.h"
#include "frame/DataServices.h"
#include "frame/Transaction.h"
#include "framework/NDelta.h"
#include "solutions/DocRows.h"
#include "solutions/OrdemLinhas.h"

#include <cmath>

namespace qv {

namespace {

// The client's raw materials united with one heading row per group that has any.
const char* const kSqlRCP =
    "select P.Prod_Id, RCP.Cli_Id, P.GrpProd_Id, cast(2 as Integer) Tipo, RCP.RelCliProd_Custo, "
    "RCP.RelCliProd_Moeda, RCP.RelCliProd_Preco, RCP.RelCliProd_UsoMin, RCP.RelCliProd_UsoMax, "
    "RCP.RelCliProd_SolInt, RCP.RelCliProd_Opc, P.Prod_Nome, P.Prod_MacroNutr, P.Prod_MicroNutr "
    "from Prod P join RelCliProd RCP on (RCP.Prod_Id = P.Prod_Id) and (RCP.Cli_Id = :Cli_Id1) "
    "union all "
    "select cast(null as Integer), cast(null as Integer), G.GrpProd_Id, cast(1 as Integer), "
    "cast(null as numeric(18,4)), cast(null as smallint), cast(null as numeric(18,4)), "
    "cast(null as numeric(18,6)), cast(null as numeric(18,6)), cast(null as char(1)), cast(null as char(1)), "
    "G.GrpProd_Nome, cast(null as char(1)), cast(null as char(1)) "
    "from GrpProd G where G.GrpProd_Id in (select P2.GrpProd_Id from Prod P2 "
    "join RelCliProd R2 on (R2.Prod_Id = P2.Prod_Id) and (R2.Cli_Id = :Cli_Id2))";

// Finds the price column's index once per pass in Calcular_Precos.
const QString kPreco = QStringLiteral("RELCLIPROD_PRECO");

// True only when the delta carries a new value that differs from the old one; a missing new value
// counts as unchanged.
bool mudou(const TNDelta& delta, const char* campo) {
  const TNDeltaField& f = delta.FieldByName(QLatin1String(campo));
  return f.newValue && !SameValue(f.OldValue(), *f.newValue);
}

} // namespace

BibliotecaCliente::BibliotecaCliente(QSqlDatabase db) : LinhasDetalhe(std::move(db), QString::fromLatin1(kSqlRCP)) {
  m_upd.TableName = QStringLiteral("RELCLIPROD");
  m_upd.setFieldNames(QStringLiteral("CLI_ID; PROD_ID; RELCLIPROD_CUSTO; RELCLIPROD_MOEDA; RELCLIPROD_USOMAX; "
                                     "RELCLIPROD_PRECO; RELCLIPROD_USOMIN; RELCLIPROD_OPC; RELCLIPROD_SOLINT"));
  // Every field goes into the update, but only CLI_ID and PROD_ID identify the row. The price and
  // names are read-only, since precificar derives the price. Cost, the usage limits and the
  // currency get ranges, the currency running from 0 to the code table's size minus one.
  m_ds->events.AfterOpen = [](TNDataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i)
      ds.Fields(i).setProviderFlags(pfInUpdate);
    for (const char* k : {"CLI_ID", "PROD_ID"})
      ds.FieldByName(QLatin1String(k)).setProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    for (const char* k : {"PROD_ID", "CLI_ID", "GRPPROD_ID", "TIPO", "RELCLIPROD_PRECO", "PROD_NOME",
                          "PROD_MACRONUTR", "PROD_MICRONUTR"})
      ds.FieldByName(QLatin1String(k)).setReadOnly(true);
    ds.FieldByName(QStringLiteral("RELCLIPROD_CUSTO")).setRange(0.0, kCustoMax);
    ds.FieldByName(QStringLiteral("RELCLIPROD_MOEDA")).setRange(0.0, codes::moeda().size() - 1);
    for (const char* k : {"RELCLIPROD_USOMIN", "RELCLIPROD_USOMAX"})
      ds.FieldByName(QLatin1String(k)).setRange(0.0, kUsoMax);
  };
  // A heading row holds no terms.
  m_ds->events.BeforeEdit = [](TNDataSet& ds) {
    if (ds.FieldByName(QStringLiteral("TIPO")).Value().toInt() != rows::kTipoProd)
      throw EAbort();
  };
  m_ds->events.BeforePost = [this](TNDataSet& ds) { antesDeGravar(ds); };
  m_ds->DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind,
                                                      bool& applied) { gravar(delta, applied); };
}

void BibliotecaCliente::Abrir(int cliId, const PrecoBibliotecaCliente& preco) {
  m_cliId = cliId;
  // The query names the client once per union branch, so both parameters get the same id.
  abrir({{QStringLiteral("Cli_Id1"), cliId}, {QStringLiteral("Cli_Id2"), cliId}});
  // Showing the groups also sets the group-then-name order.
  ocultarGrupos(false);
  // Runs after opening, since Calcular_Precos returns early on a closed data set.
  Calcular_Precos(preco);
  m_ds->First();
}

bool BibliotecaCliente::cabecalho(int row) const {
  return !rows::ehProd(*m_ds, row);
}

// Linear scan over the product rows; -1 when the product is not in the library.
int BibliotecaCliente::linhaProd(int prodId) const {
  for (int r = 0; r < m_ds->RecordCount(); ++r)
    if (!cabecalho(r) && rows::inteiro(*m_ds, r, "PROD_ID") == prodId)
      return r;
  return -1;
}

// A cost in another currency is another cost: the row's price follows either change at
// once.
void BibliotecaCliente::antesDeGravar(TNDataSet& ds) {
  // Returns at the first change, so a row with both changed is priced only once.
  for (const char* k : {"RELCLIPROD_CUSTO", "RELCLIPROD_MOEDA"}) {
    const TNField& f = ds.FieldByName(QLatin1String(k));
    if (!SameValue(f.OldValue(), f.Value())) {
      precificar(ds);
      return;
    }
  }
}

void BibliotecaCliente::precificar(TNDataSet& ds) {
  const double v = m_preco->preco(rows::cur(ds, "RELCLIPROD_CUSTO"), rows::cur(ds, "RELCLIPROD_MOEDA"));
  rows::Gravavel g(ds, "RELCLIPROD_PRECO");
  rows::set(ds, "RELCLIPROD_PRECO", rows::decimalDe("RELCLIPROD_PRECO", v));
}

void BibliotecaCliente::Calcular_Precos(const PrecoBibliotecaCliente& preco) {
  // Stored before the closed check, so later edits price with it even when nothing is repriced
  // now.
  m_preco = preco;
  if (!m_ds->Active())
    return;
  m_ds->CheckBrowseMode();
  TNFreezeDisplays freeze(*m_ds);
  const TNBookmark pos = m_ds->GetBookmark();
  const int colPreco = m_ds->fieldIndex(kPreco);
  for (int r = 0; r < m_ds->RecordCount(); ++r) {
    if (cabecalho(r))
      continue;
    // The column keeps four decimals: a price equal at that scale is not written again.
    const double v = preco.preco(rows::val(*m_ds, r, "RELCLIPROD_CUSTO"), rows::val(*m_ds, r, "RELCLIPROD_MOEDA"));
    const QVariant atual = m_ds->valueAt(r, colPreco);
    // Example: 12.34561 computed against 12.3456 stored both round to 123456, so the row is
    // skipped. A null price is always rewritten.
    if (!atual.isNull() && std::llround(atual.toDouble() * 1e4) == std::llround(v * 1e4))
      continue;
    m_ds->MoveTo(r);
    m_ds->Edit();
    try {
      precificar(*m_ds);
      // Post fires BeforePost, but cost and currency are unchanged here, so antesDeGravar does not
      // price again.
      m_ds->Post();
    } catch (...) {
      // Takes the data set out of edit mode before passing the error on; rows posted earlier stay
      // posted.
      if (m_ds->State() != TNDataSetState::Browse)
        m_ds->Cancel();
      throw;
    }
  }
  // Returns to the row that was current, if it still exists.
  if (m_ds->BookmarkValid(pos))
    m_ds->GotoBookmark(pos);
}

// Sets campo to "T" or "F" on each product row and skips the headings.
void BibliotecaCliente::marcarTodos(const QString& campo, bool marcar) {
  m_ds->CheckBrowseMode();
  TNFreezeDisplays freeze(*m_ds);
  const TNBookmark pos = m_ds->GetBookmark();
  for (int r = 0; r < m_ds->RecordCount(); ++r)
    if (!cabecalho(r))
      alterar(r, campo, marcar ? QStringLiteral("T") : QStringLiteral("F"));
  if (m_ds->BookmarkValid(pos))
    m_ds->GotoBookmark(pos);
}

void BibliotecaCliente::ocultarGrupos(bool ocultar) {
  if (ocultar) {
    // Hiding keeps only product rows and orders them by name alone. Showing orders by group and
    // TIPO before name, which keeps each heading with its group's products.
    m_ds->events.OnFilterRecord = [](const TNRecord& r) {
      return r.value(QStringLiteral("TIPO")).toInt() == rows::kTipoProd;
    };
    m_ds->setOrder(OrdemNumerosNome(*m_ds, {}, "PROD_NOME"));
  } else {
    m_ds->events.OnFilterRecord = {};
    m_ds->setOrder(OrdemNumerosNome(*m_ds, {"GRPPROD_ID", "TIPO"}, "PROD_NOME"));
  }
  // The filter callback is set before filtering is switched on or off.
  m_ds->setFiltered(ocultar);
}

// Only terms change here; the solutions copy cost and currency, so those two changing
// puts them out of date, in the same transaction as the row.
void BibliotecaCliente::gravar(const TNDelta& delta, bool& applied) {
  applied = true;
  Transaction t(m_db);
  AplicarNSQLUpdate(UpdateKind::Modify, delta, m_upd, true);
  // The product in the delta, together with this client, picks the solutions to mark.
  if (mudou(delta, "RELCLIPROD_CUSTO") || mudou(delta, "RELCLIPROD_MOEDA"))
    DataServices(m_db).Desatualizar_Form_CliProd(ValorAtual(delta.FieldByName(QStringLiteral("PROD_ID"))).toInt(),
                                                 m_cliId);
  // The commit is reached only when the update and the out-of-date marking both finish without
  // throwing.
  t.commit();
}

} // namespace qv
