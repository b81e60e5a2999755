/*
 * Specializes the chooser for the raw materials of one solution of one client. Its query unites
 * the raw materials in the client's library or in the solution with the heading rows of their
 * groups. Abrir binds the form and client ids twice, once for each half of the union, and reads
 * the solution's type and the list inside one reading transaction. A tick copies the client's
 * currency and cost, and its bounds in a type-0 solution, then derives the rule switch from the
 * bounds. After an insertion, aposInserir brings in the composition within the same writing
 * transaction.
 */
#include "solutions/RelFormProdSel.h"

#include "data/EUserException.h"
#include "frame/DataServices.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"

#include <QSqlQuery>

namespace qv {

namespace {

// Raw materials of the client's library or of the solution, united with one heading row
// per group that has at least one of them.
const char* const kSqlRFP =
    "select P.Prod_Id, RFP.Form_Id, P.Prod_Nome, P.GrpProd_Id, cast(2 as Integer) Tipo, "
    "RFP.RelFormProd_Restr, RFP.RelFormProd_Moeda, RFP.RelFormProd_Custo, RFP.RelFormProd_Min, "
    "RFP.RelFormProd_Max, RCP.RelCliProd_Moeda, RCP.RelCliProd_Custo, RCP.RelCliProd_UsoMin, "
    "RCP.RelCliProd_UsoMax "
    "from Prod P "
    "left join RelFormProd RFP on (RFP.Prod_Id = P.Prod_Id) and (RFP.Form_Id = :Form_Id1) "
    "left join RelCliProd RCP on (RCP.Prod_Id = P.Prod_Id) and (RCP.Cli_Id = :Cli_Id1) "
    "where (not RCP.Cli_Id is NULL) or (not RFP.Form_Id is NULL) "
    "union all "
    "select cast(null as Integer), cast(null as Integer), G.GrpProd_Nome, G.GrpProd_Id, cast(1 as Integer), "
    "cast(null as char(1)), cast(0 as smallint), cast(null as numeric(18,4)), cast(null as numeric(18,6)), "
    "cast(null as numeric(18,6)), cast(0 as smallint), cast(null as numeric(18,4)), "
    "cast(null as numeric(18,6)), cast(null as numeric(18,6)) "
    "from GrpProd G where G.GrpProd_Id in (select P2.GrpProd_Id from Prod P2 "
    "left join RelFormProd R2 on (R2.Prod_Id = P2.Prod_Id) and (R2.Form_Id = :Form_Id2) "
    "left join RelCliProd C2 on (C2.Prod_Id = P2.Prod_Id) and (C2.Cli_Id = :Cli_Id2) "
    "where (not C2.Cli_Id is NULL) or (not R2.Form_Id is NULL))";

} // namespace

// The field list names the columns an insertion writes; PROD_ID is the candidate key.
RelFormProdSel::RelFormProdSel(QSqlDatabase db, int formId, int cliId)
    : SelecaoFormulacao(std::move(db), formId, kSqlRFP, "RELFORMPROD",
                        "FORM_ID; PROD_ID; RELFORMPROD_RESTR; RELFORMPROD_MOEDA; RELFORMPROD_MAX; "
                        "RELFORMPROD_CUSTO; RELFORMPROD_MIN",
                        "PROD_ID"),
      m_cliId(cliId) {}

void RelFormProdSel::Abrir() {
  m_ds->Close();
  // Each half of the union has its own named parameters, but both receive the same ids.
  for (const char* n : {"Form_Id1", "Form_Id2"})
    m_ds->Params().setValue(QLatin1String(n), m_formId);
  for (const char* n : {"Cli_Id1", "Cli_Id2"})
    m_ds->Params().setValue(QLatin1String(n), m_cliId);
  // The type query and Open share this transaction, so the type and the rows come from one
  // reading.
  Transaction leitura(m_db);
  QSqlQuery q(m_db);
  Sql::execOrThrow(q, QStringLiteral("select Form_Tipo from Form where Form_Id = ?"), {m_formId});
  // Raised before the list is reopened: the list stays closed and m_tipo keeps its previous value.
  if (!q.next())
    throw EUserException(QStringLiteral("Solução %1 não encontrada.").arg(m_formId));
  m_tipo = q.value(0).toInt();
  m_ds->Open();
  leitura.commit();
  // Ordered by group id, then kind (heading 1 before raw material 2), then name.
  prepararLista({"GRPPROD_ID", "TIPO"}, "PROD_NOME");
}

// Without bounds that bind (none above 0 %, none below 100 %) the rule is off.
void RelFormProdSel::aoMarcar() {
  auto campo = [this](const char* n) -> TNField& { return m_ds->FieldByName(QLatin1String(n)); };
  campo("RELFORMPROD_MOEDA").setValue(campo("RELCLIPROD_MOEDA").Value());
  campo("RELFORMPROD_CUSTO").setValue(campo("RELCLIPROD_CUSTO").Value());
  // Only a type-0 solution takes the library's usage bounds. Any other type keeps the min and max
  // the row already carries.
  if (m_tipo == 0) {
    campo("RELFORMPROD_MIN").setValue(campo("RELCLIPROD_USOMIN").Value());
    campo("RELFORMPROD_MAX").setValue(campo("RELCLIPROD_USOMAX").Value());
  }
  const QVariant mn = campo("RELFORMPROD_MIN").Value();
  const QVariant mx = campo("RELFORMPROD_MAX").Value();
  // A NULL min counts as 0 and a NULL max as 100. Bounds 0 and 100 give 'F'; min 5 or max 80 gives
  // 'T'.
  const bool livre = (mn.isNull() ? 0.0 : mn.toDouble()) <= 0 && (mx.isNull() ? 100.0 : mx.toDouble()) >= 100;
  campo("RELFORMPROD_RESTR").setValue(livre ? QStringLiteral("F") : QStringLiteral("T"));
}

// Called by gravar inside the insertion's transaction, with the raw material id read from the
// delta's current value.
void RelFormProdSel::aposInserir(const TNDelta& delta) {
  DataServices(m_db).CP_Nutr_CliProd_FormProd(
      ValorAtual(delta.FieldByName(QStringLiteral("PROD_ID"))).toInt(), m_formId);
}

} // namespace qv
