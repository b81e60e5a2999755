/*
 * Prepares and runs the copy of a stored solution under a new name and client. The constructor
 * reads the origin's name and client, then builds a one-row in-memory record. It opens that record
 * and leaves it in insert mode, filled with the origin's values for the user to change. Posting
 * the record runs ConferirNome, and Copiar passes the posted client and name to the copy service,
 * returning the new key.
 */
#include "solutions/SolutionCopier.h"

#include "data/EUserException.h"
#include "frame/DataServices.h"
#include "frame/SqlTrace.h"

#include <QSqlQuery>

namespace qv {

SolutionCopier::SolutionCopier(QSqlDatabase db, int origFormId)
    : m_db(std::move(db)), m_origFormId(origFormId) {
  QSqlQuery q(m_db);
  Sql::execOrThrow(q,
                   QStringLiteral("select F.Form_Nome, C.Cli_Id, C.Cli_Nome from Form F "
                                  "inner join Cli C on (C.Cli_Id = F.Cli_Id) where F.Form_Id = :Form_Id"),
                   {origFormId});
  // No row means the key names no solution, or names one whose client is missing, since the join
  // is inner.
  if (!q.next())
    throw EUserException(QStringLiteral("Solução %1 não encontrada.").arg(origFormId));
  m_origFormNome = q.value(0).toString();
  m_origCliId = q.value(1).toInt();
  m_origCliNome = q.value(2).toString();

  m_destino.AddField(QStringLiteral("FORM_NOME"), TNFieldType::String, kNomeTamanho)
      .setDisplayLabel(QStringLiteral("Nome da Formulação"));
  m_destino.AddField(QStringLiteral("CLI_ID"), TNFieldType::Integer)
      .setDisplayLabel(QStringLiteral("Cliente"));
  m_destino.AddField(QStringLiteral("CLI_NOME"), TNFieldType::String, kCliNomeTamanho);
  m_destino.FieldByName(QStringLiteral("FORM_NOME")).setRequired(true);
  m_destino.FieldByName(QStringLiteral("CLI_ID")).setRequired(true);
  m_destino.events.BeforePost = [this](TNDataSet& ds) { ConferirNome(ds); };
  m_destino.Open();
  // Append leaves the record in insert mode, and Cancelar relies on that state to drop it.
  m_destino.Append();
  m_destino.FieldByName(QStringLiteral("CLI_ID")).setValue(m_origCliId);
  m_destino.FieldByName(QStringLiteral("CLI_NOME")).setValue(m_origCliNome);
  m_destino.FieldByName(QStringLiteral("FORM_NOME")).setValue(m_origFormNome);
}

// The uniqueness is per client and exact; a name of blanks counts as no name.
void SolutionCopier::ConferirNome(TNDataSet& ds) const {
  TNField& nome = ds.FieldByName(QStringLiteral("FORM_NOME"));
  // A name of only blanks is made null, so the required check rejects it like an empty one.
  if (!nome.IsNull() && nome.AsString().trimmed().isEmpty())
    nome.Clear();
  const TNField& cli = ds.FieldByName(QStringLiteral("CLI_ID"));
  if (nome.IsNull() || cli.IsNull())
    return; // the required-value check names the missing one
  // A non-zero key from Get_Form_Id means the client already has a solution with that exact name.
  if (DataServices(m_db).Get_Form_Id(nome.AsString(), cli.Value().toInt()) != 0)
    throw EUserException(
        QStringLiteral("O cliente já tem uma formulação com esse nome. Altere o nome para salvar."));
}

int SolutionCopier::Copiar() {
  // Post runs ConferirNome and the required checks first; if either throws, no copy is made.
  m_destino.Post();
  return DataServices(m_db).CP_Form(m_origFormId,
                                    m_destino.FieldByName(QStringLiteral("CLI_ID")).Value().toInt(),
                                    m_destino.FieldByName(QStringLiteral("FORM_NOME")).AsString());
}

void SolutionCopier::Cancelar() {
  if (m_destino.State() == TNDataSetState::Insert || m_destino.State() == TNDataSetState::Edit)
    m_destino.Cancel();
}

} // namespace qv
