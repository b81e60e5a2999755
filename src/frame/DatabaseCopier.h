#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// Copies every row of an older database into one of the current schema: the tables
// and columns both have, parents before children, generators carried over. Columns the
// new schema added and the old one lacks take the value a new row would get.
class DatabaseCopier {
public:
  using Log = std::function<void(const QString&)>;

  DatabaseCopier(QSqlDatabase source, QSqlDatabase target, Log log);

  // Copies in one transaction on the target; throws EDatabaseError on the first failure.
  // Afterwards every copied table holds as many rows as its source.
  void copy();

  static QStringList userTables(const QSqlDatabase& db);
  // Tables ordered so that every table comes after the tables it references.
  static QStringList dependencyOrder(const QSqlDatabase& db);

private:
  struct Column {
    QString name;
    int type = 0;  // RDB$FIELD_TYPE
    int scale = 0; // negative for NUMERIC
    bool notNull = false;
    int charLength = 0;
  };
  static QList<Column> columns(const QSqlDatabase& db, const QString& table);
  void copyTable(const QString& table);
  void copyGenerators();
  QVariant fillFor(const Column& c, const QString& table) const;

  QSqlDatabase m_source;
  QSqlDatabase m_target;
  Log m_log;
};

} // namespace qv
