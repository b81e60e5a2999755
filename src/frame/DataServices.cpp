/*
 * Gives the program's data operations over one connection: single-value reads, updates each
 * committed in a Transaction, and stored procedure calls. A procedure call reads the procedure's
 * declared inputs from the system tables and caches them per connection and procedure. It binds
 * the caller's values to those inputs by name, and reuses a prepared statement while the
 * connection and transaction stay the same. Names written into SQL text must be on a fixed list or
 * match an identifier pattern.
 */
#include "frame/DataServices.h"

#include "data/EUserException.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

// Get_Id writes the generator name into the SQL text, so only these names, compared in upper case,
// are accepted.
const QStringList& knownGenerators() {
  static const QStringList l{"GEN_CLI",     "GEN_CLICONT", "GEN_EMP",  "GEN_FORM", "GEN_FORN",
                             "GEN_GRPNUTR", "GEN_GRPPROD", "GEN_PROD", "GEN_NUTR", "GEN_USR"};
  return l;
}

// Names pasted into statements must be plain identifiers of the program's own.
void requireIdentifier(const QString& name) {
  // A letter followed by at most 62 letters, digits, "_" or "$", so 1 to 63 characters: "GEN_CLI"
  // passes, "GEN CLI" and "1X" do not.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
  if (!re.match(name).hasMatch())
    throw EDatabaseError(QStringLiteral("Nome de objeto do banco de dados inválido: \"%1\".").arg(name));
}

// A QVariant that has a type but no value: isNull is true, and binding it sends an SQL NULL of
// that type.
QVariant nullInt() {
  return QVariant(QMetaType::fromType<int>());
}
QVariant nullText() {
  return QVariant(QMetaType::fromType<QString>());
}

} // namespace

// The function is called on every use, so a connection reopened behind it is picked up; the second
// form always hands back the handle it captured.
DataServices::DataServices(std::function<QSqlDatabase()> connection) : m_connection(std::move(connection)) {}
DataServices::DataServices(QSqlDatabase db) : m_connection([db] { return db; }) {}

// "gen_cli" passes both checks and is written as is; Firebird folds unquoted names to upper case.
// GEN_ID(g,1) increments the generator and returns the new value.
int DataServices::Get_Id(const QString& generator) {
  if (!knownGenerators().contains(generator.toUpper()))
    throw EDatabaseError(QStringLiteral("Gerador desconhecido: \"%1\".").arg(generator));
  requireIdentifier(generator);
  return single(QStringLiteral("select cast(GEN_ID(%1,1) as Integer) Id from RDB$DATABASE").arg(generator),
                {})
      .toInt();
}

// An existing key is kept; only an empty or null one takes a new value from the generator.
void DataServices::Gen_Id(QVariant& keyField, const QString& generator) {
  if (keyField.isNull() || !keyField.isValid())
    keyField = Get_Id(generator);
}

// First column of the first row; an invalid QVariant when there is no row, which the int overloads
// below read as 0.
QVariant DataServices::single(const QString& sql, const QVariantList& values) {
  QSqlQuery q(m_connection());
  Sql::execOrThrow(q, sql, values);
  if (!q.next())
    return {};
  return q.value(0);
}

// No match gives a typed null integer rather than 0. With several forms of that name, the first
// row returned is used, in no set order.
QVariant DataServices::Get_Form_Id(const QString& formNome) {
  const QVariant v =
      single(QStringLiteral("select Form_Id from Form where Form_Nome = :Form_Nome"), {formNome});
  return v.isValid() ? v : nullInt();
}

int DataServices::Get_Form_Id(const QString& formNome, int cliId) {
  return single(
             QStringLiteral("select Form_Id from Form where (Form_Nome = :Form_Nome) and (Cli_Id = :Cli_Id)"),
             {formNome, cliId})
      .toInt();
}

int DataServices::Get_Cli_Id(const QString& cliNome) {
  return single(QStringLiteral("select Cli_Id from Cli where (Cli_Nome = :Cli_Nome)"), {cliNome}).toInt();
}

int DataServices::Count_Cli_Form(int cliId) {
  return single(QStringLiteral("select count(*) qt from Form where Cli_Id = :Cli_ID"), {cliId}).toInt();
}

int DataServices::Count_Cli_RelCliProd(int cliId) {
  return single(QStringLiteral("select count(*) qt from RelCliProd where Cli_Id = :Cli_ID"), {cliId}).toInt();
}

