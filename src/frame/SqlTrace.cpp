/*
 * Keeps an in-memory SQL trace in one static state shared by the whole process. While tracing is
 * on, each exec and each failed prepare done through the Sql helpers adds a line: the time, the
 * statement, the bound values with secret ones shown as ***, and the outcome. The Sql helpers also
 * open connections with the QIBASE driver and turn failures into EDatabaseError. secretParameters
 * decides, for each placeholder in order, whether the column it feeds looks like a password.
 */
#include "frame/SqlTrace.h"

#include "data/EUserException.h"
#include "frame/GravacaoSegura.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <cmath>

namespace qv {

namespace {

struct TraceState {
  bool active = false;
  QStringList lines;
};

// A function-local static, created on first use. Every trace function reads and writes this one
// instance.
TraceState& state() {
  static TraceState s;
  return s;
}

QString describe(const QVariant& v) {
  if (v.isNull())
    return QStringLiteral("NULL");
  return v.toString();
}

bool isIdentChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The column before "= ?" (or "<> ?", ...): the last part of a possibly qualified name.
QString columnBefore(const QString& sql, qsizetype pos) {
  // For "T.USER_SENHA = ?", the scan walks back over spaces, the operator characters and an
  // optional closing quote, then over identifier characters, and gives USER_SENHA. The dot stops
  // it, so only the last part of the name is kept. Without a comparison operator it gives an empty
  // text.
  qsizetype i = pos - 1;
  while (i >= 0 && sql.at(i).isSpace())
    --i;
  if (i < 0 || !QStringLiteral("=<>!").contains(sql.at(i)))
    return {};
  while (i >= 0 && (QStringLiteral("=<>!").contains(sql.at(i)) || sql.at(i).isSpace()))
    --i;
  if (i >= 0 && sql.at(i) == QLatin1Char('"'))
    --i;
  const qsizetype end = i + 1;
  while (i >= 0 && isIdentChar(sql.at(i)))
    --i;
  return sql.mid(i + 1, end - i - 1);
}

// Whether a column holds a secret whose value the trace must not show.
bool isSecretColumn(const QString& column) {
  return column.contains(QLatin1String("SENHA"), Qt::CaseInsensitive) ||
         column.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive);
}

} // namespace

QList<bool> SqlTrace::secretParameters(const QString& sql) {
  // An insert's values match its column list by position.
  static const QRegularExpression insert(
      QStringLiteral("^\\s*insert\\s+into\\s+[^\\s(]+\\s*\\(([^)]*)\\)\\s*values\\s*\\("),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = insert.match(sql);
  const QStringList insertColumns = m.hasMatch() ? m.captured(1).split(QLatin1Char(',')) : QStringList();
  // Text literals hold no parameters: blanked, keeping every position.
  QString plain = sql;
  static const QRegularExpression literal(QStringLiteral("'[^']*'"));
  for (auto it = literal.globalMatch(sql); it.hasNext();) {
    const QRegularExpressionMatch l = it.next();
    // A doubled quote splits a literal into two matches that together still cover it, so no ?
    // inside any literal is counted.
    plain.replace(l.capturedStart(), l.capturedLength(), QString(l.capturedLength(), QLatin1Char(' ')));
  }
  int valueIndex = 0;
  QList<bool> secret;
  for (qsizetype i = 0; i < plain.size(); ++i) {
    const QChar c = plain.at(i);
    QString column;
    if (c == QLatin1Char('?')) {
      column = columnBefore(plain, i);
    } else if (c == QLatin1Char(':') && i + 1 < plain.size() &&
               (plain.at(i + 1).isLetter() || plain.at(i + 1) == QLatin1Char('_'))) {
      qsizetype j = i + 1;
      while (j < plain.size() && isIdentChar(plain.at(j)))
        ++j;
      // A named parameter counts as secret by its own name, as in :NOVA_SENHA. Otherwise the
      // column compared with it decides.
      column = plain.mid(i + 1, j - i - 1);
      if (!isSecretColumn(column))
        column = columnBefore(plain, i);
      i = j - 1;
    } else {
      continue;
    }
    // Inside an insert's values, position wins: for "insert into U (NOME, SENHA) values (?, ?)"
    // the result is {false, true}. Parameters beyond the listed columns get an empty name and are
    // not secret.
    if (m.hasMatch() && i >= m.capturedEnd(0))
      column = insertColumns.value(valueIndex++).trimmed();
    secret << isSecretColumn(column);
  }
  return secret;
}

namespace {

void traceQuery(const QSqlQuery& q, bool ok) {
  if (!state().active)
    return;
  QString line = QDateTime::currentDateTime().toString("hh:mm:ss.zzz ") + q.lastQuery();
  const QVariantList values = q.boundValues();
  if (!values.isEmpty()) {
    const QList<bool> secret = SqlTrace::secretParameters(q.lastQuery());
    QStringList parts;
    for (qsizetype i = 0; i < values.size(); ++i)
      parts << (secret.value(i) && !values[i].isNull() ? QStringLiteral("***") : describe(values[i]));
    line += QStringLiteral("  [") + parts.join(QStringLiteral(", ")) + ']';
  }
  line += ok ? QStringLiteral("  -> ok") : QStringLiteral("  -> ERRO: ") + q.lastError().text();
  // A count of -1 means the driver cannot tell, and then the count is left out.
  if (ok && q.isSelect() == false && q.numRowsAffected() >= 0)
    line += QStringLiteral(" (%1 linhas)").arg(q.numRowsAffected());
  state().lines << line;
}

} // namespace

void SqlTrace::setActive(bool on) {
  state().active = on;
}
bool SqlTrace::active() {
  return state().active;
}
void SqlTrace::log(const QString& line) {
  if (state().active)
    state().lines << line;
}
QStringList SqlTrace::lines() {
  return state().lines;
}
void SqlTrace::clear() {
  state().lines.clear();
}

// Returns true when gravar gives back an empty result.
bool SqlTrace::save(const QString& path) {
  // The trace holds the user's data; an older file's wider mode is not carried over.
  return GravacaoSegura::gravar(path, state().lines.join('\n').toUtf8() + '\n',
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner)
      .isEmpty();
}

namespace Sql {

QSqlDatabase abrir(const QString& connectionName, const QString& reference, const QString& user,
                   const QString& password) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
  db.setDatabaseName(reference);
  db.setUserName(user);
  db.setPassword(password);
  // Asks the engine for UTF-8 text in both directions on this connection.
  db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
  if (!db.open())
    throw EDatabaseError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\".").arg(reference),
                         db.lastError().text());
  return db;
}

