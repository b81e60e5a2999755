/*
 * Points the composition machinery at a client's table, keyed by client and raw material. Both ids
 * are remembered, so each write fills the client key and then marks the client's solutions for
 * that raw material as not up to date.
 */
#include "masterdata/ComposicaoCliProd.h"

#include "frame/DataServices.h"

namespace qv {

ComposicaoCliProd::ComposicaoCliProd(QSqlDatabase db)
    : ComposicaoProd(std::move(db), {QStringLiteral("RELCLIPRODNUTR"),
                                     {QStringLiteral("CLI_ID"), QStringLiteral("PROD_ID")},
                                     QStringLiteral("RELCLIPRODNUTR_QT")}) {}

void ComposicaoCliProd::Abrir(int cliId, int prodId) {
  m_cliId = cliId;
  m_prodId = prodId;
  abrir({{QStringLiteral("Prod_Id"), prodId}, {QStringLiteral("Cli_Id"), cliId}});
  m_ds->First();
}

void ComposicaoCliProd::antesDeGravar(TNDataSet& ds) {
  TNField& qt = ds.FieldByName(m_qt);
  // Clearing a zero turns the save into a cleared quantity, which the base writes as a delete, or
  // as nothing when there was no row.
  if (!qt.IsNull() && qt.Value().toDouble() == 0)
    qt.Clear();
  ComposicaoProd::antesDeGravar(ds);
  // CLI_ID is filled only for a quantity, like the keys the base sets; a cleared row keeps the
  // keys it was read with.
  if (!qt.IsNull())
    ds.FieldByName(QStringLiteral("CLI_ID")).setValue(m_cliId);
}

void ComposicaoCliProd::aposGravar() {
  DataServices(m_db).Desatualizar_Form_CliProd(m_prodId, m_cliId);
}

} // namespace qv
