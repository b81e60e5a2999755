/*
 * Builds the user record form. It uses a master query over Usr joined to the company name, a login
 * rule and a password-confirmation check, a company lookup fed by its own dataset, and a dependent
 * page listing the solutions whose Usr_Id is this user. PrepararDataSet opens the company dataset
 * before the base prepares the record. The confirmation box is refilled from the stored password
 * after each open and after a cancel, so an unchanged password still passes the check.
 */
#include "masterdata/ui/TfchUsr.h"

#include "data/CodeTables.h"
#include "framework/NdlgLista.h"
#include "masterdata/RegrasUsuario.h"
#include "masterdata/ui/FichaCadastro.h"
#include "masterdata/ui/TfchEmp.h"
#include "solutions/ui/TfchForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace qv {

TfchUsr::TfchUsr(const TNContexto& ctx) : TNdlgFichaPags(ctx) {
  setWindowTitle(QStringLiteral("Usuário"));
  cadastro::Mestre mestre{
      QStringLiteral("select Usr.*, Emp.Emp_Nome from Usr left join Emp on (Emp.Emp_Id = Usr.Emp_Id) "
                     "where Usr.Usr_Id = :Usr_Id"),
      QStringLiteral("USR"),
      QStringLiteral("USR_ID"),
      QStringLiteral("Gen_Usr"),
      {{QStringLiteral("USR_NOME"), QStringLiteral("Nome do Usuário")},
       {QStringLiteral("EMP_ID"), QStringLiteral("Empresa")}}};
  // The confirmation box is bound to no column, so the check reads it straight from the widget and
  // compares it with the password column.
  mestre.conferir = [this](TNDataSet& ds) {
    RegrasUsuario::conferirSenha(ds.FieldByName(QStringLiteral("USR_SENHA")).Value(), edtConfSenha->text());
  };
  mestre.aposAbrir = [this](TNDataSet& ds) {
    // Up to ten letters or digits, stored in upper case without blanks; cleared, NULL.
    TNField& login = ds.FieldByName(QStringLiteral("USR_LOGIN"));
    login.setEditMask(QStringLiteral("nnnnnnnnnn;0; "));
    // The field is written back only when loginGravado's result differs in nullness or text from
    // the current value, so an already normalized login is left untouched.
    login.OnChange = [](TNField& f) {
      const QVariant gravado = RegrasUsuario::loginGravado(f.Value());
      if (gravado.isNull() != f.Value().isNull() || gravado.toString() != f.Value().toString())
        f.setValue(gravado);
    };
    confirmacaoDaSenhaGravada();
  };
  sdUsr = cadastro::criarMestre(*this, mestre);
  // A cancel brings the stored password back, so the confirmation is reset to it too; otherwise a
  // typed confirmation would no longer match it.
  sdUsr->events.AfterCancel = [this](TNDataSet&) { confirmacaoDaSenhaGravada(); };

  m_sdEmp = std::make_unique<TNSimpleDataSet>(ctx.conexao());
  m_sdEmp->setCommandText(QStringLiteral("select Emp_Id, Emp_Nome from Emp order by Emp_Nome"));
  // The id column stays hidden in the lookup's grid, which shows only the labelled company name.
  m_sdEmp->events.AfterOpen = [](TNDataSet& ds) {
    ds.FieldByName(QStringLiteral("EMP_ID")).setVisible(false);
    ds.FieldByName(QStringLiteral("EMP_NOME")).setDisplayLabel(QStringLiteral("Empresa"));
  };

  pgc->setTabText(0, QStringLiteral("Usuário"));
  auto* grid = new QGridLayout;
  int r = 0;
  cadastro::campos(*grid, r, dtsMestre,
                   {{QStringLiteral("Nome do Usuário"), QStringLiteral("USR_NOME"), true},
                    {QStringLiteral("Telefone"), QStringLiteral("USR_FONE")},
                    {QStringLiteral("Celular"), QStringLiteral("USR_CEL")},
                    {QStringLiteral("e-mail"), QStringLiteral("USR_EMAIL"), true},
                    {QStringLiteral("CREA"), QStringLiteral("USR_CREA")}});
  // campos puts the name editor at row 0, column 1, with its label in column 0. It leaves r one
  // past the last row it filled, so Login goes beside CREA at r - 1, column 2.
  edtNome = qobject_cast<TNDBEdit*>(grid->itemAtPosition(0, 1)->widget());
  edtLogin = cadastro::caixa(dtsMestre, QStringLiteral("USR_LOGIN"));
  cadastro::colocar(*grid, r - 1, 2, QStringLiteral("Login"), edtLogin);
  edtSenha = cadastro::caixa(dtsMestre, QStringLiteral("USR_SENHA"));
  edtSenha->setEchoMode(QLineEdit::Password);
  cadastro::colocar(*grid, r, 0, QStringLiteral("Senha"), edtSenha);
  // The confirmation is no column: it only has to match the password before a save.
  edtConfSenha = new QLineEdit;
  edtConfSenha->setEchoMode(QLineEdit::Password);
  edtConfSenha->setMaxLength(10);
  // Senha and its confirmation share one row; r moves on only after the confirmation is placed.
  cadastro::colocar(*grid, r++, 2, QStringLiteral("Redigite a senha"), edtConfSenha);
  lkpEmp = new TNDBLookupComboBox;
  lkpEmp->setDataSource(dtsMestre, QStringLiteral("EMP_ID"), QStringLiteral("EMP_NOME"));
  lkpEmp->setGridDataSet(m_sdEmp.get(), QStringLiteral("EMP_ID"), QStringLiteral("EMP_NOME"));
  lkpEmp->setSpdBtn2Visible(true);
  lkpEmp->spdBtn2()->setToolTip(QStringLiteral("Cadastro de Empresas"));
  connect(lkpEmp, &TNDBLookupComboBox::OnSpdBtn2Click, this,
          [this] { TfchEmpClass(contexto()).LookupList(*lkpEmp); });
  cadastro::colocar(*grid, r++, 0, QStringLiteral("Empresa"), lkpEmp, 3);
  chkPadrao = new TNDBCheckBox(QStringLiteral("Usuário Padrão"));
  chkPadrao->bind(dtsMestre, QStringLiteral("USR_PADRAO"));
  chkPadrao->setToolTip(
      QStringLiteral("Usuário padrão é atribuído automaticamente ao criar uma nova formulação."));
  grid->addWidget(chkPadrao, r++, 1, 1, 3);
  grid->setRowStretch(r, 1);
  corpo->addLayout(grid);

  pgForm = new PaginaDependente(
      *this, QStringLiteral("Soluções"),
      QStringLiteral(
          "select Form.Form_Id, Form.Form_Nome, Form.Form_DataCad, Form.Form_OtimizStatus, Cli.Cli_Nome "
          "from Form inner join Cli on (Cli.Cli_Id = Form.Cli_Id) where Form.Usr_Id = :Usr_Id "
          "order by Form.Form_Nome"),
      QStringLiteral("USR_ID"), QStringLiteral("Form_Id"),
      {{QStringLiteral("FORM_NOME"), QStringLiteral("Formulação")},
       {QStringLiteral("FORM_DATACAD"), QStringLiteral("Data de Cadastro")},
       {QStringLiteral("FORM_OTIMIZSTATUS"), QStringLiteral("Status"),
        [](const QVariant& v) { return codeToText(codes::otimizStatus(), v); }},
       {QStringLiteral("CLI_NOME"), QStringLiteral("Cliente")}});
  pgForm->setFicha(std::make_unique<TfchFormClass>(ctx), QStringLiteral("Usr_Id; Usr_Nome"));
  resize(600, 400);
  setMinimumSize(540, 360);
}

