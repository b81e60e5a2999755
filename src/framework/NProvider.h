#pragma once

#include "data/UpdateKind.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

namespace qv {

class TNDataSet;
class TNDelta;

enum class TNUpdateMode { WhereAll, WhereChanged, WhereKeyOnly };

// Named values of a statement, looked up without regard to case.
class TNParams {
public:
  void setValue(const QString& name, const QVariant& value);
  QVariant value(const QString& name) const;
  bool contains(const QString& name) const { return indexOf(name) >= 0; }
  QStringList names() const;
  int count() const { return static_cast<int>(m_items.size()); }
  void clear() { m_items.clear(); }

private:
  int indexOf(const QString& name) const;
  QList<QPair<QString, QVariant>> m_items;
};

// Feeds a dataset from one statement and writes its pending changes back, one row at a
// time, through the update events or, when no handler applies the row, by itself.
class TNProvider {
public:
  using BeforeUpdateFn =
      std::function<void(TNDataSet& source, const TNDelta& delta, UpdateKind kind, bool& applied)>;
  using AfterUpdateFn = std::function<void(TNDataSet& source, const TNDelta& delta, UpdateKind kind)>;

  explicit TNProvider(TNDataSet& dataSet) : m_dataSet(dataSet) {}

  TNDataSet& DataSet() const { return m_dataSet; }
  QSqlDatabase Connection;
  QString CommandText;
  TNParams Params;
  TNUpdateMode UpdateMode = TNUpdateMode::WhereAll;
  // Table written by the provider itself; the first table of the statement when empty.
  QString UpdateTableName;
  BeforeUpdateFn BeforeUpdateRecord;
  AfterUpdateFn AfterUpdateRecord;

  void applyRecord(TNDataSet& source, const TNDelta& delta, UpdateKind kind);
  QString updateTable() const;

private:
  void resolve(const TNDelta& delta, UpdateKind kind);

  TNDataSet& m_dataSet;
};

// Turns ":name" parameters (outside quotes) into "?" and returns the names in order.
QString PositionalSql(const QString& sql, QStringList& names);

} // namespace qv
