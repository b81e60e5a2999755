/*
 * Counts the rows of every user table of a database, keeping them with the reference and schema
 * version passed in, and renders the result as aligned text or as indented JSON.
 */
#include "frame/DatabaseSummary.h"

#include "frame/DatabaseCopier.h"
#include "frame/SqlTrace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace qv {

DatabaseSummary DatabaseSummary::read(const QSqlDatabase& db, const QString& reference,
                                      const QString& schemaVersion) {
  DatabaseSummary s{reference, schemaVersion, {}};
  for (const QString& table : DatabaseCopier::userTables(db)) {
    QSqlQuery q(db);
    Sql::execOrThrow(q, QStringLiteral("select count(*) from %1").arg(Sql::quoteIdentifier(table)));
    // A count that yields no row is recorded as 0.
    s.tables.append({table, q.next() ? q.value(0).toInt() : 0});
  }
  return s;
}

QString DatabaseSummary::text() const {
  QString out =
      QStringLiteral("Banco de dados: %1\nVersão do esquema: %2\nTabelas:\n").arg(reference, schemaVersion);
  for (const auto& [table, rows] : tables)
    out += QStringLiteral("  %1 %2\n").arg(table.leftJustified(18)).arg(rows, 8);
  return out;
}

QString DatabaseSummary::json() const {
  QJsonObject counts;
  for (const auto& [table, rows] : tables)
    counts.insert(table, rows);
  const QJsonObject o{{"database", reference}, {"schemaVersion", schemaVersion}, {"tables", counts}};
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

} // namespace qv
