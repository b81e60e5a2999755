#include "masterdata/GruposIncompativeis.h"

#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "framework/NDelta.h"

namespace qv {

namespace {

const char* const kSqlIcp =
    "select G.GrpProd_Id, G.GrpProd_Nome, I.GrpProd1_Id, I.GrpProd2_Id from GrpProd G "
    "left join IcpGrpProd I on ((I.GrpProd1_Id = G.GrpProd_Id) and (I.GrpProd2_Id = :GrpProd_Id1)) "
    "or ((I.GrpProd2_Id = G.GrpProd_Id) and (I.GrpProd1_Id = :GrpProd_Id2)) "
    "where G.GrpProd_Id <> :GrpProd3_Id order by G.GrpProd_Nome";

const QString kIcp = QStringLiteral("ICP");

} // namespace

GruposIncompativeis::GruposIncompativeis(QSqlDatabase db)
    : m_db(std::move(db)), m_ds(std::make_unique<TNSimpleDataSet>(m_db)) {
  m_ds->setCommandText(QString::fromLatin1(kSqlIcp));
  m_ds->AddField(kIcp, TNFieldType::String, 1, TNFieldKind::InternalCalc);
  m_upd.SetSimpleDataSet(m_ds.get());
  m_upd.TableName = QStringLiteral("ICPGRPPROD");
  m_upd.setFieldNames(QStringLiteral("GRPPROD1_ID; GRPPROD2_ID"));
  m_ds->events.AfterOpen = [](TNDataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i)
      ds.Fields(i).setProviderFlags(0);
    for (const char* k : {"GRPPROD1_ID", "GRPPROD2_ID"})
      ds.FieldByName(QLatin1String(k)).setProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    ds.FieldByName(QStringLiteral("GRPPROD_NOME")).setReadOnly(true);
  };
  // Computed once from the pair read; afterwards it is what the user ticked.
  m_ds->events.OnCalcFields = [](TNDataSet& ds) {
    TNField& icp = ds.FieldByName(kIcp);
    if (icp.IsNull())
      icp.setValue(!ds.FieldByName(QStringLiteral("GRPPROD1_ID")).IsNull() &&
                           !ds.FieldByName(QStringLiteral("GRPPROD2_ID")).IsNull()
                       ? QStringLiteral("T")
                       : QStringLiteral("F"));
  };
  m_ds->events.BeforeInsert = [](TNDataSet&) { throw EAbort(); };
  m_ds->events.BeforeDelete = [](TNDataSet&) { throw EAbort(); };
  m_ds->events.BeforePost = [this](TNDataSet& ds) {
    TNField& g1 = ds.FieldByName(QStringLiteral("GRPPROD1_ID"));
    TNField& g2 = ds.FieldByName(QStringLiteral("GRPPROD2_ID"));
    if (!Sql::isTrue(ds.FieldByName(kIcp).Value())) {
      g1.Clear();
      g2.Clear();
    } else if (g1.IsNull() || g2.IsNull()) {
      g1.setValue(ds.FieldByName(QStringLiteral("GRPPROD_ID")).Value());
      g2.setValue(m_grpProdId);
    }
  };
  // Written at once; a window shows a refusal its own way (and keeps the row in edit).
  m_ds->events.AfterPost = [](TNDataSet& ds) { AplicarOuLancar(ds); };
  m_ds->DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind,
                                                      bool& applied) { gravar(delta, applied); };
}

GruposIncompativeis::~GruposIncompativeis() = default;

void GruposIncompativeis::Abrir(int grpProdId) {
  Fechar();
  m_grpProdId = grpProdId;
  for (const char* p : {"GrpProd_Id1", "GrpProd_Id2", "GrpProd3_Id"})
    m_ds->Params().setValue(QLatin1String(p), grpProdId);
  Transaction leitura(m_db);
  m_ds->Open();
  leitura.commit();
}

void GruposIncompativeis::Fechar() {
  if (!m_ds->Active())
    return;
  m_ds->CheckBrowseMode();
  m_ds->Close();
}

int GruposIncompativeis::linhaGrupo(int grpProdId) const {
  const int c = m_ds->fieldIndex(QStringLiteral("GRPPROD_ID"));
  for (int r = 0; r < m_ds->RecordCount(); ++r)
    if (m_ds->valueAt(r, c).toInt() == grpProdId)
      return r;
  return -1;
}

bool GruposIncompativeis::incompativel(int row) const {
  return Sql::isTrue(m_ds->valueAt(row, m_ds->fieldIndex(kIcp)));
}

void GruposIncompativeis::definir(int row, bool incompativel) {
  m_ds->MoveTo(row);
  m_ds->Edit();
  try {
    m_ds->FieldByName(kIcp).setValue(incompativel ? QStringLiteral("T") : QStringLiteral("F"));
    m_ds->Post();
  } catch (...) {
    if (m_ds->State() != TNDataSetState::Browse)
      m_ds->Cancel();
    throw;
  }
}

// Both ends appearing inserts the pair; both disappearing deletes it by the values read.
void GruposIncompativeis::gravar(const TNDelta& delta, bool& applied) {
  applied = true;
  const int a = ClassificarAlteracao(delta.FieldByName(QStringLiteral("GRPPROD1_ID")));
  const int b = ClassificarAlteracao(delta.FieldByName(QStringLiteral("GRPPROD2_ID")));
  if (a == 2 && b == 2)
    AplicarNSQLUpdate(UpdateKind::Insert, delta, m_upd, true);
  else if (a == 3 && b == 3)
    AplicarNSQLUpdate(UpdateKind::Delete, delta, m_upd, true);
}

} // namespace qv
