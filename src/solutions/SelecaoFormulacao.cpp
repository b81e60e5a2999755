/*
 * Base of the choosers. It reads one list from a subclass query and holds each tick as the owner
 * column being set (ticked) or NULL. The provider's BeforeUpdateRecord hook sends every changed
 * row to gravar when Salvar applies the change log. gravar writes only an owner key that appeared
 * (insert) or disappeared (delete), each in its own transaction together with the subclass's hook.
 * After opening, a subclass must call prepararLista, directly or through lerLista, so the key
 * flags and the order are in place before any tick is saved.
 */
#include "solutions/SelecaoFormulacao.h"

#include "frame/Transaction.h"
#include "solutions/OrdemLinhas.h"

namespace qv {

SelecaoFormulacao::SelecaoFormulacao(QSqlDatabase db, int formId, const char* sql, const char* table,
                                     const char* fields, const char* keyField, const char* ownerField)
    : m_db(std::move(db)), m_formId(formId), m_ds(std::make_unique<TNSimpleDataSet>(m_db)),
      m_keyField(keyField), m_ownerField(QLatin1String(ownerField)) {
  m_ds->setCommandText(QString::fromLatin1(sql));
  m_upd.SetSimpleDataSet(m_ds.get());
  m_upd.TableName = QLatin1String(table);
  m_upd.setFieldNames(QLatin1String(fields));
  // The dataset is owned by this object, so the captured this stays valid for as long as the hook
  // can run.
  m_ds->DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind,
                                                      bool& applied) { gravar(delta, applied); };
}

SelecaoFormulacao::~SelecaoFormulacao() = default;

void SelecaoFormulacao::prepararLista(const std::vector<const char*>& numeros, const char* nome) {
  // Every column takes part in an update, but only the owner and candidate keys locate the row, so
  // a deletion removes exactly one pair.
  for (int i = 0; i < m_ds->FieldCount(); ++i)
    m_ds->Fields(i).setProviderFlags(pfInUpdate);
  for (const QString& k : {m_ownerField, QString::fromLatin1(m_keyField)})
    m_ds->FieldByName(k).setProviderFlags(pfInUpdate | pfInWhere | pfInKey);
  m_ds->setOrder(OrdemNumerosNome(*m_ds, numeros, nome));
  m_ds->First();
}

void SelecaoFormulacao::lerLista(const QList<QPair<QString, QVariant>>& params,
                                 const std::vector<const char*>& numeros, const char* nome) {
  m_ds->Close();
  for (const auto& [n, v] : params)
    m_ds->Params().setValue(n, v);
  {
    Transaction leitura(m_db);
    m_ds->Open();
    leitura.commit();
  }
  prepararLista(numeros, nome);
}

QVariant SelecaoFormulacao::valor(int row, const char* field) const {
  return m_ds->valueAt(row, m_ds->fieldIndex(QLatin1String(field)));
}

bool SelecaoFormulacao::cabecalho(int row) const {
  // Only kind 2 is a candidate; any other kind counts as a heading.
  return valor(row, "TIPO").toInt() != 2;
}

bool SelecaoFormulacao::selecionado(int row) const {
  return !cabecalho(row) && !m_ds->valueAt(row, m_ds->fieldIndex(m_ownerField)).isNull();
}

int SelecaoFormulacao::linhaDe(int id) const {
  for (int r = 0; r < count(); ++r)
    if (!cabecalho(r) && valor(r, m_keyField).toInt() == id)
      return r;
  return -1;
}

bool SelecaoFormulacao::setSelecionado(int row, bool on) {
  // Out-of-range, heading and unchanged rows return before any hook runs, so antesDeDesmarcar only
  // sees a real untick.
  if (row < 0 || row >= count() || cabecalho(row) || selecionado(row) == on)
    return false;
  // The refusal comes before Edit, so a refused untick leaves nothing to cancel.
  if (!on)
    antesDeDesmarcar(row);
  m_ds->MoveTo(row);
  m_ds->Edit();
  try {
    if (on) {
      m_ds->FieldByName(m_ownerField).setValue(m_formId);
      aoMarcar();
    } else {
      m_ds->FieldByName(m_ownerField).Clear();
    }
    m_ds->Post();
  } catch (...) {
    m_ds->Cancel();
    throw;
  }
  return true;
}

bool SelecaoFormulacao::pendente() const {
  return m_ds->Active() && (m_ds->State() != TNDataSetState::Browse || m_ds->ChangeCount() > 0);
}

// Only the owner's key appearing or disappearing is a change of the set.
void SelecaoFormulacao::gravar(const TNDelta& delta, bool& applied) {
  // Every row is reported as handled, so the provider never writes other column edits by itself.
  applied = true;
  const int alteracao = ClassificarAlteracao(delta.FieldByName(m_ownerField));
  // Code 2 is handled as an insertion and code 3 as a deletion. Any other result is acknowledged
  // without writing.
  if (alteracao != 2 && alteracao != 3)
    return;
  m_ultimaGravacao = alteracao == 2 ? UpdateKind::Insert : UpdateKind::Delete;
  Transaction t(m_db);
  AplicarNSQLUpdate(m_ultimaGravacao, delta, m_upd, true);
  if (alteracao == 2)
    aposInserir(delta);
  else
    aposExcluir(delta);
  t.commit();
}

void SelecaoFormulacao::Salvar() {
  // Set before applying, so salvou is true even when AplicarOuLancar raises.
  m_salvou = true;
  AplicarOuLancar(*m_ds);
}

} // namespace qv
