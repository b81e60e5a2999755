/*
 * Writes one pending row with a generated statement whose values are bound by position. Apply
 * checks the source, calls Build to pick the INSERT, DELETE or UPDATE builder, and runs the hooks
 * around execution. Each builder walks the configured names in order and takes the provider flags
 * from the dataset field of that name. It appends parameters in placeholder order, with UPDATE
 * putting all SET values before the WHERE values. Before a non-insert runs, TrocarNulosWhere turns
 * comparisons against NULL into "is NULL". AplicarNSQLUpdates drives several components for one
 * row.
 */
#include "framework/NSQLUpdate.h"

#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "framework/Misc.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace qv {

namespace {
bool hasValue(const std::optional<QVariant>& v) {
  // An optional holding an invalid QVariant counts as no new value.
  return v.has_value() && v->isValid();
}
bool isNullValue(const QVariant& v) {
  return v.isNull() || !v.isValid();
}
} // namespace

int ClassificarAlteracao(const TNDeltaField& f) {
  // Examples: old NULL and new 5 give 2; old 5 and new NULL give 3; old NULL and new NULL give 1.
  if (!f.newValue)
    return 0;
  const bool oldNull = isNullValue(f.OldValue());
  const bool newNull = isNullValue(*f.newValue);
  if (oldNull && !newNull)
    return 2;
  if (oldNull)
    return 1;
  if (newNull)
    return 3;
  return 1;
}

QVariant ValorAtual(const TNDeltaField& f) {
  // With neither value present the result is invalid, which buildInsert skips.
  return f.newValue ? *f.newValue : f.oldValue.value_or(QVariant());
}

void TNSQLUpdate::SetDataSetProvider(TNProvider* provider) {
  if (!provider)
    return;
  m_provider = provider;
  m_simple = nullptr;
}

void TNSQLUpdate::SetSimpleDataSet(TNSimpleDataSet* ds) {
  if (!ds)
    return;
  m_simple = ds;
  m_provider = nullptr;
}

void TNSQLUpdate::setFieldNames(const QString& names) {
  m_fieldNames = RemoverEspacos(names);
}

TNDataSet* TNSQLUpdate::DataSet() const {
  if (m_simple)
    return m_simple;
  // With no source this returns nullptr, which Apply and Build turn into an exception.
  return m_provider ? &m_provider->DataSet() : nullptr;
}

QSqlDatabase TNSQLUpdate::SQLConnection() const {
  if (m_simple)
    return m_simple->DataSetProvider().Connection;
  return m_provider ? m_provider->Connection : QSqlDatabase();
}

TNUpdateMode TNSQLUpdate::UpdateMode() const {
  if (m_simple)
    return m_simple->DataSetProvider().UpdateMode;
  return m_provider ? m_provider->UpdateMode : TNUpdateMode::WhereAll;
}

int TNSQLUpdate::flagsOf(const QString& name) const {
  // Assumes a source exists and has a field of that name; builders run only after Build's check.
  return DataSet()->FieldByName(name).ProviderFlags();
}

void TNSQLUpdate::Apply(UpdateKind kind, const TNDelta& delta) {
  if (!DataSet())
    throw EDatabaseError(QStringLiteral("DataSet indefinido."));
  if (!SQLConnection().isValid())
    throw EDatabaseError(QStringLiteral("Conexão indefinida."));
  Build(kind, delta);
  if (BeforeExecute)
    BeforeExecute(*this);
  // A Modify with nothing to set leaves the SQL empty. It reports zero rows without executing, and
  // AfterExecute still runs.
  if (m_sql.isEmpty()) {
    m_rowsAffected = 0;
  } else {
    try {
      if (kind != UpdateKind::Insert)
        TrocarNulosWhere();
      execute();
    } catch (...) {
      // -1 stays readable to a caller that catches; the rethrow skips AfterExecute.
      m_rowsAffected = -1;
      throw;
    }
  }
  if (AfterExecute)
    AfterExecute(*this);
}

void TNSQLUpdate::Build(UpdateKind kind, const TNDelta& delta) {
  if (!DataSet())
    throw EDatabaseError(QStringLiteral("DataSet indefinido."));
  // Cleared so that a reused component carries nothing from its previous statement.
  m_params.clear();
  m_sql.clear();
  m_kind = kind;
  switch (kind) {
  case UpdateKind::Insert:
    buildInsert(delta);
    break;
  case UpdateKind::Delete:
    buildDelete(delta);
    break;
  case UpdateKind::Modify:
    buildModify(delta);
    break;
  }
}

void TNSQLUpdate::buildInsert(const TNDelta& delta) {
  QStringList names;
  for (const QString& n : m_fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (!(flagsOf(n) & pfInUpdate))
      continue;
    const TNDeltaField& f = delta.FieldByName(n);
    const QVariant v = ValorAtual(f);
    // A column with neither value is left out of the statement rather than sent as NULL.
    if (!v.isValid())
      continue;
    names << n;
    // The NULL bound carries the column's variant type.
    m_params.append({n, v.isNull() ? nullOf(f.type) : v});
  }
  if (names.isEmpty())
    throw EDatabaseError(QStringLiteral("Todos os campos estão vazios"));
  // Example: three names give "(?, ?, ?)".
  QString marks = QStringLiteral("(?");
  for (qsizetype i = 1; i < names.size(); ++i)
    marks += QStringLiteral(", ?");
  marks += QLatin1Char(')');
  m_sql = QStringLiteral("INSERT INTO %1 %2 values %3")
              .arg(TableName, QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')'), marks);
}

