#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

namespace qv {

// What `quorvane-cli info` prints: the schema version and the rows of every table.
struct DatabaseSummary {
  QString reference;
  QString schemaVersion;
  QList<QPair<QString, int>> tables;

  static DatabaseSummary read(const QSqlDatabase& db, const QString& reference, const QString& schemaVersion);
  QString text() const;
  QString json() const;
};

} // namespace qv
