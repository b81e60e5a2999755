/*
 * Holds the data set, the update statement bound to it and the connection that detail pages share.
 * It gives them opening by parameters, finding a row by id, and changing one value together with
 * its save. Every post is followed at once by a write through AplicarOuLancar, while inserting and
 * deleting abort silently.
 */
#include "masterdata/LinhasDetalhe.h"

#include "frame/Transaction.h"

namespace qv {

LinhasDetalhe::LinhasDetalhe(QSqlDatabase db, const QString& sql)
    : m_db(std::move(db)), m_ds(std::make_unique<TNSimpleDataSet>(m_db)) {
  m_ds->setCommandText(sql);
  m_upd.SetSimpleDataSet(m_ds.get());
  m_ds->events.BeforeInsert = [](TNDataSet&) { throw EAbort(); };
  m_ds->events.BeforeDelete = [](TNDataSet&) { throw EAbort(); };
  // Written at once; a window shows a refusal its own way (and keeps the row in edit).
  m_ds->events.AfterPost = [](TNDataSet& ds) { AplicarOuLancar(ds); };
}

LinhasDetalhe::~LinhasDetalhe() = default;

void LinhasDetalhe::abrir(const QList<QPair<QString, QVariant>>& params) {
  // Closing first posts any row still in edit, so its change is written before new parameters
  // replace the reading.
  Fechar();
  for (const auto& [nome, valor] : params)
    m_ds->Params().setValue(nome, valor);
  Transaction leitura(m_db);
  m_ds->Open();
  leitura.commit();
}

void LinhasDetalhe::Fechar() {
  if (!m_ds->Active())
    return;
  m_ds->CheckBrowseMode();
  m_ds->Close();
}

int LinhasDetalhe::linhaDe(const QString& campo, int id) const {
  const int c = m_ds->fieldIndex(campo);
  for (int r = 0; r < m_ds->RecordCount(); ++r)
    if (m_ds->valueAt(r, c).toInt() == id)
      return r;
  return -1;
}

void LinhasDetalhe::alterar(int row, const QString& campo, const QVariant& valor) {
  m_ds->MoveTo(row);
  m_ds->Edit();
  try {
    m_ds->FieldByName(campo).setValue(valor);
    m_ds->Post();
  } catch (...) {
    // A failed post leaves the row in edit; cancelling restores the values that were read before
    // the exception passes on.
    if (m_ds->State() != TNDataSetState::Browse)
      m_ds->Cancel();
    throw;
  }
}

} // namespace qv
