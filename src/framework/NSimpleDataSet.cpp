/*
 * Dataset that owns its provider and fills its rows by running the provider's statement. doOpen
 * turns named parameters into positional ones. It reuses the prepared query only within the same
 * transaction, SQL and connection. It executes the query and maps fields to result columns on
 * first open or when the statement changes, and marks key fields from the table's primary index on
 * first open. It then reads each row, converting driver values by field type into cur and copying
 * them into orig. The store's provider pointer links clones to this provider until destruction.
 */
#include "framework/NSimpleDataSet.h"

#include "frame/SqlTrace.h"
#include "frame/Transaction.h"

#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

// Example: a column reported as 40 bytes becomes a String field of size 10.
constexpr int kUtf8BytesPerChar = 4;

TNFieldType typeOf(const QSqlField& f) {
  switch (f.metaType().id()) {
  case QMetaType::Int:
    return f.length() == 2 ? TNFieldType::SmallInt : TNFieldType::Integer;
  case QMetaType::LongLong:
    return TNFieldType::LargeInt;
  case QMetaType::Double:
    // The precision reported by the driver becomes the BCD field's scale.
    return f.precision() > 0 ? TNFieldType::BCD : TNFieldType::Float;
  case QMetaType::QDate:
    return TNFieldType::Date;
  case QMetaType::QTime:
    return TNFieldType::Time;
  case QMetaType::QDateTime:
    return TNFieldType::DateTime;
  case QMetaType::QByteArray:
    return TNFieldType::Memo; // the schema's blobs are all text
  case QMetaType::Bool:
    return TNFieldType::Boolean;
  default:
    return TNFieldType::String;
  }
}

QVariant readValue(const QVariant& v, const TNFieldDef& d) {
  // A NULL becomes a NULL of the field's own variant type.
  if (v.isNull())
    return nullOf(d.type);
  switch (d.type) {
  case TNFieldType::BCD:
    return Sql::numeric(v, d.scale);
  case TNFieldType::Memo:
    // Byte arrays are decoded as UTF-8 text.
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
  case TNFieldType::SmallInt:
  case TNFieldType::Integer:
    return v.toInt();
  case TNFieldType::String: {
    // CHAR columns come padded to their byte length; the blanks are not data.
    QString s = v.toString();
    qsizetype n = s.size();
    // Example: "ab  " gives "ab"; leading blanks stay, and all blanks give an empty string, not
    // NULL.
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
      --n;
    s.truncate(n);
    return s;
  }
  default:
    return v;
  }
}

} // namespace

TNSimpleDataSet::TNSimpleDataSet(QSqlDatabase db, QObject* parent)
    : TNDataSet(parent), m_provider(std::make_unique<TNProvider>(*this)) {
  m_provider->Connection = std::move(db);
  store()->provider = m_provider.get();
}

TNSimpleDataSet::~TNSimpleDataSet() {
  // Clones may outlive this dataset; they must not reach its provider any more.
  if (store()->provider == m_provider.get())
    store()->provider = nullptr;
}

void TNSimpleDataSet::defineFields(const QSqlRecord& rec, QVector<int>& columnOf) {
  auto s = store();
  for (int c = 0; c < rec.count(); ++c) {
    const QSqlField f = rec.field(c);
    // Fields already defined are kept as they are; only new columns are added.
    if (fieldIndex(f.name()) < 0) {
      const TNFieldType t = typeOf(f);
      // The program's connections are UTF8: the driver reports text lengths in bytes.
      AddField(f.name(), t, t == TNFieldType::String ? static_cast<int>(f.length()) / kUtf8BytesPerChar : 0,
               TNFieldKind::Data, t == TNFieldType::BCD ? f.precision() : 0);
    }
  }
  // Maps field index to result column; non-Data fields keep -1.
  columnOf.fill(-1, static_cast<int>(s->defs.size()));
  for (size_t i = 0; i < s->defs.size(); ++i) {
    if (s->defs[i].kind != TNFieldKind::Data)
      continue;
    columnOf[static_cast<int>(i)] = rec.indexOf(s->defs[i].name);
    if (columnOf[static_cast<int>(i)] < 0)
      throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(s->defs[i].name));
  }
}

// The key of the update table identifies rows when updates are located by key.
void TNSimpleDataSet::markKeyFields() {
  const QString table = m_provider->updateTable();
  if (table.isEmpty() || !Connection().isOpen())
    return;
  const QSqlIndex pk = Connection().primaryIndex(table);
  for (int i = 0; i < pk.count(); ++i)
    if (TNField* f = FindField(pk.fieldName(i)))
      f->setProviderFlags(f->ProviderFlags() | pfInKey);
}

void TNSimpleDataSet::doOpen() {
  // Only Data fields count, so a dataset with only calculated fields is still on its first open.
  const bool firstOpen =
      store()->defs.empty() || std::none_of(store()->defs.begin(), store()->defs.end(),
                                            [](const TNFieldDef& d) { return d.kind == TNFieldKind::Data; });
  QStringList names;
  const QString sql = PositionalSql(m_provider->CommandText, names);
  QVariantList values;
  for (const QString& n : names)
    values << m_provider->Params.value(n);
  const QSqlDatabase db = Connection();
  const quint64 transacao = Transaction::serial(db);
  Preparada& p = m_preparada;
  // Serial 0 means no transaction, and then the query is always prepared again.
  if (!p.query || transacao == 0 || p.transacao != transacao || p.sql != sql ||
      p.conexao != db.connectionName()) {
    p = {};
    auto nova = std::make_unique<QSqlQuery>(db);
    nova->setForwardOnly(true);
    Sql::prepareOrThrow(*nova, sql);
    p = {std::move(nova), sql, db.connectionName(), transacao};
  }
  QSqlQuery& q = *p.query;
  // Values are bound in the order the names appear in the statement.
  for (int i = 0; i < values.size(); ++i)
    q.bindValue(i, values[i]);
  Sql::execOrThrow(q);
  auto s = store();
  if (firstOpen || sql != m_columnsSql || m_columnOf.size() != static_cast<qsizetype>(s->defs.size())) {
    // Cleared first so that a throwing defineFields forces a new mapping on the next open.
    m_columnsSql.clear();
    defineFields(q.record(), m_columnOf);
    m_columnsSql = sql;
  }
  const QVector<int> columnOf = m_columnOf;
  syncFieldsToDefs();
  if (firstOpen)
    markKeyFields();
  while (q.next()) {
    auto row = std::make_shared<TNRow>();
    row->cur.reserve(static_cast<int>(s->defs.size()));
    for (size_t i = 0; i < s->defs.size(); ++i) {
      const int c = columnOf[static_cast<int>(i)];
      // Calculated fields have no column and get a typed NULL.
      row->cur.append(c < 0 ? nullOf(s->defs[i].type) : readValue(q.value(c), s->defs[i]));
    }
    // orig starts equal to cur; it holds the values as read.
    row->orig = row->cur;
    s->rows.push_back(std::move(row));
  }
  if (transacao == 0)
    p = {}; // its own transaction ended with the statement
}

} // namespace qv