// The update is committed only when it ran without throwing.
void DataServices::Clear_RelFormProd_UsoMax(int formId) {
  QSqlQuery q(m_connection());
  Transaction t(m_connection());
  Sql::execOrThrow(
      q, QStringLiteral("update RelFormProd set RelFormProd_Max = NULL where Form_Id = :Form_Id"), {formId});
  t.commit();
}

// Marks as not current every form of the client currently marked 'T' that uses the product.
void DataServices::Desatualizar_Form_CliProd(int prodId, int cliId) {
  QSqlQuery q(m_connection());
  Transaction t(m_connection());
  Sql::execOrThrow(q,
                   QStringLiteral("update Form F set F.Form_CliProdAtual = 'F' "
                                  "where F.Cli_Id = :Cli_Id and F.Form_CliProdAtual = 'T' and exists "
                                  "(select 1 from RelFormProd R where R.Form_Id = F.Form_Id and R.Prod_Id = :Prod_Id)"),
                   {cliId, prodId});
  t.commit();
}

void DataServices::Desmarcar_Form_CliProdTodos(int cliId) {
  QSqlQuery q(m_connection());
  Transaction t(m_connection());
  Sql::execOrThrow(
      q,
      QStringLiteral("update Form set Form_CliProdTodos = 'F' where Cli_Id = :Cli_Id and Form_CliProdTodos = 'T'"),
      {cliId});
  t.commit();
}

void DataServices::Del_Cli(int cliId) {
  executeProcedure(QStringLiteral("DEL_CLI"), {{"Cli_Id", cliId}});
}

// Each declared input takes the caller's value whose key matches case-insensitively, so
// "orig_Form_Id" fills ORIG_FORM_ID. Inputs the caller leaves out get a typed null, and extra keys
// are ignored. Three inputs give "EXECUTE PROCEDURE CP_FORM(?,?,?)", none gives no parentheses.
// The first output row comes back with upper-case keys, or an empty map when there is none.
QVariantMap DataServices::executeProcedure(const QString& procedure, const QVariantMap& inputs) {
  requireIdentifier(procedure);
  QSqlDatabase db = m_connection();
  QVariantList values;
  QStringList marks;
  for (const QString& name : parametros(db, procedure)) {
    QVariant v;
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
      if (it.key().compare(name, Qt::CaseInsensitive) == 0)
        v = it.value();
    values << (v.isValid() ? v : nullText());
    marks << QStringLiteral("?");
  }
  const QString sql = QStringLiteral("EXECUTE PROCEDURE %1%2")
                          .arg(procedure, marks.isEmpty() ? QString() : '(' + marks.join(',') + ')');
  Transaction t(db);
  QSqlQuery& q = chamada(db, sql);
  for (int i = 0; i < values.size(); ++i)
    q.bindValue(i, values[i]);
  Sql::execOrThrow(q);
  QVariantMap out;
  if (q.isSelect() && q.next()) {
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
      out.insert(r.fieldName(i).toUpper(), q.value(i));
  }
  // finish releases the statement's result before the commit.
  q.finish();
  t.commit();
  return out;
}

// The cache key is the connection name, "/" and the upper-case procedure name. An empty list, as
// for an unknown procedure, is cached too.
const QStringList& DataServices::parametros(const QSqlDatabase& db, const QString& procedure) {
  const QString chave = db.connectionName() + QLatin1Char('/') + procedure.toUpper();
  auto it = m_parametros.find(chave);
  if (it != m_parametros.end())
    return it->second;
  // The declared inputs, in order, so that values are matched by name.
  QSqlQuery p(db);
  Sql::execOrThrow(p,
                   QStringLiteral("select trim(RDB$PARAMETER_NAME) from RDB$PROCEDURE_PARAMETERS "
                                  "where RDB$PROCEDURE_NAME = ? and RDB$PARAMETER_TYPE = 0 "
                                  "order by RDB$PARAMETER_NUMBER"),
                   {procedure.toUpper()});
  QStringList nomes;
  while (p.next())
    nomes << p.value(0).toString();
  return m_parametros.insert_or_assign(chave, nomes).first->second;
}

