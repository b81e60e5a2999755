/*
 * Builds a client editor form. A dataset over the CLI row picked by Cli_Id becomes the form's
 * master, and a before-post hook fills a missing id from the GEN_CLI generator. Two edit boxes
 * bind to the name and RS columns.
 */
#include "TfchCliTeste.h"

#include "frame/SqlTrace.h"

#include <QSqlQuery>
#include <QVBoxLayout>

using namespace qv;

TfchCliTeste::TfchCliTeste(const TNContexto& ctx) : TNdlgFicha(ctx) {
  setWindowTitle("Cliente");
  const QSqlDatabase conexao = ctx.conexao();
  sdCli = new TNSimpleDataSet(conexao, this);
  sdCli->setCommandText("select * from CLI\r\nwhere Cli_Id = :Cli_Id");
  // Updates and deletes find the row by its key column alone.
  sdCli->DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  BindMestre(*sdCli);
  // New keys come from the sequence before the row is sent.
  sdCli->events.BeforePost = [conexao](TNDataSet& ds) {
    if (ds.FieldByName("CLI_ID").IsNull()) {
      QSqlQuery q(conexao);
      Sql::execOrThrow(q, "select cast(GEN_ID(GEN_CLI,1) as Integer) Id from RDB$DATABASE");
      q.next();
      ds.FieldByName("CLI_ID").setValue(q.value(0));
    }
  };
  edtNome = new TNDBEdit(this);
  edtRS = new TNDBEdit(this);
  corpo->addWidget(edtNome);
  corpo->addWidget(edtRS);
  edtNome->bind(dtsMestre, "CLI_NOME");
  edtRS->bind(dtsMestre, "CLI_RS");
}
