/*
 * Reads every nutrient left-joined to one owner's composition rows and turns each saved row into
 * one statement on the composition table. The constructor derives the reading from a Tabela and
 * makes only the keys and the quantity writable. It routes the provider's record update to gravar,
 * which chooses insert, update or delete from how the quantity changed. Subclasses hook in before
 * a save and inside the write's transaction, and Abrir must set the owner's id, since the keys are
 * copied from it.
 */
#include "masterdata/ComposicaoProd.h"

#include "data/LimiteConteudo.h"
#include "frame/Transaction.h"
#include "framework/NDataSet.h"
#include "framework/NDelta.h"

namespace qv {

namespace {

// Every nutrient, in display order, with the owner's row of it when there is one.
QString sqlComposicao(const ComposicaoProd::Tabela& t) {
  QStringList colunas, filtro;
  for (const QString& k : t.dono) {
    colunas << QStringLiteral("R.") + k;
    filtro << QStringLiteral(" and (R.%1 = :%1)").arg(k);
  }
  // The owner filter sits in the join condition, not in a where clause, so a nutrient without a
  // row still appears with NULL keys and quantity; for RELPRODNUTR it reads "left join RELPRODNUTR
  // R on (R.Nutr_Id = N.Nutr_Id) and (R.PROD_ID = :PROD_ID)". Nutrients without an order sort
  // last, by name.
  return QStringLiteral("select %1, R.Nutr_Id, R.%2, N.Nutr_Id Nutr_Id1, N.Nutr_Nome, N.Nutr_Abrev, N.Nutr_Unid, "
                        "N.Nutr_Ordem, N.Nutr_Obrig, GN.GrpNutr_Nome "
                        "from Nutr N left join GrpNutr GN on (GN.GrpNutr_Id = N.GrpNutr_Id) "
                        "left join %3 R on (R.Nutr_Id = N.Nutr_Id)%4 "
                        "order by coalesce(N.Nutr_Ordem, 100000), N.Nutr_Nome")
      .arg(colunas.join(QStringLiteral(", ")), t.qt, t.tabela, filtro.join(QString()));
}

} // namespace

ComposicaoProd::ComposicaoProd(QSqlDatabase db)
    : ComposicaoProd(std::move(db), {QStringLiteral("RELPRODNUTR"), {QStringLiteral("PROD_ID")},
                                     QStringLiteral("RELPRODNUTR_QT")}) {}

ComposicaoProd::ComposicaoProd(QSqlDatabase db, const Tabela& t)
    : LinhasDetalhe(std::move(db), sqlComposicao(t)), m_qt(t.qt) {
  const QStringList chaves = t.dono + QStringList{QStringLiteral("NUTR_ID")};
  m_upd.TableName = t.tabela;
  // For the main library the statement's fields are "PROD_ID; NUTR_ID; RELPRODNUTR_QT".
  m_upd.setFieldNames((chaves + QStringList{t.qt}).join(QStringLiteral("; ")));
  // Every field starts read-only and out of the statement; the keys then go into update, where and
  // key, and the quantity into the update only, so a row is found by its keys and only its
  // quantity is written.
  m_ds->events.AfterOpen = [chaves, qtNome = t.qt](TNDataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
      ds.Fields(i).setProviderFlags(0);
      ds.Fields(i).setReadOnly(true);
    }
    for (const QString& k : chaves) {
      ds.FieldByName(k).setProviderFlags(pfInUpdate | pfInWhere | pfInKey);
      ds.FieldByName(k).setReadOnly(false);
    }
    TNField& qt = ds.FieldByName(qtNome);
    qt.setProviderFlags(pfInUpdate);
    qt.setReadOnly(false);
    // The bound is the nutrient's unit's: no raw material holds more than all of itself.
    qt.OnValidate = [](TNField& f) {
      if (!f.IsNull())
        VerificarConteudo(f.AsFloat(), f.DataSet().FieldByName(QStringLiteral("NUTR_UNID")).Value(),
                          f.DisplayLabel(), kQtMax);
    };
  };
  m_ds->events.BeforePost = [this](TNDataSet& ds) { antesDeGravar(ds); };
  m_ds->DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind,
                                                      bool& applied) { gravar(delta, applied); };
}

void ComposicaoProd::antesDeGravar(TNDataSet& ds) {
  if (!ds.FieldByName(m_qt).IsNull()) {
    // A nutrient without a row was read with NULL keys, so the nutrient's own id and the owner's
    // id are copied in before the row can be inserted.
    ds.FieldByName(QStringLiteral("NUTR_ID")).setValue(ds.FieldByName(QStringLiteral("NUTR_ID1")).Value());
    ds.FieldByName(QStringLiteral("PROD_ID")).setValue(m_prodId);
  }
}

void ComposicaoProd::Abrir(int prodId) {
  m_prodId = prodId;
  abrir({{QStringLiteral("Prod_Id"), prodId}});
  m_ds->First();
}

void ComposicaoProd::definirQt(int row, const QVariant& qt) {
  alterar(row, m_qt, qt);
}

// The quantity's change decides the statement; the keys of a deleted row are its old ones.
void ComposicaoProd::gravar(const TNDelta& delta, bool& applied) {
  // applied is set before any return, so every path, including writing nothing, reports the record
  // as handled here.
  applied = true;
  const TNDeltaField& qt = delta.FieldByName(m_qt);
  UpdateKind kind;
  // Code 2 is written as an insert and 3 as a delete; 1 is an update unless the old quantity was
  // empty or equals the new one, and any other code writes nothing.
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
  // Recorded before the write, so it holds this kind even when the write then throws.
  m_ultimaGravacao = kind;
  Transaction t(m_db);
  AplicarNSQLUpdate(kind, delta, m_upd, true);
  // aposGravar runs before the commit, so its work and the row share one transaction.
  aposGravar();
  t.commit();
}

} // namespace qv