TfchUsr::~TfchUsr() {
  // The lookup shows the companies' rows: it goes before them.
  delete lkpEmp;
}

void TfchUsr::PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues) {
  // The company list is opened before the record is prepared, so the lookup can show the name for
  // the stored EMP_ID.
  m_sdEmp->Open();
  TNdlgBaseFicha::PrepararDataSet(action, keyFields, keyValues);
}

void TfchUsr::confirmacaoDaSenhaGravada() {
  const TNField& senha = sdUsr->FieldByName(QStringLiteral("USR_SENHA"));
  // A NULL password gives an empty confirmation, so a user with no password matches an empty box.
  edtConfSenha->setText(senha.IsNull() ? QString() : senha.AsString());
}

const QString TfchUsrClass::kSqlLista =
    QStringLiteral("select Usr_Id, Usr_Nome, Emp_Nome, Usr_Padrao, Usr_Email, Usr_Fone, Usr_Cel from Usr "
                   "left join Emp on (Emp.Emp_Id = Usr.Emp_Id) order by Usr_Nome ");

void TfchUsrClass::List() const {
  TNdlgLista::exbModal(contexto(), QStringLiteral("Cadastro de Usuários"), kSqlLista, this, &contexto().dic(),
                       QStringLiteral("Usr_Id"));
}

} // namespace qv
