#include "solutions/RelFormNutrSel.h"

#include "data/EUserException.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "framework/Misc.h"
#include "solutions/OrdemLinhas.h"

#include <optional>

namespace qv {

namespace {

// Every nutrient that belongs to a group, with the solution's requirement when there is
// one, united with one heading row per group (also a group without nutrients).
const char* const kSqlRFN =
    "select N.Nutr_Id, N.Nutr_Nome, N.Nutr_Abrev, cast(2 as Integer) Tipo, N.Nutr_Ordem, GN.GrpNutr_Ordem, "
    "RFN.Form_Id, RFN.RelFormNutr_Qt, RFN.RelFormNutr_Restr, N.Nutr_Obrig "
    "from Nutr N inner join GrpNutr GN on GN.GrpNutr_Id = N.GrpNutr_Id "
    "left join RelFormNutr RFN on (RFN.Nutr_Id = N.Nutr_Id) and (RFN.Form_Id = :Form_Id) "
    "union all "
    "select G.GrpNutr_Id, G.GrpNutr_Nome, '', cast(1 as Integer), G.GrpNutr_Ordem, G.GrpNutr_Ordem, "
    "cast(null as Integer), cast(null as numeric(18,6)), '', '' "
    "from GrpNutr G";

} // namespace

RelFormNutrSel::RelFormNutrSel(QSqlDatabase db, int formId)
    : m_db(std::move(db)), m_formId(formId), m_ds(std::make_unique<TNSimpleDataSet>(m_db)) {
  m_ds->setCommandText(QString::fromLatin1(kSqlRFN));
  m_upd.SetSimpleDataSet(m_ds.get());
  m_upd.TableName = QStringLiteral("RELFORMNUTR");
  // RelFormNutr_Restr is left to the column's default.
  m_upd.setFieldNames(QStringLiteral("FORM_ID; NUTR_ID; RELFORMNUTR_QT"));
  m_ds->DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind kind,
                                                      bool& applied) { gravar(delta, kind, applied); };
}

RelFormNutrSel::~RelFormNutrSel() = default;

void RelFormNutrSel::Abrir() {
  m_ds->Close();
  m_ds->Params().setValue(QStringLiteral("Form_Id"), m_formId);
  {
    Transaction leitura(m_db);
    m_ds->Open();
    leitura.commit();
  }
  // A deletion is located by the solution and the nutrient only.
  for (int i = 0; i < m_ds->FieldCount(); ++i)
    m_ds->Fields(i).setProviderFlags(pfInUpdate);
  for (const char* k : {"FORM_ID", "NUTR_ID"})
    m_ds->FieldByName(QLatin1String(k)).setProviderFlags(pfInUpdate | pfInWhere | pfInKey);
  m_ds->setOrder(OrdemNumerosNome(*m_ds, {"GRPNUTR_ORDEM", "TIPO", "NUTR_ORDEM"}, "NUTR_NOME"));
  m_ds->First();
}

QVariant RelFormNutrSel::valor(int row, const char* field) const {
  return m_ds->valueAt(row, m_ds->fieldIndex(QLatin1String(field)));
}

bool RelFormNutrSel::cabecalho(int row) const {
  return valor(row, "TIPO").toInt() != 2;
}

bool RelFormNutrSel::selecionado(int row) const {
  return !cabecalho(row) && !valor(row, "FORM_ID").isNull();
}

bool RelFormNutrSel::obrigatorio(int row) const {
  return !cabecalho(row) && Sql::isTrue(valor(row, "NUTR_OBRIG"));
}

QString RelFormNutrSel::nome(int row) const {
  return valor(row, "NUTR_NOME").toString();
}

QString RelFormNutrSel::abreviacao(int row) const {
  return valor(row, "NUTR_ABREV").toString();
}

int RelFormNutrSel::linhaNutr(int nutrId) const {
  for (int r = 0; r < count(); ++r)
    if (!cabecalho(r) && valor(r, "NUTR_ID").toInt() == nutrId)
      return r;
  return -1;
}

bool RelFormNutrSel::setSelecionado(int row, bool on) {
  if (row < 0 || row >= count() || cabecalho(row) || selecionado(row) == on)
    return false;
  if (!on && obrigatorio(row))
    throw EUserException(QString::fromUtf8(kMsgObrigatorio));
  m_ds->MoveTo(row);
  m_ds->Edit();
  try {
    if (on) {
      m_ds->FieldByName(QStringLiteral("FORM_ID")).setValue(m_formId);
      m_ds->FieldByName(QStringLiteral("RELFORMNUTR_QT")).setValue(0);
      m_ds->FieldByName(QStringLiteral("RELFORMNUTR_RESTR")).setValue(QStringLiteral("F"));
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

bool RelFormNutrSel::pendente() const {
  return m_ds->Active() && (m_ds->State() != TNDataSetState::Browse || m_ds->ChangeCount() > 0);
}

// Only a key appearing or disappearing in FORM_ID is a change of the set.
void RelFormNutrSel::gravar(const TNDelta& delta, UpdateKind, bool& applied) {
  applied = true;
  switch (ClassificarAlteracao(delta.FieldByName(QStringLiteral("FORM_ID")))) {
  case 2:
    m_ultimaGravacao = UpdateKind::Insert;
    AplicarNSQLUpdate(UpdateKind::Insert, delta, m_upd, true);
    break;
  case 3:
    m_ultimaGravacao = UpdateKind::Delete;
    AplicarNSQLUpdate(UpdateKind::Delete, delta, m_upd, true);
    break;
  default:
    break;
  }
}

void RelFormNutrSel::Salvar() {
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