// A prepared statement belongs to the transaction it was prepared in.
QSqlQuery& DataServices::chamada(const QSqlDatabase& db, const QString& sql) {
  // Keyed by the SQL text; the statement is prepared again when none exists yet, or when the
  // connection name or the transaction serial differs from the stored one.
  Chamada& c = m_chamadas[sql];
  const quint64 transacao = Transaction::serial(db);
  if (!c.query || c.conexao != db.connectionName() || c.transacao != transacao) {
    auto q = std::make_shared<QSqlQuery>(db);
    Sql::prepareOrThrow(*q, sql);
    c = Chamada{db.connectionName(), transacao, std::move(q)};
  }
  return *c.query;
}

// 0 when the procedure returns no DEST_CLI_ID.
int DataServices::CP_Cli(int origCliId, const QString& destCliNome) {
  return executeProcedure("CP_CLI", {{"orig_Cli_Id", origCliId}, {"dest_Cli_Nome", destCliNome}})
      .value("DEST_CLI_ID")
      .toInt();
}

// A destination client of 0 and an empty name are sent as NULL.
int DataServices::CP_Form(int origFormId, int destCliId, const QString& destFormNome) {
  return executeProcedure("CP_FORM", {{"orig_Form_Id", origFormId},
                                      {"dest_Cli_Id", destCliId == 0 ? nullInt() : QVariant(destCliId)},
                                      {"dest_Form_Nome", destFormNome.isEmpty() ? nullText() : destFormNome}})
      .value("DEST_FORM_ID")
      .toInt();
}

// The client input is always sent as NULL.
void DataServices::CP_CliProd_FormProd(int prodId, int formId) {
  executeProcedure("CP_CLIPROD_FORMPROD", {{"Prod_Id", prodId}, {"Cli_Id", nullInt()}, {"Form_Id", formId}});
}

void DataServices::CP_Nutr_CliProd_FormProd(int prodId, int formId) {
  executeProcedure("CP_NUTR_CLIPROD_FORMPROD",
                   {{"Prod_Id", prodId}, {"Cli_Id", nullInt()}, {"Form_Id", formId}});
}

void DataServices::CP_Nutr_Form(int formId) {
  executeProcedure("CP_NUTR_FORM", {{"Form_Id", formId}});
}

void DataServices::CP_Prod_Cli_Form(int cliId, int formId) {
  executeProcedure("CP_PROD_CLI_FORM", {{"Cli_Id", cliId}, {"Form_Id", formId}});
}

// The existence check, the procedure and the unmarking all run between t's creation and its
// commit. The result is true only when the product was not yet linked to the client.
bool DataServices::CP_Prod_CliProd(int prodId, int cliId) {
  Transaction t(m_connection());
  const bool estava =
      !single(QStringLiteral("select 1 from RelCliProd where Cli_Id = ? and Prod_Id = ?"), {cliId, prodId}).isNull();
  executeProcedure("CP_PROD_CLIPROD", {{"Prod_Id", prodId}, {"Cli_Id", cliId}});
  // The library grew: no solution of the client holds all of it any more.
  if (!estava)
    Desmarcar_Form_CliProdTodos(cliId);
  t.commit();
  return !estava;
}

void DataServices::CP_Nutr_Prod_CliProd(int prodId, int cliId) {
  executeProcedure("CP_NUTR_PROD_CLIPROD", {{"Prod_Id", prodId}, {"Cli_Id", cliId}});
}

// True only when the output VALID is exactly "T"; a missing output counts as not unique.
bool DataServices::checkUnique(const QString& procedure, const QVariantMap& inputs) {
  return executeProcedure(procedure, inputs).value("VALID").toString() == QLatin1String("T");
}

bool DataServices::check_uq_Cli_Cod(int cliId, const QVariant& cliCod) {
  return checkUnique("CHECK_UQ_CLI_COD", {{"Cli_Id", cliId}, {"Cli_Cod", cliCod}});
}

bool DataServices::check_uq_Form_Cod(int formId, const QVariant& formCod, const QVariant& cliId) {
  return checkUnique("CHECK_UQ_FORM_COD", {{"Form_Id", formId}, {"Form_Cod", formCod}, {"Cli_Id", cliId}});
}

bool DataServices::check_uq_Prod_Cod(int prodId, const QVariant& prodCod) {
  return checkUnique("CHECK_UQ_PROD_COD", {{"Prod_Id", prodId}, {"Prod_Cod", prodCod}});
}

} // namespace qv
