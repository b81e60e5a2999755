/*
 * Configures the client and contact records for the shared master-record base and adds the
 * client's own rules. Before a client is saved, its margin is checked and then the uniqueness of
 * its code. Two static helpers answer questions asked before a delete or a clone, each through its
 * own DataServices on the given connection.
 */
#include "masterdata/CadastroCli.h"

#include "data/EUserException.h"
#include "frame/DataServices.h"
#include "masterdata/PrecoBibliotecaCliente.h"

namespace qv {

CadastroCli::CadastroCli(QSqlDatabase db)
    : RegistroMestre(std::move(db), {QStringLiteral("select * from Cli where Cli_Id = :Cli_Id"),
                                     QStringLiteral("CLI"),
                                     QStringLiteral("CLI_ID"),
                                     QStringLiteral("GEN_CLI"),
                                     {QStringLiteral("CLICONT.CLI_ID")},
                                     {QStringLiteral("CLI_NOME")}}) {}

void CadastroCli::antesDeGravar(TNDataSet& ds) {
  // The margin is checked first, so a bad margin is reported even when the code is also a
  // duplicate.
  PrecoBibliotecaCliente::validarMargem(ds.FieldByName(QStringLiteral("CLI_PRODS_MARGEM")).Value());
  const QString cod = ds.FieldByName(QStringLiteral("CLI_COD")).AsString().trimmed();
  // A code that is blank after trimming is sent as NULL, with the record's own id beside it; a
  // false answer refuses the save.
  if (!DataServices(m_db).check_uq_Cli_Cod(ds.FieldByName(QStringLiteral("CLI_ID")).Value().toInt(),
                                           cod.isEmpty() ? QVariant() : QVariant(cod)))
    throw EUserException(QString::fromUtf8(kMsgCodigoDuplicado));
}

CadastroCli::Dependentes CadastroCli::dependentes(QSqlDatabase db, int cliId) {
  DataServices ds(std::move(db));
  return {ds.Count_Cli_Form(cliId), ds.Count_Cli_RelCliProd(cliId)};
}

QString CadastroCli::problemaNomeClone(QSqlDatabase db, const QString& nome) {
  if (nome.trimmed().isEmpty())
    return QStringLiteral("Nome do Cliente não pode ser vazio");
  // Get_Cli_Id answering anything but 0 counts as the name being taken; the empty check runs
  // first, so a blank name never reaches the database.
  if (DataServices(std::move(db)).Get_Cli_Id(nome) != 0)
    return QStringLiteral("Nome do Cliente já usado. Use um nome diferente");
  return {};
}

// The contact's reading carries its client's name through a left join, so a contact without a
// client still reads.
CadastroCliCont::CadastroCliCont(QSqlDatabase db)
    : RegistroMestre(
          std::move(db),
          {QStringLiteral("select CC.*, C.Cli_Nome from CliCont CC left join Cli C on (C.Cli_Id = CC.Cli_Id) "
                          "where CC.CliCont_Id = :CliCont_Id"),
           QStringLiteral("CLICONT"),
           QStringLiteral("CLICONT_ID"),
           QStringLiteral("GEN_CLICONT"),
           {},
           {QStringLiteral("CLICONT_NOME")}}) {}

} // namespace qv
