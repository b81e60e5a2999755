/*
 * Builds the company form and its list. criarMestre gives the master dataset, whose query selects
 * one company by Emp_Id. The first page holds the fields, a logo path editor with a browse button,
 * and notes. The second page lists the company's users and opens each in a user form with the
 * company's id and name. TfchEmpClass opens TlstEmp, whose include handler lets an insert go on
 * only while RegrasEmpresa allows it; otherwise it shows a warning.
 */
#include "masterdata/ui/TfchEmp.h"

#include "masterdata/RegrasEmpresa.h"
#include "masterdata/ui/FichaCadastro.h"
#include "masterdata/ui/TfchUsr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qv {

TfchEmp::TfchEmp(const TNContexto& ctx) : TNdlgFichaPags(ctx) {
  setWindowTitle(QStringLiteral("Empresa"));
  sdEmp = cadastro::criarMestre(*this, {QStringLiteral("select * from Emp where Emp_Id = :Emp_Id"),
                                        QStringLiteral("EMP"),
                                        QStringLiteral("EMP_ID"),
                                        QStringLiteral("GEN_EMP"),
                                        {{QStringLiteral("EMP_NOME"), QStringLiteral("Empresa")},
                                         {QStringLiteral("EMP_RS"), QStringLiteral("Razão Social")}}});
  // The first tab of the paged form is renamed to "Empresa".
  pgc->setTabText(0, QStringLiteral("Empresa"));
  auto* grid = new QGridLayout;
  int r = 0;
  cadastro::campos(*grid, r, dtsMestre,
                   {{QStringLiteral("Empresa"), QStringLiteral("EMP_NOME"), true},
                    {QStringLiteral("Razão Social"), QStringLiteral("EMP_RS"), true},
                    {QStringLiteral("CNPJ"), QStringLiteral("EMP_CNPJ")},
                    {QStringLiteral("Inscr. Estadual"), QStringLiteral("EMP_IE")},
                    {QStringLiteral("Fone"), QStringLiteral("EMP_FONE")},
                    {QStringLiteral("Fax"), QStringLiteral("EMP_FAX")},
                    {QStringLiteral("Site"), QStringLiteral("EMP_URL"), true},
                    {QStringLiteral("e-mail"), QStringLiteral("EMP_EMAIL"), true},
                    {QStringLiteral("Endereço"), QStringLiteral("EMP_END"), true},
                    {QStringLiteral("Bairro"), QStringLiteral("EMP_BAIRRO")},
                    {QStringLiteral("Cep"), QStringLiteral("EMP_CEP")},
                    {QStringLiteral("Cidade"), QStringLiteral("EMP_CIDADE")},
                    {QStringLiteral("Estado"), QStringLiteral("EMP_UF")}});
  // The path editor stretches with factor 1 while the button keeps its size. With autoDefault off,
  // Enter in the form does not trigger the button.
  edtLogo = cadastro::caixa(dtsMestre, QStringLiteral("EMP_LOGO"));
  btnProcurar = new QPushButton(QStringLiteral("Procurar"));
  btnProcurar->setAutoDefault(false);
  connect(btnProcurar, &QPushButton::clicked, this, &TfchEmp::ProcurarLogo);
  auto* logo = new QHBoxLayout;
  logo->addWidget(edtLogo, 1);
  logo->addWidget(btnProcurar);
  grid->addWidget(cadastro::rotulo(QStringLiteral("Logotipo"), edtLogo), r, 0);
  grid->addLayout(logo, r++, 1, 1, 3);
  cadastro::observacoes(*grid, r, dtsMestre, QStringLiteral("EMP_OBS"));
  corpo->addLayout(grid);

  pgUsr = new PaginaDependente(
      *this, QStringLiteral("Usuários da Empresa"),
      QStringLiteral("select Usr_Id, Usr_Nome, Usr_Fone, Usr_Cel, Usr_Email from Usr where Emp_Id = :Emp_Id "
                     "order by Usr_Nome"),
      QStringLiteral("EMP_ID"), QStringLiteral("Usr_Id"),
      {{QStringLiteral("USR_NOME"), QStringLiteral("Usuário")},
       {QStringLiteral("USR_FONE"), QStringLiteral("Telefone")},
       {QStringLiteral("USR_CEL"), QStringLiteral("Celular")},
       {QStringLiteral("USR_EMAIL"), QStringLiteral("e-mail")}});
  pgUsr->setFicha(std::make_unique<TfchUsrClass>(ctx), QStringLiteral("Emp_Id; Emp_Nome"));
  resize(620, 480);
  setMinimumSize(560, 440);
}

void TfchEmp::ProcurarLogo() {
  const std::optional<QString> arquivo = prompter().openFileName(
      QStringLiteral("Selecione o logotipo da empresa"),
      QStringLiteral("Imagens (*.bmp *.jpg *.jpeg *.png *.gif *.ico *.svg);;Todos os arquivos (*)"));
  // A cancelled file dialog leaves the record as it was.
  if (!arquivo)
    return;
  // Only Browse is switched to Edit; a record already in insert or edit keeps its state and the
  // changes made so far.
  if (sdEmp->State() == TNDataSetState::Browse)
    sdEmp->Edit();
  // The chosen file's path is stored, not the picture itself.
  sdEmp->FieldByName(QStringLiteral("EMP_LOGO")).setValue(*arquivo);
}

void TfchEmpClass::List() const {
  cadastro::exibirLista<TlstEmp>(this);
}

const QString TlstEmp::kSql =
    QStringLiteral("select Emp_Id, Emp_Nome, Emp_RS, Emp_CNPJ, Emp_Cidade, Emp_UF from Emp");

TlstEmp::TlstEmp(const TNContexto& ctx, QWidget* parent) : TNdlgLista(ctx, parent) {
  setWindowTitle(QStringLiteral("Empresas"));
  // When RegrasEmpresa allows an insert, the handler returns without setting applied, so the list
  // goes on with its own insert. Otherwise it warns and sets applied to true, which marks the
  // click as dealt with.
  evtBtnInc = [](TNdlgLista& lista, TNDataSet&, bool& applied) {
    if (RegrasEmpresa(lista.contexto().conexao()).podeIncluir())
      return;
    lista.contexto().prompter().warning(RegrasEmpresa::kApenasUma);
    applied = true;
  };
}

void TlstEmp::Preparar(const TNdlgFichaClass* ficha) {
  // Preparar passes the title, the list query, the form class, no further object and the key field
  // Emp_Id.
  TNdlgLista::Preparar(QStringLiteral("Cadastro de Empresas"), kSql, ficha, nullptr,
                       QStringLiteral("Emp_Id"));
}

} // namespace qv
