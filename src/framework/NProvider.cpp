/*
 * Keeps named statement values looked up without regard to case, and rewrites ":name" placeholders
 * into positional ones. It also carries the per-row write path of a provider. applyRecord offers
 * each row to BeforeUpdateRecord, which may claim it. When the row is not claimed, resolve writes
 * it with a TNSQLUpdate limited to the real columns of the update table, inside a transaction.
 * AfterUpdateRecord follows either way.
 */
#include "framework/NProvider.h"

#include "data/EUserException.h"
#include "framework/NDelta.h"
#include "framework/NSQLUpdate.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace qv {

int TNParams::indexOf(const QString& name) const {
  // Linear scan where the first match wins, so "Id" and "ID" share one entry.
  for (qsizetype i = 0; i < m_items.size(); ++i)
    if (m_items[i].first.compare(name, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  return -1;
}

void TNParams::setValue(const QString& name, const QVariant& value) {
  const int i = indexOf(name);
  if (i >= 0)
    m_items[i].second = value;
  else
    m_items.append({name, value});
}

QVariant TNParams::value(const QString& name) const {
  const int i = indexOf(name);
  // An unknown name yields an invalid QVariant.
  return i >= 0 ? m_items[i].second : QVariant();
}

QStringList TNParams::names() const {
  QStringList r;
  for (const auto& p : m_items)
    r << p.first;
  return r;
}

QString PositionalSql(const QString& sql, QStringList& names) {
  QString out;
  QChar quote;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    // Inside a literal, characters are copied verbatim until the same quote closes it, so the ":x"
    // in 'a:x' stays.
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      out += c;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      out += c;
    } else if (c == QLatin1Char(':') && i + 1 < sql.size() &&
               (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
      qsizetype j = i + 1;
      while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
        ++j;
      names << sql.mid(i + 1, j - i - 1);
      out += QLatin1Char('?');
      // Example: "id = :id and n = :n" gives "id = ? and n = ?" with names {"id","n"}; a repeated
      // name is listed again. Setting i to j-1 lets the loop's increment resume after the name.
      i = j - 1;
    } else {
      out += c;
    }
  }
  return out;
}

QString TNProvider::updateTable() const {
  if (!UpdateTableName.isEmpty())
    return UpdateTableName;
  static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
  // Only the first "from" is used. Example: "select * from clientes c join ..." gives "clientes";
  // with no match the result is empty and resolve throws.
  const auto m = from.match(CommandText);
  return m.hasMatch() ? m.captured(1) : QString();
}

void TNProvider::applyRecord(TNDataSet& source, const TNDelta& delta, UpdateKind kind) {
  bool applied = false;
  // A handler that sets applied to true writes the row itself, and resolve is skipped.
  if (BeforeUpdateRecord)
    BeforeUpdateRecord(source, delta, kind, applied);
  if (!applied)
    resolve(delta, kind);
  // Runs after either writer, but not when one of them threw.
  if (AfterUpdateRecord)
    AfterUpdateRecord(source, delta, kind);
}

// Writes the row to the update table, naming only the columns that table has, so joined
// and computed columns of the statement are never sent.
void TNProvider::resolve(const TNDelta& delta, UpdateKind kind) {
  const QString table = updateTable();
  if (table.isEmpty())
    throw EDatabaseError(QStringLiteral("Tabela de atualização indefinida."));
  // The driver's column list of the table filters the delta fields, so only names present in both
  // are written.
  const QSqlRecord columns = Connection.record(table);
  QStringList names;
  for (int i = 0; i < delta.FieldCount(); ++i)
    if (columns.contains(delta.Fields(i).name))
      names << delta.Fields(i).name;
  TNSQLUpdate upd;
  upd.SetDataSetProvider(this);
  upd.TableName = table;
  // ';' is the separator the statement builders split on.
  upd.setFieldNames(names.join(QLatin1Char(';')));
  AplicarNSQLUpdate(kind, delta, upd, true);
}

} // namespace qv