bool TNSQLUpdate::inWhere(const TNDeltaField& f, int flags, bool changedCounts) const {
  // Blobs and columns without pfInWhere never identify a row.
  if (f.isBlob() || !(flags & pfInWhere))
    return false;
  switch (UpdateMode()) {
  case TNUpdateMode::WhereKeyOnly:
    return flags & pfInKey;
  case TNUpdateMode::WhereChanged:
    // For UPDATE only changed or key columns qualify. DELETE passes false, so every pfInWhere
    // column qualifies, as in WhereAll.
    return !changedCounts || f.newValue.has_value() || (flags & pfInKey);
  default:
    return true;
  }
}

void TNSQLUpdate::buildDelete(const TNDelta& delta) {
  QStringList where;
  for (const QString& n : m_fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const TNDeltaField& f = delta.FieldByName(n);
    if (!inWhere(f, flagsOf(n), false))
      continue;
    where << n + QStringLiteral(" =?");
    // The value is the old value, because the row is matched as it was read.
    m_params.append({QStringLiteral("OLD_") + n, isNullValue(f.OldValue()) ? nullOf(f.type) : f.OldValue()});
  }
  if (where.isEmpty())
    throw EDatabaseError(QStringLiteral("Todos os campos estão vazios"));
  m_sql = QStringLiteral("DELETE FROM %1 WHERE %2")
              .arg(TableName, QLatin1Char('(') + where.join(QStringLiteral(" and ")) + QLatin1Char(')'));
}

void TNSQLUpdate::buildModify(const TNDelta& delta) {
  QStringList set, where;
  // Kept apart so that every WHERE value follows every SET value, as the placeholders do.
  QList<TNSqlParam> whereParams;
  for (const QString& n : m_fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const TNDeltaField& f = delta.FieldByName(n);
    const int flags = flagsOf(n);
    if ((flags & pfInUpdate) && hasValue(f.newValue)) {
      set << n + QStringLiteral("=?");
      m_params.append({n, isNullValue(*f.newValue) ? nullOf(f.type) : *f.newValue});
    }
    if (inWhere(f, flags, true)) {
      where << n + QStringLiteral("=?");
      whereParams.append(
          {QStringLiteral("OLD_") + n, isNullValue(f.OldValue()) ? nullOf(f.type) : f.OldValue()});
    }
  }
  // Nothing to set gives empty SQL and parameters, which Apply does not execute.
  if (set.isEmpty()) {
    m_params.clear();
    return;
  }
  if (where.isEmpty())
    throw EDatabaseError(QStringLiteral("Falta campos para WHERE"));
  m_params += whereParams;
  m_sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
              .arg(TableName, set.join(QStringLiteral(", ")),
                   QLatin1Char('(') + where.join(QStringLiteral(" and ")) + QLatin1Char(')'));
}

// A NULL old value can never match "=?": such a column is matched with "is NULL" and its
// parameter dropped.
void TNSQLUpdate::TrocarNulosWhere() {
  // The "=?" marks before WHERE belong to SET, so index starts at the first WHERE value. Example:
  // "SET a=? WHERE (id=? and b=?)" with [a, 5, NULL] becomes "(id =?  and b is NULL )" with [a,
  // 5].
  const qsizetype w = m_sql.indexOf(QStringLiteral("WHERE"));
  if (w < 0)
    return;
  const QString head = m_sql.left(w);
  QString tail = m_sql.mid(w);
  int index = static_cast<int>(head.count(QStringLiteral("=?")));
  QString out = head;
  qsizetype p;
  while ((p = tail.indexOf(QStringLiteral("=?"))) >= 0) {
    out += tail.left(p);
    tail = tail.mid(p + 2);
    if (index < m_params.size() && isNullValue(m_params[index].value)) {
      out += QStringLiteral(" is NULL ");
      // index is not advanced, because the next value slides into this slot.
      m_params.removeAt(index);
    } else {
      out += QStringLiteral(" =? ");
      ++index;
    }
  }
  m_sql = out + tail;
}

void TNSQLUpdate::execute() {
  QSqlQuery q(SQLConnection());
  QVariantList values;
  for (const auto& p : m_params)
    values << p.value;
  Sql::execOrThrow(q, m_sql, values);
  m_rowsAffected = q.numRowsAffected();
  // Zero rows, for example when the old values no longer match, is an error.
  if (m_rowsAffected == 0)
    throw EDatabaseError(QStringLiteral("Erro de Atualização"));
}

void AplicarNSQLUpdates(UpdateKind kind, const TNDelta& delta, const std::vector<TNSQLUpdate*>& updates,
                        bool useTransaction) {
  if (updates.empty())
    return;
  std::optional<Transaction> t;
  if (useTransaction)
    t.emplace(updates.front()->SQLConnection());
  // Deletions run from the last component to the first; other kinds run in list order.
  if (kind == UpdateKind::Delete) {
    for (auto it = updates.rbegin(); it != updates.rend(); ++it)
      (*it)->Apply(kind, delta);
  } else {
    for (TNSQLUpdate* u : updates)
      u->Apply(kind, delta);
  }
  // Commit is reached only when every Apply returned.
  if (t)
    t->commit();
}

void AplicarNSQLUpdate(UpdateKind kind, const TNDelta& delta, TNSQLUpdate& update, bool useTransaction) {
  AplicarNSQLUpdates(kind, delta, {&update}, useTransaction);
}

} // namespace qv
