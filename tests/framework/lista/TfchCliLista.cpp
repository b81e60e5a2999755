/*
 * Record form for one Cli row. Its dataset selects by Cli_Id, updates by key only and is bound as
 * the form's master, and a single edit is bound to CLI_NOME. Before a row with no CLI_ID is
 * posted, it takes the next GEN_CLI value as the key and copies the name into CLI_RS.
 */
#include "TfchCliLista.h"

#include "frame/SqlTrace.h"

#include <QSqlQuery>
#include <QVBoxLayout>

using namespace qv;

TfchCliLista::TfchCliLista(const TNContexto& ctx) : TNdlgFicha(ctx) {
  const QSqlDatabase conexao = ctx.conexao();
  setWindowTitle("Cliente");
  sdCli = new TNSimpleDataSet(conexao, this);
  sdCli->setCommandText("select * from CLI where Cli_Id = :Cli_Id");
  sdCli->DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  BindMestre(*sdCli);
  sdCli->events.BeforePost = [conexao](TNDataSet& ds) {
    if (ds.FieldByName("CLI_ID").IsNull()) {
      QSqlQuery q(conexao);
      // RDB$DATABASE has exactly one row in Firebird, so the select yields a single incremented
      // generator value.
      Sql::execOrThrow(q, "select cast(GEN_ID(GEN_CLI,1) as Integer) Id from RDB$DATABASE");
      q.next();
      ds.FieldByName("CLI_ID").setValue(q.value(0));
      ds.FieldByName("CLI_RS").setValue(ds.FieldByName("CLI_NOME").Value());
    }
  };
  edtNome = new TNDBEdit(this);
  corpo->addWidget(edtNome);
  edtNome->bind(dtsMestre, "CLI_NOME");
}
