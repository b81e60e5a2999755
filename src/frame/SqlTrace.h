#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace qv {

// The SQL trace of a "-debug" run: every statement that passes through Sql::exec, with
// its parameters and outcome, saved as dbLog.txt at the end. Passwords never pass here:
// the value bound to a password column (…SENHA, …PASSWORD) is written as "***".
class SqlTrace {
public:
  // For each parameter of a statement, in order, whether it is bound to a password column:
  // "Col = ?" in set and where lists, an insert's value by its column's position, ":Col".
  static QList<bool> secretParameters(const QString& sql);
  static void setActive(bool on);
  static bool active();
  static void log(const QString& line);
  static QStringList lines();
  static void clear();
  // Writes the trace to path, replacing an older file.
  static bool save(const QString& path);
};

// Runs statements so that the trace sees them; every value travels as a bound parameter.
namespace Sql {
// A new connection under connectionName to a Firebird file or "host:path", in UTF8;
// throws EDatabaseError with the engine's text when it cannot be opened.
QSqlDatabase abrir(const QString& connectionName, const QString& reference, const QString& user,
                   const QString& password);
// Executes a prepared query; returns false on error (the error stays in q.lastError()).
bool exec(QSqlQuery& q);
// Prepares and executes text with positional values.
bool exec(QSqlQuery& q, const QString& text, const QVariantList& values = {});
// Executes text as it stands, without parameters: PSQL bodies keep their ":variables".
bool execDirect(QSqlQuery& q, const QString& text);
// Prepares, binds, executes; throws EDatabaseError with the engine's text on failure.
void execOrThrow(QSqlQuery& q, const QString& text, const QVariantList& values = {});
// The same in two steps, for a statement prepared once and executed with several bindings.
void prepareOrThrow(QSqlQuery& q, const QString& text);
void execOrThrow(QSqlQuery& q);
// A NUMERIC column arrives as a double (512.1234 reads 512.1234000000001): round it to the
// column's scale so the program works with the exact stored value. NULL stays NULL.
QVariant numeric(const QVariant& v, int scale);
double roundTo(double v, int scale);
// "host:path" names a server; a bare path (or a one-letter drive) is a local file.
bool isServerReference(const QString& reference);
// Quoting for the few texts that cannot be bound (DDL, names read from the catalogue).
QString quoteLiteral(const QString& text);
QString quoteIdentifier(const QString& name);
// CHAR(n) columns arrive blank-padded to four bytes a character on a UTF8 connection
// ("T" reads "T   "): the text without its trailing blanks. NULL stays NULL.
QVariant charText(const QVariant& v);
// A boolean column: only 'T' switches a rule on; NULL and anything else read as false.
bool isTrue(const QVariant& v);
} // namespace Sql

} // namespace qv
