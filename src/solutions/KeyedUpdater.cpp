#include "solutions/KeyedUpdater.h"

#include "data/EUserException.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "framework/NDelta.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlError>

namespace qv {

KeyedUpdater::KeyedUpdater(QSqlDatabase db, QString table, QStringList keyFields, QStringList writable)
    : m_db(std::move(db)), m_table(std::move(table)), m_keys(std::move(keyFields)),
      m_writable(std::move(writable)) {}

void KeyedUpdater::attach(TNSimpleDataSet& ds) {
  ds.DataSetProvider().BeforeUpdateRecord = [this](TNDataSet&, const TNDelta& delta, UpdateKind kind,
                                                   bool& applied) {
    if (kind != UpdateKind::Modify)
      return;
    write(delta);
    applied = true;
  };
}

QSqlQuery& KeyedUpdater::statement(const QString& sql) {
  auto it = m_cache.find(sql);
  if (it == m_cache.end()) {
    auto q = std::make_unique<QSqlQuery>(m_db);
    if (!q->prepare(sql))
      throw EDatabaseError(QStringLiteral("Não foi possível gravar em %1.").arg(m_table),
                           q->lastError().databaseText());
    it = m_cache.emplace(sql, std::move(q)).first;
  }
  return *it->second;
}

void KeyedUpdater::write(const TNDelta& delta) {
  QStringList sets;
  QVariantList values;
  bool mudou = false;
  for (const QString& name : m_writable) {
    const TNDeltaField* f = delta.FindField(name);
    if (!f)
      continue;
    mudou = mudou || f->newValue.has_value();
    // A blob written unchanged would still be stored anew.
    if (f->newValue || (m_linhasDaTransacao && !f->isBlob())) {
      sets << name + QStringLiteral(" = ?");
      values << (f->newValue ? *f->newValue : f->OldValue());
    }
  }
  if (!mudou)
    return;
  QStringList where;
  for (const QString& key : m_keys) {
    where << key + QStringLiteral(" = ?");
    values << delta.FieldByName(key).OldValue();
  }
  const QString sql = QStringLiteral("update %1 set %2 where %3")
                          .arg(m_table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and ")));
  if (!Transaction::isOpen(m_db))
    novaTransacao();
  Transaction t(m_db);
  QSqlQuery& q = statement(sql);
  for (int i = 0; i < values.size(); ++i)
    q.bindValue(i, values[i]);
  if (!Sql::exec(q))
    throw EDatabaseError(QStringLiteral("Não foi possível gravar em %1.").arg(m_table),
                         q.lastError().databaseText());
  if (q.numRowsAffected() != 1)
    throw EDatabaseError(QStringLiteral("O registro de %1 não foi encontrado para gravação.").arg(m_table));
  t.commit();
}

} // namespace qv
