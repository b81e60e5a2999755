#include "masterdata/SelecaoCliProd.h"

#include "frame/DataServices.h"
#include "framework/NDelta.h"

namespace qv {

namespace {

// Every raw material with the client's row when it has one, united with one heading row
// per group that has raw materials.
const char* const kSqlSel =
    "select P.Prod_Id, RCP.Cli_Id, RCP.RelCliProd_Moeda, RCP.RelCliProd_Custo, RCP.RelCliProd_UsoMax, "
    "P.GrpProd_Id, cast(2 as Integer) Tipo, P.Prod_Nome, P.Prod_MacroNutr, P.Prod_MicroNutr, P.Prod_Moeda, "
    "P.Prod_Custo, P.Prod_UsoMax, F.Forn_RS "
    "from Prod P left join RelCliProd RCP on (RCP.Prod_Id = P.Prod_Id) and (RCP.Cli_Id = :Cli_Id) "
    "left join Forn F on (F.Forn_Id = P.Forn_Id) "
    "union all "
    "select cast(null as Integer), cast(null as Integer), cast(null as smallint), cast(null as numeric(18,4)), "
    "cast(null as numeric(18,6)), G.GrpProd_Id, cast(1 as Integer), G.GrpProd_Nome, cast(null as char(1)), "
    "cast(null as char(1)), cast(null as smallint), cast(null as numeric(18,4)), cast(null as numeric(18,6)), "
    "cast(null as varchar(80)) "
    "from GrpProd G where exists (select 1 from Prod P2 where P2.GrpProd_Id = G.GrpProd_Id)";

} // namespace

SelecaoCliProd::SelecaoCliProd(QSqlDatabase db, int cliId)
    : SelecaoFormulacao(std::move(db), cliId, kSqlSel, "RELCLIPROD",
                        "CLI_ID; PROD_ID; RELCLIPROD_MOEDA; RELCLIPROD_USOMAX; RELCLIPROD_CUSTO", "PROD_ID",
                        "CLI_ID") {}

void SelecaoCliProd::Abrir() {
  lerLista({{QStringLiteral("Cli_Id"), m_formId}}, {"GRPPROD_ID", "TIPO"}, "PROD_NOME");
}

void SelecaoCliProd::selecionarTodas(bool on) {
  TNFreezeDisplays freeze(*m_ds);
  const TNBookmark pos = m_ds->GetBookmark();
  for (int r = 0; r < count(); ++r)
    setSelecionado(r, on);
  if (m_ds->BookmarkValid(pos))
    m_ds->GotoBookmark(pos);
}

// What is written only when the raw material enters the library.
void SelecaoCliProd::aoMarcar() {
  for (const auto& [cli, prod] : {std::pair{"RELCLIPROD_MOEDA", "PROD_MOEDA"},
                                  std::pair{"RELCLIPROD_CUSTO", "PROD_CUSTO"},
                                  std::pair{"RELCLIPROD_USOMAX", "PROD_USOMAX"}})
    m_ds->FieldByName(QLatin1String(cli)).setValue(m_ds->FieldByName(QLatin1String(prod)).Value());
}

void SelecaoCliProd::aposInserir(const TNDelta& delta) {
  DataServices ds(m_db);
  ds.CP_Nutr_Prod_CliProd(ValorAtual(delta.FieldByName(QStringLiteral("PROD_ID"))).toInt(), m_formId);
  ds.Desmarcar_Form_CliProdTodos(m_formId);
}

// The client's composition of the raw material goes with its row (the key cascades).
void SelecaoCliProd::aposExcluir(const TNDelta& delta) {
  Q_UNUSED(delta);
  DataServices(m_db).Desmarcar_Form_CliProdTodos(m_formId);
}

} // namespace qv
