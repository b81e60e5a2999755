/*
 * Copies the rows of one database into another of a newer schema, reading tables, columns, keys
 * and generators from the engine's catalogue. copy orders the target's tables by their foreign
 * keys and, inside one Transaction on the target, runs copyTable for each table the source also
 * has. copyTable matches columns by name and sends each source row through one prepared insert.
 * After the commit, generator values are carried over and the row counts of the two databases are
 * compared.
 */
#include "frame/DatabaseCopier.h"

#include "data/EUserException.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

// Identifiers read from the engine's own catalogue, quoted so no name can change the
// statement around it.
QString ident(const QString& name) {
  return Sql::quoteIdentifier(name);
}

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  Sql::execOrThrow(q, sql, values);
  return q;
}

int count(const QSqlDatabase& db, const QString& table) {
  QSqlQuery q = run(db, QStringLiteral("select count(*) from %1").arg(ident(table)));
  // -1 when the count yields no row.
  return q.next() ? q.value(0).toInt() : -1;
}

// Column types of the catalogue that hold text or blobs.
constexpr int kText = 14, kVarying = 37, kBlob = 261;

} // namespace

DatabaseCopier::DatabaseCopier(QSqlDatabase source, QSqlDatabase target, Log log)
    : m_source(std::move(source)), m_target(std::move(target)), m_log(std::move(log)) {}

// Only stored user tables are listed: relations with the system flag set and views (which carry
// view BLR) are left out, and names are trimmed of the catalogue's padding.
QStringList DatabaseCopier::userTables(const QSqlDatabase& db) {
  QSqlQuery q = run(db, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                       "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null "
                                       "order by RDB$RELATION_NAME"));
  QStringList out;
  while (q.next())
    out << q.value(0).toString();
  return out;
}

QStringList DatabaseCopier::dependencyOrder(const QSqlDatabase& db) {
  // Every user table gets an entry, even one with no references, so each takes a place in the
  // order.
  QMap<QString, QSet<QString>> parents;
  for (const QString& t : userTables(db))
    parents[t];
  QSqlQuery q = run(
      db, QStringLiteral("select trim(c.RDB$RELATION_NAME), trim(p.RDB$RELATION_NAME) "
                         "from RDB$REF_CONSTRAINTS r "
                         "join RDB$RELATION_CONSTRAINTS c on c.RDB$CONSTRAINT_NAME = r.RDB$CONSTRAINT_NAME "
                         "join RDB$RELATION_CONSTRAINTS p on p.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ"));
  // A table that refers to itself is not its own parent, or it could never become ready.
  while (q.next())
    if (q.value(0).toString() != q.value(1).toString())
      parents[q.value(0).toString()].insert(q.value(1).toString());
  QStringList order;
  QSet<QString> placed;
  // Each pass places, in name order, every table whose parents are all placed or are not in the
  // map. For example, if A references B, the first pass skips A and places B, and the second
  // places A, giving B, A.
  while (order.size() < parents.size()) {
    bool progress = false;
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
      if (placed.contains(it.key()))
        continue;
      bool ready = true;
      for (const QString& p : it.value())
        ready = ready && (placed.contains(p) || !parents.contains(p));
      if (ready) {
        order << it.key();
        placed.insert(it.key());
        progress = true;
      }
    }
    if (!progress) // a cycle: the rest in name order
      for (auto it = parents.cbegin(); it != parents.cend(); ++it)
        if (!placed.contains(it.key())) {
          order << it.key();
          placed.insert(it.key());
        }
  }
  return order;
}

QList<DatabaseCopier::Column> DatabaseCopier::columns(const QSqlDatabase& db, const QString& table) {
  // Computed columns, which have BLR, are dropped because they take no insert. NOT NULL comes from
  // the column's own flag, else from its domain's.
  QSqlQuery q =
      run(db,
          QStringLiteral(
              "select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SCALE, 0), "
              "coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0), coalesce(f.RDB$CHARACTER_LENGTH, 0), "
              "f.RDB$COMPUTED_BLR is null "
              "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
              "where rf.RDB$RELATION_NAME = ? order by rf.RDB$FIELD_POSITION"),
          {table});
  QList<Column> out;
  while (q.next())
    if (q.value(5).toBool())
      out.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt() != 0,
                     q.value(4).toInt()});
  return out;
}

