#include "solutions/RelFormProdSel.h"

#include "data/EUserException.h"
#include "frame/DataServices.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "framework/Misc.h"
#include "solutions/OrdemLinhas.h"

#include <QSqlQuery>
#include <optional>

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

RelFormProdSel::RelFormProdSel(QSqlDatabase db, int formId, int cliId)
    : m_db(std::move(db)), m_formId(formId), m_cliId(cliId), m_ds(std::make_unique<TNSimpleDataSet>(m_db)) {
  m_ds->setCommandText(QString::fromLatin1(kSqlRFP));
  m_upd.SetSimpleDataSet(m_ds.get());
  m_upd.TableName = QStringLiteral("RELFORMPROD");
  m_upd.setFieldNames(
      QStringLiteral("FORM_ID; PROD_ID; RELFORMPROD_RESTR; RELFORMPROD_MOEDA; RELFORMPROD_MAX; "
                     "RELFORMPROD_CUSTO; RELFORMPROD_MIN"));
  m_ds->DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind,
                                                      bool& applied) { gravar(delta, applied); };
}

RelFormProdSel::~RelFormProdSel() = default;

void RelFormProdSel::Abrir() {
  m_ds->Close();
  for (const char* n : {"Form_Id1", "Form_Id2"})
    m_ds->Params().setValue(QLatin1String(n), m_formId);
  for (const char* n : {"Cli_Id1", "Cli_Id2"})
    m_ds->Params().setValue(QLatin1String(n), m_cliId);
  Transaction leitura(m_db);
  QSqlQuery q(m_db);
  Sql::execOrThrow(q, QStringLiteral("select Form_Tipo from Form where Form_Id = ?"), {m_formId});
  if (!q.next())
    throw EUserException(QStringLiteral("Solução %1 não encontrada.").arg(m_formId));
  m_tipo = q.value(0).toInt();
  m_ds->Open();
  leitura.commit();
  // A deletion is located by the solution and the raw material only.
  for (int i = 0; i < m_ds->FieldCount(); ++i)
    m_ds->Fields(i).setProviderFlags(pfInUpdate);
  for (const char* k : {"FORM_ID", "PROD_ID"})
    m_ds->FieldByName(QLatin1String(k)).setProviderFlags(pfInUpdate | pfInWhere | pfInKey);
  m_ds->setOrder(OrdemNumerosNome(*m_ds, {"GRPPROD_ID", "TIPO"}, "PROD_NOME"));
  m_ds->First();
}

QVariant RelFormProdSel::valor(int row, const char* field) const {
  return m_ds->valueAt(row, m_ds->fieldIndex(QLatin1String(field)));
}

bool RelFormProdSel::cabecalho(int row) const {
  return valor(row, "TIPO").toInt() != 2;
}

bool RelFormProdSel::selecionado(int row) const {
  return !cabecalho(row) && !valor(row, "FORM_ID").isNull();
}

QString RelFormProdSel::nome(int row) const {
  return valor(row, "PROD_NOME").toString();
}

int RelFormProdSel::linhaProd(int prodId) const {
  for (int r = 0; r < count(); ++r)
    if (!cabecalho(r) && valor(r, "PROD_ID").toInt() == prodId)
      return r;
  return -1;
}

bool RelFormProdSel::setSelecionado(int row, bool on) {
  if (row < 0 || row >= count() || cabecalho(row) || selecionado(row) == on)
    return false;
  m_ds->MoveTo(row);
  m_ds->Edit();
  try {
    if (on) {
      m_ds->FieldByName(QStringLiteral("FORM_ID")).setValue(m_formId);
      copiarTermos();
    } else {
      m_ds->FieldByName(QStringLiteral("FORM_ID")).Clear();
    }
    m_ds->Post();
  } catch (...) {
    m_ds->Cancel();
    throw;
  }
  return true;
}

// The client's terms; percentage bounds only make sense in a "Fórmula". Without bounds
// that bind (none above 0 %, none below 100 %) the rule is off.
void RelFormProdSel::copiarTermos() {
  auto campo = [this](const char* n) -> TNField& { return m_ds->FieldByName(QLatin1String(n)); };
  campo("RELFORMPROD_MOEDA").setValue(campo("RELCLIPROD_MOEDA").Value());
  campo("RELFORMPROD_CUSTO").setValue(campo("RELCLIPROD_CUSTO").Value());
  if (m_tipo == 0) {
    campo("RELFORMPROD_MIN").setValue(campo("RELCLIPROD_USOMIN").Value());
    campo("RELFORMPROD_MAX").setValue(campo("RELCLIPROD_USOMAX").Value());
  }
  const QVariant mn = campo("RELFORMPROD_MIN").Value();
  const QVariant mx = campo("RELFORMPROD_MAX").Value();
  const bool livre = (mn.isNull() ? 0.0 : mn.toDouble()) <= 0 && (mx.isNull() ? 100.0 : mx.toDouble()) >= 100;
  campo("RELFORMPROD_RESTR").setValue(livre ? QStringLiteral("F") : QStringLiteral("T"));
}

// Only a key appearing or disappearing in FORM_ID is a change of the set.
void RelFormProdSel::gravar(const TNDelta& delta, bool& applied) {
  applied = true;
  switch (ClassificarAlteracao(delta.FieldByName(QStringLiteral("FORM_ID")))) {
  case 2: {
    Transaction t(m_db);
    m_ultimaGravacao = UpdateKind::Insert;
    AplicarNSQLUpdate(UpdateKind::Insert, delta, m_upd, true);
    DataServices(m_db).CP_Nutr_CliProd_FormProd(
        ValorAtual(delta.FieldByName(QStringLiteral("PROD_ID"))).toInt(), m_formId);
    t.commit();
    break;
  }
  case 3:
    m_ultimaGravacao = UpdateKind::Delete;
    AplicarNSQLUpdate(UpdateKind::Delete, delta, m_upd, true);
    break;
  default:
    break;
  }
}

bool RelFormProdSel::pendente() const {
  return m_ds->Active() && (m_ds->State() != TNDataSetState::Browse || m_ds->ChangeCount() > 0);
}

void RelFormProdSel::Salvar() {
  // The first refused row stops the run and is raised with the engine's text.
  std::optional<EDatabaseError> erro;
  struct Restaurar {
    TNDataSetEvents& ev;
    decltype(TNDataSetEvents::OnReconcileError) antes;
    ~Restaurar() { ev.OnReconcileError = std::move(antes); }
  } restaurar{m_ds->events, m_ds->events.OnReconcileError};
  m_ds->events.OnReconcileError = [&erro](TNDataSet&, const TNDelta&, const EDatabaseError& e, UpdateKind) {
    erro = e;
    return TNReconcileAction::Abort;
  };
  if (m_ds->ApplyUpdates(0) > 0)
    throw erro ? *erro : EDatabaseError(QStringLiteral("Não foi possível gravar as alterações."));
}

} // namespace qv
