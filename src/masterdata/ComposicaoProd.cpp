#include "masterdata/ComposicaoProd.h"

#include "framework/NDataSet.h"
#include "framework/NDelta.h"

namespace qv {

namespace {

const char* const kSqlRPN =
    "select RPN.Prod_Id, RPN.Nutr_Id, RPN.RelProdNutr_Qt, N.Nutr_Id Nutr_Id1, N.Nutr_Nome, N.Nutr_Abrev, "
    "N.Nutr_Unid, N.Nutr_Ordem, N.Nutr_Obrig, GN.GrpNutr_Nome "
    "from Nutr N left join GrpNutr GN on (GN.GrpNutr_Id = N.GrpNutr_Id) "
    "left join RelProdNutr RPN on (RPN.Nutr_Id = N.Nutr_Id) and (RPN.Prod_Id = :Prod_Id) "
    "order by coalesce(N.Nutr_Ordem, 100000), N.Nutr_Nome";

} // namespace

ComposicaoProd::ComposicaoProd(QSqlDatabase db) : LinhasDetalhe(std::move(db), QString::fromLatin1(kSqlRPN)) {
  m_upd.TableName = QStringLiteral("RELPRODNUTR");
  m_upd.setFieldNames(QStringLiteral("PROD_ID; NUTR_ID; RELPRODNUTR_QT"));
  m_ds->events.AfterOpen = [](TNDataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
      ds.Fields(i).setProviderFlags(0);
      ds.Fields(i).setReadOnly(true);
    }
    for (const char* k : {"PROD_ID", "NUTR_ID"})
      ds.FieldByName(QLatin1String(k)).setProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    TNField& qt = ds.FieldByName(QStringLiteral("RELPRODNUTR_QT"));
    qt.setProviderFlags(pfInUpdate);
    qt.setReadOnly(false);
    qt.setRange(0.0, kQtMax);
    for (const char* k : {"PROD_ID", "NUTR_ID"})
      ds.FieldByName(QLatin1String(k)).setReadOnly(false);
  };
  m_ds->events.BeforePost = [this](TNDataSet& ds) {
    if (!ds.FieldByName(QStringLiteral("RELPRODNUTR_QT")).IsNull()) {
      ds.FieldByName(QStringLiteral("NUTR_ID")).setValue(ds.FieldByName(QStringLiteral("NUTR_ID1")).Value());
      ds.FieldByName(QStringLiteral("PROD_ID")).setValue(m_prodId);
    }
  };
  m_ds->DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind,
                                                      bool& applied) { gravar(delta, applied); };
}

void ComposicaoProd::Abrir(int prodId) {
  m_prodId = prodId;
  abrir({{QStringLiteral("Prod_Id"), prodId}});
  m_ds->First();
}

void ComposicaoProd::definirQt(int row, const QVariant& qt) {
  alterar(row, QStringLiteral("RELPRODNUTR_QT"), qt);
}

// The quantity's change decides the statement; the keys of a deleted row are its old ones.
void ComposicaoProd::gravar(const TNDelta& delta, bool& applied) {
  applied = true;
  const TNDeltaField& qt = delta.FieldByName(QStringLiteral("RELPRODNUTR_QT"));
  UpdateKind kind;
  switch (ClassificarAlteracao(qt)) {
  case 1:
    // Empty to empty, or the same number typed again.
    if (qt.OldValue().isNull() || qt.OldValue().toDouble() == qt.newValue->toDouble())
      return;
    kind = UpdateKind::Modify;
    break;
  case 2:
    kind = UpdateKind::Insert;
    break;
  case 3:
    kind = UpdateKind::Delete;
    break;
  default:
    return;
  }
  m_ultimaGravacao = kind;
  AplicarNSQLUpdate(kind, delta, m_upd, true);
}

} // namespace qv
