/*
 * Lists every group but the edited one against the incompatibility pairs that join it to the
 * edited group, and turns the ticking of a row into inserting or deleting a pair. ICP is a
 * calculated column, first derived from the pair read. BeforePost turns it back into pair ids, and
 * gravar compares those ids with the ones read to choose the statement. Abrir sets the edited
 * group's id, which BeforePost uses for a new pair.
 */
#include "masterdata/GruposIncompativeis.h"

#include "frame/SqlTrace.h"
#include "framework/NDelta.h"

namespace qv {

namespace {

// The pair may be stored with the edited group in either column, hence two join branches; all
// three parameters take the edited group's id.
const char* const kSqlIcp =
    "select G.GrpProd_Id, G.GrpProd_Nome, I.GrpProd1_Id, I.GrpProd2_Id from GrpProd G "
    "left join IcpGrpProd I on ((I.GrpProd1_Id = G.GrpProd_Id) and (I.GrpProd2_Id = :GrpProd_Id1)) "
    "or ((I.GrpProd2_Id = G.GrpProd_Id) and (I.GrpProd1_Id = :GrpProd_Id2)) "
    "where G.GrpProd_Id <> :GrpProd3_Id order by G.GrpProd_Nome";

const QString kIcp = QStringLiteral("ICP");

} // namespace

GruposIncompativeis::GruposIncompativeis(QSqlDatabase db)
    : LinhasDetalhe(std::move(db), QString::fromLatin1(kSqlIcp)) {
  m_ds->AddField(kIcp, TNFieldType::String, 1, TNFieldKind::InternalCalc);
  m_upd.TableName = QStringLiteral("ICPGRPPROD");
  m_upd.setFieldNames(QStringLiteral("GRPPROD1_ID; GRPPROD2_ID"));
  // Every field leaves the statement except the two pair ids, which act as keys; the group's name
  // is made read-only.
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
  m_ds->events.BeforePost = [this](TNDataSet& ds) {
    TNField& g1 = ds.FieldByName(QStringLiteral("GRPPROD1_ID"));
    TNField& g2 = ds.FieldByName(QStringLiteral("GRPPROD2_ID"));
    // Unticking clears both ids, so gravar sees both go from a value to empty; ticking a row
    // without a pair fills them as (other group, edited group). A ticked row that still holds its
    // pair keeps the order it was stored in.
    if (!Sql::isTrue(ds.FieldByName(kIcp).Value())) {
      g1.Clear();
      g2.Clear();
    } else if (g1.IsNull() || g2.IsNull()) {
      g1.setValue(ds.FieldByName(QStringLiteral("GRPPROD_ID")).Value());
      g2.setValue(m_grpProdId);
    }
  };
  m_ds->DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind,
                                                      bool& applied) { gravar(delta, applied); };
}

void GruposIncompativeis::Abrir(int grpProdId) {
  m_grpProdId = grpProdId;
  // The reading names the same id three times, once for each parameter.
  abrir({{QStringLiteral("GrpProd_Id1"), grpProdId},
         {QStringLiteral("GrpProd_Id2"), grpProdId},
         {QStringLiteral("GrpProd3_Id"), grpProdId}});
}

bool GruposIncompativeis::incompativel(int row) const {
  return Sql::isTrue(m_ds->valueAt(row, m_ds->fieldIndex(kIcp)));
}

void GruposIncompativeis::definir(int row, bool incompativel) {
  alterar(row, kIcp, incompativel ? QStringLiteral("T") : QStringLiteral("F"));
}

// Both ends appearing inserts the pair; both disappearing deletes it by the values read.
void GruposIncompativeis::gravar(const TNDelta& delta, bool& applied) {
  applied = true;
  // Only both ends changing the same way writes: a tick on an unpaired row gives 2 and 2, and an
  // untick of a pair that was read gives 3 and 3. Anything else, such as a row posted unchanged,
  // writes nothing.
  const int a = ClassificarAlteracao(delta.FieldByName(QStringLiteral("GRPPROD1_ID")));
  const int b = ClassificarAlteracao(delta.FieldByName(QStringLiteral("GRPPROD2_ID")));
  if (a == 2 && b == 2)
    AplicarNSQLUpdate(UpdateKind::Insert, delta, m_upd, true);
  else if (a == 3 && b == 3)
    AplicarNSQLUpdate(UpdateKind::Delete, delta, m_upd, true);
}

} // namespace qv
