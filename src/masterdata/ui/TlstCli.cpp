/*
 * Extends the generic list with a Clonar button and a delete handler for clients. The button
 * follows the edit button's state on each scroll. Deleting first counts the client's solutions and
 * library rows; when there are any, it asks, deletes through DataServices and reopens the list as
 * after a deletion. Cloning asks for an accepted new name, copies through CP_Cli and reopens the
 * list on the new key.
 */
#include "masterdata/ui/TlstCli.h"

#include "frame/DataServices.h"
#include "masterdata/CadastroCli.h"
#include "masterdata/ui/TfchCli.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>

namespace qv {

TlstCli::TlstCli(const TNContexto& ctx, QWidget* parent) : TNdlgLista(ctx, parent) {
  setObjectName(QStringLiteral("lstCli"));
  btnClonar = new QPushButton(QStringLiteral("Clonar"), pnlDBBtn);
  btnClonar->setObjectName(QStringLiteral("btnClonar"));
  btnClonar->setEnabled(false);
  adicionarBotao(btnClonar);
  connect(btnClonar, &QPushButton::clicked, this, &TlstCli::Clonar);
  connect(cdsMestre, &TNDataSet::scrolled, this, &TlstCli::AtualizarBotoes);
  evtBtnExc = [](TNdlgLista& lista, TNDataSet&, bool& applied) {
    // applied true means the press was handled here, whether deleted or refused; false lets the
    // record form delete as usual.
    applied = static_cast<TlstCli&>(lista).ExcluirComDependentes();
  };
}

void TlstCli::Preparar(const TNdlgFichaClass* ficha) {
  TNdlgLista::Preparar(QStringLiteral("Cadastro de Clientes / Grupos de Soluções"), TfchCliClass::kSqlLista, ficha,
                       &contexto().dic(), QStringLiteral("Cli_Id"));
}

void TlstCli::exb(const TNdlgFichaClass* ficha, QWidget* parent) {
  QPointer<TlstCli> dlg = new TlstCli(ficha->contexto(), parent);
  // owner deletes the dialog when exb returns; the QPointer is checked after exec so Close runs
  // only on a dialog still alive.
  const std::unique_ptr<TlstCli> owner(dlg.data());
  dlg->Preparar(ficha);
  dlg->exec();
  if (dlg)
    dlg->cdsMestre->Close();
}

void TlstCli::AtualizarBotoes() {
  TNdlgLista::AtualizarBotoes();
  // Cloning is allowed exactly when editing is, as the base has just set for the current row.
  if (btnClonar)
    btnClonar->setEnabled(btnEdt->isEnabled());
}

bool TlstCli::ExcluirComDependentes() {
  if (cdsMestre->IsEmpty())
    return false;
  const int cliId = cdsMestre->FieldByName(QStringLiteral("CLI_ID")).Value().toInt();
  const QString nome = cdsMestre->FieldByName(QStringLiteral("CLI_NOME")).AsString();
  const CadastroCli::Dependentes dep = CadastroCli::dependentes(contexto().conexao(), cliId);
  // With no dependants, false leaves the plain delete to the record form.
  if (!dep.algum())
    return false;
  if (contexto().prompter().warnYesNo(QString::fromUtf8(kMsgDependencias).arg(nome).arg(dep.formulacoes).arg(dep.produtos))) {
    DataServices(contexto().conexao()).Del_Cli(cliId);
    contexto().prompter().information(QStringLiteral("Cliente apagado."));
    TCadRet ret;
    ret.DBAction = TDBFormAction::faExc;
    ReabrirLocalizar(*cdsMestre, ret);
  }
  // True even when the user answers No, so the record form's own delete does not run after a
  // refusal.
  return true;
}

int TlstCli::Clonar_Form(int cliId, const QString& cliNome) {
  // The suggested name is the old name, then " - ", then the current date and time.
  QString nome = cliNome + QStringLiteral(" - ") +
                 QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
  // Loops until problemaNomeClone returns empty for the typed name. Each problem is shown, and the
  // typed text becomes the next suggestion. Cancelling the prompt returns 0 with nothing copied.
  for (;;) {
    const std::optional<QString> digitado = contexto().prompter().inputText(
        QStringLiteral("Clonar Cliente e Formulações"), QStringLiteral("Digite o novo nome de Cliente"), nome);
    if (!digitado)
      return 0;
    nome = *digitado;
    const QString problema = CadastroCli::problemaNomeClone(contexto().conexao(), nome);
    if (problema.isEmpty())
      break;
    contexto().prompter().information(problema);
  }
  const int novo = DataServices(contexto().conexao()).CP_Cli(cliId, nome);
  TCadRet ret;
  ret.DBAction = TDBFormAction::faInc;
  ret.Fields = QStringLiteral("Cli_Id");
  ret.FieldValues = novo;
  // The list reopens positioned on the new client's Cli_Id.
  ReabrirLocalizar(*cdsMestre, ret);
  return novo;
}

void TlstCli::Clonar() {
  // Does nothing while the button is disabled, the same state as the edit button.
  if (!btnClonar->isEnabled())
    return;
  Clonar_Form(cdsMestre->FieldByName(QStringLiteral("CLI_ID")).Value().toInt(),
              cdsMestre->FieldByName(QStringLiteral("CLI_NOME")).AsString());
}

} // namespace qv