bool exec(QSqlQuery& q) {
  const bool ok = q.exec();
  traceQuery(q, ok);
  return ok;
}

bool exec(QSqlQuery& q, const QString& text, const QVariantList& values) {
  // A statement that fails to prepare is traced as an error and is never executed.
  if (!q.prepare(text)) {
    traceQuery(q, false);
    return false;
  }
  for (const QVariant& v : values)
    q.addBindValue(v);
  return exec(q);
}

bool execDirect(QSqlQuery& q, const QString& text) {
  const bool ok = q.exec(text);
  traceQuery(q, ok);
  return ok;
}

namespace {
[[noreturn]] void lancar(const QSqlQuery& q) {
  // The message prefers the engine's own text, and the detail keeps the driver's full text.
  throw EDatabaseError(q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                              : q.lastError().databaseText(),
                       q.lastError().text());
}
} // namespace

void execOrThrow(QSqlQuery& q, const QString& text, const QVariantList& values) {
  if (!exec(q, text, values))
    lancar(q);
}

void prepareOrThrow(QSqlQuery& q, const QString& text) {
  if (!q.prepare(text)) {
    traceQuery(q, false);
    lancar(q);
  }
}

void execOrThrow(QSqlQuery& q) {
  if (!exec(q))
    lancar(q);
}

// roundTo(3.14159, 2) gives 314.159, which rounds to 314, which gives 3.14. std::round takes
// halves away from zero.
double roundTo(double v, int scale) {
  const double f = std::pow(10.0, scale);
  return std::round(v * f) / f;
}

QVariant numeric(const QVariant& v, int scale) {
  if (v.isNull() || !v.isValid())
    return v;
  return roundTo(v.toDouble(), scale);
}

namespace {
QString quoteWith(const QString& text, QChar mark) {
  QString q = text;
  q.replace(mark, QString(2, mark));
  return mark + q + mark;
}
} // namespace

bool isServerReference(const QString& reference) {
  const qsizetype colon = reference.indexOf(':');
  // "host:/data/x.fdb" is a server reference. "C:\x.fdb" has its colon at index 1, and
  // "/data/x.fdb" starts with '/', so neither is. A reference with no colon gives -1 and is local.
  return colon > 1 && !reference.startsWith('/');
}

QString quoteLiteral(const QString& text) {
  return quoteWith(text, '\'');
}
QString quoteIdentifier(const QString& name) {
  return quoteWith(name, '"');
}

QVariant charText(const QVariant& v) {
  if (v.isNull() || !v.isValid())
    return v;
  QString t = v.toString();
  qsizetype n = t.size();
  // Only trailing spaces are removed, as CHAR columns pad on the right, so "T  " becomes "T" and
  // leading spaces stay.
  while (n > 0 && t.at(n - 1) == ' ')
    --n;
  t.truncate(n);
  return t;
}

bool isTrue(const QVariant& v) {
  // Only an exact "T" after trimming counts as true; "t", "S" and NULL are false.
  return charText(v).toString() == QLatin1String("T");
}

} // namespace Sql
} // namespace qv