QVariant DatabaseCopier::fillFor(const Column& c, const QString& table) const {
  // A NOT NULL column the old shape lacked: flags are off, numbers zero.
  if ((c.type == kText || c.type == kVarying) && c.charLength == 1)
    return QStringLiteral("F");
  if (c.type != kText && c.type != kVarying && c.type != kBlob)
    return 0;
  // Text longer than one character and blobs have no fill, so the copy stops here.
  throw EDatabaseError(QStringLiteral("A coluna obrigatória %1.%2 não existe no banco de dados de origem.")
                           .arg(table, c.name));
}

void DatabaseCopier::copyTable(const QString& table) {
  // The target's columns drive the statement. Columns the source shares are copied, target-only
  // NOT NULL columns get a fill, and target-only nullable columns are left out of the insert.
  // Example: target ID, NOME, ATIVO (NOT NULL, one character) against source ID, NOME gives insert
  // into T (ID,NOME,ATIVO) values (?,?,?), with "F" bound at position 2.
  QSet<QString> sourceNames;
  for (const Column& c : columns(m_source, table))
    sourceNames.insert(c.name);
  QStringList copied, fillNames, marks;
  QList<Column> copiedCols;
  QVariantList fills;
  for (const Column& c : columns(m_target, table)) {
    if (sourceNames.contains(c.name)) {
      copied << ident(c.name);
      copiedCols << c;
    } else if (c.notNull) {
      fillNames << ident(c.name);
      fills << fillFor(c, table);
    }
  }
  if (copied.isEmpty())
    return;
  for (qsizetype i = 0; i < copied.size() + fillNames.size(); ++i)
    marks << QStringLiteral("?");
  // The select lists the columns in copiedCols order, so value i of a source row binds to
  // placeholder i.
  QSqlQuery in = run(m_source, QStringLiteral("select %1 from %2").arg(copied.join(','), ident(table)));
  QSqlQuery out(m_target);
  if (!out.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(ident(table), (copied + fillNames).join(','), marks.join(','))))
    throw EDatabaseError(QStringLiteral("Não foi possível preparar a cópia da tabela %1.").arg(table),
                         out.lastError().text());
  int rows = 0;
  while (in.next()) {
    for (qsizetype i = 0; i < copiedCols.size(); ++i) {
      QVariant v = in.value(static_cast<int>(i));
      // Scaled numbers go through Sql::numeric with their count of decimals: a scale of -2 gives
      // 2.
      if (copiedCols[i].scale < 0)
        v = Sql::numeric(v, -copiedCols[i].scale);
      out.bindValue(static_cast<int>(i), v);
    }
    for (qsizetype i = 0; i < fills.size(); ++i)
      out.bindValue(static_cast<int>(copiedCols.size() + i), fills[i]);
    if (!Sql::exec(out))
      throw EDatabaseError(QStringLiteral("Erro ao copiar a tabela %1.").arg(table), out.lastError().text());
    ++rows;
  }
  m_log(QStringLiteral("%1: %2 registros copiados").arg(table).arg(rows));
}

void DatabaseCopier::copyGenerators() {
  // Only the target's generators are set; one the source lacks keeps its target value.
  QSqlQuery q = run(m_target, QStringLiteral("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS "
                                             "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
  QStringList names;
  while (q.next())
    names << q.value(0).toString();
  for (const QString& g : names) {
    QSqlQuery exists = run(
        m_source, QStringLiteral("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = ?"), {g});
    if (!exists.next() || exists.value(0).toInt() == 0)
      continue;
    // gen_id with step 0 reads the current value without advancing it.
    QSqlQuery v = run(m_source, QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(ident(g)));
    if (!v.next())
      continue;
    const qlonglong value = v.value(0).toLongLong();
    QSqlQuery set(m_target);
    if (!Sql::execDirect(set, QStringLiteral("set generator %1 to %2").arg(ident(g)).arg(value)))
      throw EDatabaseError(QStringLiteral("Erro ao copiar o gerador %1.").arg(g), set.lastError().text());
    m_log(QStringLiteral("%1 = %2").arg(g).arg(value));
  }
}

void DatabaseCopier::copy() {
  const QStringList sourceTables = userTables(m_source);
  // The order comes from the target, where the inserts go and its keys are checked.
  const QStringList order = dependencyOrder(m_target);
  {
    Transaction t(m_target);
    for (const QString& table : order)
      if (sourceTables.contains(table))
        copyTable(table);
    t.commit();
  }
  // Generators are set after the rows are committed, outside that transaction.
  copyGenerators();
  for (const QString& table : order)
    if (sourceTables.contains(table) && count(m_source, table) != count(m_target, table))
      throw EDatabaseError(QStringLiteral("A tabela %1 não foi copiada por inteiro.").arg(table));
}

} // namespace qv
