/*
 * Lists every solution from kSql, ordered by user, client and name, in the generic list dialog
 * keyed on Form_Id. A Clonar button follows the edit button's enabled state. Cloning runs
 * TdlgCopiarForm on the current row and reopens the list. When a copy was made, the new key is
 * located as an inclusion.
 */
#include "solutions/ui/TlstForm.h"

#include "solutions/ui/TdlgCopiarForm.h"

#include <QPointer>
#include <QPushButton>

namespace qv {

const QString TlstForm::kSql = QStringLiteral(
    "select Form_Id, Form_Nome, Form_Cod, Form_Tipo, Cli_Nome, Form_DHUA, Form_OtimizStatus, "
    "Form_CliProdAtual, Form_CliProdTodos, Form_RestrProdOpc, Form_DataCad, Usr_Nome from Form "
    "left join Usr on (Usr.Usr_Id = Form.Usr_Id) left join Cli on (Cli.Cli_Id = Form.Cli_Id) "
    "order by Usr_Nome, Cli_Nome, Form_Nome");

TlstForm::TlstForm(const TNContexto& ctx, QWidget* parent) : TNdlgLista(ctx, parent) {
  setObjectName(QStringLiteral("lstForm"));
  setWindowTitle(QStringLiteral("Soluções"));
  btnClonar = new QPushButton(QStringLiteral("Clonar"), pnlDBBtn);
  btnClonar->setObjectName(QStringLiteral("btnClonar"));
  btnClonar->setEnabled(false);
  adicionarBotao(btnClonar);
  connect(btnClonar, &QPushButton::clicked, this, &TlstForm::Clonar);
  connect(cdsMestre, &TNDataSet::scrolled, this, &TlstForm::AtualizarBotoes);
}

void TlstForm::Preparar(const TNdlgFichaClass* ficha) {
  TNdlgLista::Preparar(QStringLiteral("Cadastro de Soluções"), kSql, ficha, nullptr, QStringLiteral("Form_Id"));
}

void TlstForm::exb(const TNdlgFichaClass* ficha, QWidget* parent) {
  // Because dlg is a QPointer, the Close below runs only if the dialog object still exists after
  // exec; the unique_ptr deletes it when the function ends.
  QPointer<TlstForm> dlg = new TlstForm(ficha->contexto(), parent);
  const std::unique_ptr<TlstForm> owner(dlg.data());
  dlg->Preparar(ficha);
  dlg->exec();
  if (dlg)
    dlg->cdsMestre->Close();
}

void TlstForm::AtualizarBotoes() {
  TNdlgLista::AtualizarBotoes();
  // btnClonar is nullptr until the constructor creates it, so an earlier call only updates the
  // base buttons.
  if (btnClonar)
    btnClonar->setEnabled(btnEdt->isEnabled());
}

void TlstForm::Clonar() {
  if (!btnClonar->isEnabled())
    return;
  const int novo =
      TdlgCopiarForm::Exb(contexto(), cdsMestre->FieldByName(QStringLiteral("FORM_ID")).Value().toInt(), this);
  TCadRet ret;
  // A result of 0 means no copy was made: ret stays default and the list is only reopened at its
  // position.
  if (novo != 0) {
    ret.DBAction = TDBFormAction::faInc;
    ret.Fields = FKeyFieldNames;
    ret.FieldValues = novo;
  }
  ReabrirLocalizar(*cdsMestre, ret);
}

} // namespace qv
