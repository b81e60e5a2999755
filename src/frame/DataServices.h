#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace qv {

// The small database services every form shares: new keys from the generators,
// look-ups and counts, and the calls of the stored computations. Every value travels
// as a bound parameter; generator and procedure names come only from the program.
class DataServices {
public:
  explicit DataServices(std::function<QSqlDatabase()> connection);
  explicit DataServices(QSqlDatabase db);

  // Keys
  int Get_Id(const QString& generator);
  // Fills keyField from the generator only when it is NULL.
  void Gen_Id(QVariant& keyField, const QString& generator);

  // Look-ups and counts
  QVariant Get_Form_Id(const QString& formNome);
  int Get_Form_Id(const QString& formNome, int cliId);
  int Get_Cli_Id(const QString& cliNome);
  int Count_Cli_Form(int cliId);
  int Count_Cli_RelCliProd(int cliId);

  // Changes
  void Clear_RelFormProd_UsoMax(int formId);
  void Del_Cli(int cliId);
  // The client's solutions holding this raw material no longer match its library terms.
  void Desatualizar_Form_CliProd(int prodId, int cliId);
  // The client's solutions no longer hold the whole library.
  void Desmarcar_Form_CliProdTodos(int cliId);

  // Stored computations
  int CP_Cli(int origCliId, const QString& destCliNome);
  int CP_Form(int origFormId, int destCliId, const QString& destFormNome);
  void CP_CliProd_FormProd(int prodId, int formId);
  void CP_Nutr_CliProd_FormProd(int prodId, int formId);
  void CP_Nutr_Form(int formId);
  void CP_Prod_Cli_Form(int cliId, int formId);
  // Adds the raw material to the client's library with its composition, and lowers
  // Form_CliProdTodos on the client's solutions; true when it was not there yet.
  bool CP_Prod_CliProd(int prodId, int cliId);
  void CP_Nutr_Prod_CliProd(int prodId, int cliId);
  bool check_uq_Cli_Cod(int cliId, const QVariant& cliCod);
  bool check_uq_Form_Cod(int formId, const QVariant& formCod, const QVariant& cliId);
  bool check_uq_Prod_Cod(int prodId, const QVariant& prodCod);

  // Executes a stored procedure with inputs matched to its declared parameters by name
  // (without regard to case); the output row, empty when it has none.
  QVariantMap executeProcedure(const QString& procedure, const QVariantMap& inputs);

private:
  QVariant single(const QString& sql, const QVariantList& values);
  bool checkUnique(const QString& procedure, const QVariantMap& inputs);

  // A procedure's declared inputs, read once; its call, prepared once per transaction (a
  // refresh calls the same procedure for every raw material).
  const QStringList& parametros(const QSqlDatabase& db, const QString& procedure);
  QSqlQuery& chamada(const QSqlDatabase& db, const QString& sql);
  struct Chamada {
    QString conexao;
    quint64 transacao = 0;
    std::shared_ptr<QSqlQuery> query;
  };

  std::function<QSqlDatabase()> m_connection;
  std::map<QString, QStringList> m_parametros;
  std::map<QString, Chamada> m_chamadas;
};

} // namespace qv
