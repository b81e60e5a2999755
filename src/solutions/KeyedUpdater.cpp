/*
 * Writes each modified dataset row as one UPDATE located by its old key values, naming only the
 * writable columns the change holds. The chosen columns form a bitmask that selects a cached
 * prepared query, and each write joins or opens a transaction and requires exactly one affected
 * row.
 */
#include "solutions/KeyedUpdater.h"

#include "data/EUserException.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "framework/NDelta.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlError>
#include <stdexcept>

namespace qv {

KeyedUpdater::KeyedUpdater(QSqlDatabase db, QString table, QStringList keyFields, QStringList writable)
    : m_db(std::move(db)), m_table(std::move(table)), m_keys(std::move(keyFields)),
      m_writable(std::move(writable)), m_posicao(static_cast<std::size_t>(m_writable.size()), -1) {
  // The column set is a quint64 bitmask, one bit per writable column.
  if (m_writable.size() > 64)
    throw std::logic_error("KeyedUpdater: more than 64 writable columns");
}

void KeyedUpdater::attach(TNSimpleDataSet& ds) {
  ds.DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind kind,
                                                   bool& applied) {
    // Inserts and deletes return with applied untouched, leaving them to the provider.
    if (kind != UpdateKind::Modify)
      return;
    write(delta);
    applied = true;
  };
}

const TNDeltaField* KeyedUpdater::campo(const TNDelta& delta, int coluna) {
  // The change's columns come in the dataset's order: where a name was last found it
  // almost always is again.
  int& p = m_posicao[static_cast<std::size_t>(coluna)];
  const QString& nome = m_writable[coluna];
  // Example: if a column was at position 3 in the last change, the next change is checked at 3
  // first and searched by name only on a miss.
  if (p >= 0 && p < delta.FieldCount() && delta.Fields(p).name == nome)
    return &delta.Fields(p);
  const TNDeltaField* f = delta.FindField(nome);
  p = f ? static_cast<int>(f - &delta.Fields(0)) : -1;
  return f;
}

QSqlQuery& KeyedUpdater::statement(quint64 colunas) {
  auto it = m_cache.find(colunas);
  if (it == m_cache.end()) {
    QStringList sets;
    for (int c = 0; c < m_writable.size(); ++c)
      if (colunas & (quint64{1} << c))
        sets << m_writable[c] + QStringLiteral(" = ?");
    QStringList where;
    for (const QString& key : m_keys)
      where << key + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("update %1 set %2 where %3")
                            .arg(m_table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and ")));
    auto q = std::make_unique<QSqlQuery>(m_db);
    if (!q->prepare(sql))
      throw EDatabaseError(QStringLiteral("Não foi possível gravar em %1.").arg(m_table),
                           q->lastError().databaseText());
    it = m_cache.emplace(colunas, std::move(q)).first;
  }
  return *it->second;
}

void KeyedUpdater::write(const TNDelta& delta) {
  QVariantList values;
  quint64 colunas = 0;
  bool mudou = false;
  for (int c = 0; c < m_writable.size(); ++c) {
    const TNDeltaField* f = campo(delta, c);
    if (!f)
      continue;
    // Only a new value counts as a change; a row with none is not written.
    mudou = mudou || f->newValue.has_value();
    // A blob written unchanged would still be stored anew.
    if (f->newValue || (m_linhasDaTransacao && !f->isBlob())) {
      colunas |= quint64{1} << c;
      values << (f->newValue ? *f->newValue : f->OldValue());
    }
  }
  if (!mudou)
    return;
  for (const QString& key : m_keys)
    values << delta.FieldByName(key).OldValue();
  if (!Transaction::isOpen(m_db))
    novaTransacao();
  Transaction t(m_db);
  QSqlQuery& q = statement(colunas);
  for (int i = 0; i < values.size(); ++i)
    q.bindValue(i, values[i]);
  if (!Sql::exec(q))
    throw EDatabaseError(QStringLiteral("Não foi possível gravar em %1.").arg(m_table),
                         q.lastError().databaseText());
  // A result other than one row throws before commit, so nothing is kept.
  if (q.numRowsAffected() != 1)
    throw EDatabaseError(QStringLiteral("O registro de %1 não foi encontrado para gravação.").arg(m_table));
  t.commit();
}

} // namespace qv
