/*
 * Builds the client form and its list entry point. The master record comes from CadastroCli, and
 * its AfterOpen hook reformats the fields on every open, after any hook already set. The form has
 * a field grid with an information group and notes, plus three pages: contacts and solutions as
 * dependent lists, each with its own form, and the client's raw-material library. Changes to the
 * price-term fields are passed on to the library page. Each solution command returns at once while
 * its button is disabled, and after acting moves the form from consult to edit. TfchCliClass
 * supplies the list query and opens the client list.
 */
#include "masterdata/ui/TfchCli.h"

#include "data/CodeTables.h"
#include "data/NDBDicDomain.h"
#include "framework/DisplayFormat.h"
#include "framework/NDataSetModel.h"
#include "framework/NdlgLista.h"
#include "masterdata/CadastroCli.h"
#include "masterdata/PrecoBibliotecaCliente.h"
#include "masterdata/ui/FichaCadastro.h"
#include "masterdata/ui/LoteCliente.h"
#include "masterdata/ui/PaginaBibliotecaCli.h"
#include "masterdata/ui/Rotulos.h"
#include "masterdata/ui/TfchCliCont.h"
#include "masterdata/ui/TlstCli.h"
#include "solutions/ui/AmbienteSolucoes.h"
#include "solutions/ui/TdlgCopiarForm.h"
#include "solutions/ui/TfchForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace qv {

// m_cad is built in the initialiser list so that sdCli can point into it; the dataset lives
// exactly as long as m_cad.
TfchCli::TfchCli(const TNContexto& ctx) : TNdlgFichaPags(ctx), m_cad(std::make_unique<CadastroCli>(ctx.conexao())) {
  setObjectName(QStringLiteral("fchCli"));
  setWindowTitle(QStringLiteral("Cliente / Grupo de Soluções"));
  sdCli = &m_cad->sd();
  BindMestre(*sdCli);
  // The previous handler is captured by value and called first, so any AfterOpen set before this
  // line still runs ahead of the formatting here.
  sdCli->events.AfterOpen = [this, prev = sdCli->events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    formatarMestre(ds);
  };

  auto* grid = new QGridLayout;
  int r = 0;
  // The lookups below assume each entry fills one row with its editor in column 1: the name at row
  // 0 and the code at row 1. Reordering this list moves them.
  cadastro::campos(*grid, r, dtsMestre,
                   {{QStringLiteral("Nome do Cliente / Grupo de Soluções"), QStringLiteral("CLI_NOME"), true},
                    {QStringLiteral("Código"), QStringLiteral("CLI_COD")},
                    {QStringLiteral("Código de Fábrica"), QStringLiteral("CLI_FABR_COD")}});
  edtNome = qobject_cast<TNDBEdit*>(grid->itemAtPosition(0, 1)->widget());
  edtNome->setObjectName(QStringLiteral("edtNome"));
  edtCod = qobject_cast<TNDBEdit*>(grid->itemAtPosition(1, 1)->widget());
  edtCod->setObjectName(QStringLiteral("edtCod"));
  // The information group has its own grid and row counter ri, which is why the "Razão Social"
  // editor is read from row 0 of that grid.
  auto* grpInfo = new QGroupBox(QStringLiteral("Informações de Cliente"));
  auto* info = new QGridLayout(grpInfo);
  int ri = 0;
  cadastro::campos(*info, ri, dtsMestre,
                   {{QStringLiteral("Razão Social"), QStringLiteral("CLI_RS"), true},
                    {QStringLiteral("CNPJ"), QStringLiteral("CLI_CNPJ")},
                    {QStringLiteral("Inscr. Estadual"), QStringLiteral("CLI_IE")},
                    {QStringLiteral("Fone"), QStringLiteral("CLI_FONE")},
                    {QStringLiteral("Fax"), QStringLiteral("CLI_FAX")},
                    {QStringLiteral("e-mail"), QStringLiteral("CLI_EMAIL"), true},
                    {QStringLiteral("Site"), QStringLiteral("CLI_URL"), true},
                    {QStringLiteral("Endereço"), QStringLiteral("CLI_END"), true},
                    {QStringLiteral("Bairro"), QStringLiteral("CLI_BAIRRO")},
                    {QStringLiteral("Cidade"), QStringLiteral("CLI_CIDADE")},
                    {QStringLiteral("CEP"), QStringLiteral("CLI_CEP")},
                    {QStringLiteral("Estado"), QStringLiteral("CLI_UF")}});
  edtRS = qobject_cast<TNDBEdit*>(info->itemAtPosition(0, 1)->widget());
  edtRS->setObjectName(QStringLiteral("edtRS"));
  // The group takes the next master row across all four columns; r++ leaves the following row for
  // the notes.
  grid->addWidget(grpInfo, r++, 0, 1, 4);
  cadastro::observacoes(*grid, r, dtsMestre, QStringLiteral("CLI_OBS"));
  corpo->addLayout(grid);

  // The contacts page takes :Cli_Id from the master field CLI_ID, keys its rows by CliCont_Id, and
  // shows the listed fields under the given headers.
  pgCont = new PaginaDependente(
      *this, QStringLiteral("Contatos"),
      QStringLiteral("select CLICONT_ID, CLICONT_NOME, CLICONT_FONE, CLICONT_CEL, CLICONT_EMAIL from CLICONT "
                     "where Cli_Id = :Cli_Id order by CliCont_Nome"),
      QStringLiteral("CLI_ID"), QStringLiteral("CliCont_Id"),
      {{QStringLiteral("CLICONT_NOME"), QStringLiteral("Contato")},
       {QStringLiteral("CLICONT_FONE"), QStringLiteral("Telefone")},
       {QStringLiteral("CLICONT_CEL"), QStringLiteral("Celular")},
       {QStringLiteral("CLICONT_EMAIL"), QStringLiteral("e-mail")}});
  pgCont->pagina->setObjectName(QStringLiteral("tsCont"));
  // The contact form gets these master fields, so a new contact starts under this client.
  pgCont->setFicha(std::make_unique<TfchCliContClass>(ctx), QStringLiteral("Cli_Id; Cli_Nome"));

  // Both formatters are kept as std::function values so that each can serve two columns. A null
  // cost or price shows as empty text rather than as a zero amount.
  const std::function<QString(const QVariant&)> sn = [](const QVariant& v) { return TextoCliProdAtual(v, true); };
  const std::function<QString(const QVariant&)> dinheiro = [](const QVariant& v) {
    return v.isNull() ? QString() : FormatFloat(QStringLiteral("$ #,0.00"), v.toDouble());
  };
  // The solutions page lists the client's solutions with their author's name by inner join. Type
  // and optimisation status are stored as codes and shown through the code tables.
  pgForm = new PaginaDependente(
      *this, QStringLiteral("Formulações"),
      QStringLiteral("select F.Form_Id, F.Form_Cod, F.Form_Nome, F.Form_DHUA, F.Form_OtimizStatus, F.Form_Tipo, "
                     "F.Form_CliProdAtual, F.Form_CliProdTodos, F.Form_Custo, F.Form_Preco, U.Usr_Nome "
                     "from Form F inner join Usr U on (U.Usr_Id = F.Usr_Id) where F.Cli_Id = :Cli_Id "
                     "order by F.Form_Nome"),
      QStringLiteral("CLI_ID"), QStringLiteral("Form_Id"),
      {{QStringLiteral("FORM_COD"), QStringLiteral("Código")},
       {QStringLiteral("FORM_NOME"), QStringLiteral("Formulação"), {}, 24},
       {QStringLiteral("FORM_TIPO"), QStringLiteral("Tipo"),
        [](const QVariant& v) { return codeToText(codes::tipoForm(), v); }},
       {QStringLiteral("FORM_OTIMIZSTATUS"), QStringLiteral("Otimização"),
        [](const QVariant& v) { return codeToText(codes::otimizStatus(), v); }},
       {QStringLiteral("FORM_CLIPRODATUAL"), QStringLiteral("Biblioteca Produto"), sn},
       {QStringLiteral("FORM_CLIPRODTODOS"), QStringLiteral("Biblioteca Cliente"), sn},
       {QStringLiteral("FORM_DHUA"), QStringLiteral("Modificação")},
       {QStringLiteral("FORM_CUSTO"), QStringLiteral("Custo ($)"), dinheiro},
       {QStringLiteral("FORM_PRECO"), QStringLiteral("Preço ($)"), dinheiro},
       {QStringLiteral("USR_NOME"), QStringLiteral("Usuário")}});
  pgForm->pagina->setObjectName(QStringLiteral("tsForm"));
  pgForm->setFicha(std::make_unique<TfchFormClass>(ctx), QStringLiteral("Cli_Id; Cli_Nome"));
  // Whatever the solution form returns, the client is marked as changed.
  pgForm->aposFicha = [this](const TCadRet&) { solucoesMudaram(); };
  // These buttons live on the solutions page. Their handlers also check isEnabled, so a direct
  // call while a button is disabled does nothing.
  btnClonarForm = pgForm->adicionarComando(QStringLiteral("Clonar Formulação"));
  btnClonarForm->setObjectName(QStringLiteral("btnClonarForm"));
  btnAtualizarTodas = pgForm->adicionarComando(
      QStringLiteral("Atualizar Todas"),
      QStringLiteral("Atualiza todas as formulações com restrições e preços dos ingredientes e recalcula."));
  btnAtualizarTodas->setObjectName(QStringLiteral("btnAtualizarTodas"));
  btnMultiComandos = pgForm->adicionarComando(QStringLiteral("Multi-Comandos"));
  btnMultiComandos->setObjectName(QStringLiteral("btnMultiComandos"));
  connect(btnClonarForm, &QPushButton::clicked, this, &TfchCli::ClonarFormulacao);
  connect(btnAtualizarTodas, &QPushButton::clicked, this, &TfchCli::AtualizarTodas);
  connect(btnMultiComandos, &QPushButton::clicked, this, &TfchCli::MultiComandos);

  // The library page prices with the dollar quote held by the AmbienteSolucoes service.
  pgProd = new PaginaBibliotecaCli(*this, ctx.servico<AmbienteSolucoes>().cotDolar);
  resize(800, 540);
  setMinimumSize(700, 460);
}

// The children are deleted in the body, which runs before m_cad and the base class are destroyed.
// The grids therefore go while the rows they show still exist.
TfchCli::~TfchCli() {
  // The grids show rows the pages own: they go first.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// This runs on each open of the master. It uses the form's own Dic when one is set, otherwise the
// context's dictionary. Then it marks the name and the legal name as required and sets the titles
// and formats.
void TfchCli::formatarMestre(TNDataSet& ds) {
  AplicarDicionario(ds, Dic ? *Dic : contexto().dic());
  cadastro::exigir(ds, QStringLiteral("CLI_NOME"), QStringLiteral("Nome do Cliente / Grupo de Soluções"));
  cadastro::exigir(ds, QStringLiteral("CLI_RS"), QStringLiteral("Razão Social"));
  Titulos(ds, {{"CLI_COD", QStringLiteral("Código")},
               {"CLI_FABR_COD", QStringLiteral("Código de Fábrica")},
               {"CLI_PRODS_MOEDA", QStringLiteral("Moeda")},
               {"CLI_PRODS_ACRESC", QStringLiteral("Acréscimo")},
               {"CLI_PRODS_MARGEM", QStringLiteral("Margem (%)")}});
  TNField& margem = ds.FieldByName(QStringLiteral("CLI_PRODS_MARGEM"));
  margem.setDisplayFormat(QStringLiteral("0.0## %"));
  margem.setEditFormat(QStringLiteral("0.0##"));
  // A margin of 100 % or more leaves no price: refused where it is typed.
  margem.OnValidate = [](TNField& f) {
    // A null margin skips the check, so leaving it blank is allowed.
    if (!f.IsNull())
      PrecoBibliotecaCliente::validarMargem(f.Value());
  };
  TNField& acresc = ds.FieldByName(QStringLiteral("CLI_PRODS_ACRESC"));
  acresc.setDisplayFormat(QStringLiteral("$ #,0.00"));
  acresc.setEditFormat(QStringLiteral("0.00"));
  TNField& moeda = ds.FieldByName(QStringLiteral("CLI_PRODS_MOEDA"));
  // The currency is stored as a code. Text is mapped both ways through the same codes::moeda
  // table, so the shown and the typed values agree.
  moeda.OnGetText = [](const TNField& f, bool) { return codeToText(codes::moeda(), f.Value()); };
  moeda.OnSetText = [](TNField& f, const QString& t) { f.setValue(textToCode(codes::moeda(), t)); };
  // Each of the three price-term fields tells the library page when it changes, so its prices
  // follow the new terms.
  for (TNField* f : {&margem, &acresc, &moeda})
    f->OnChange = [this](TNField&) { pgProd->termosMudaram(); };
  // The library page's label is refreshed on every open of the master.
  pgProd->atualizarRotulo();
}

// Only consult turns into edit; an insert or edit action is left as it was. For example, a client
// opened with faCon that clones a solution returns faEdt.
void TfchCli::solucoesMudaram() {
  if (CadRet.DBAction == TDBFormAction::faCon)
    CadRet.DBAction = TDBFormAction::faEdt;
}

void TfchCli::ClonarFormulacao() {
  if (!btnClonarForm->isEnabled())
    return;
  // The current solution's FORM_ID is passed to the copy dialog. A return of 0 means nothing was
  // copied, so nothing is reopened or marked.
  const int novo = TdlgCopiarForm::Exb(contexto(), pgForm->ds->FieldByName(QStringLiteral("FORM_ID")).Value().toInt(), this);
  if (novo == 0)
    return;
  // The solutions list is reopened with the new solution's id before the client is marked as
  // changed.
  pgForm->reabrir(novo);
  solucoesMudaram();
}

void TfchCli::AtualizarTodas() {
  if (!btnAtualizarTodas->isEnabled())
    return;
  // atualizarTodas gives no result, so the client is always marked as changed. multiComandos below
  // marks it only when it returns true.
  LoteCliente::atualizarTodas(*this, *pgForm);
  solucoesMudaram();
}

void TfchCli::MultiComandos() {
  if (!btnMultiComandos->isEnabled())
    return;
  if (LoteCliente::multiComandos(*this, *pgForm))
    solucoesMudaram();
}

// The left join keeps clients that have no solutions. count(Form_Id) ignores the nulls, so such a
// client shows ct_Form 0. The group by refers to the seven client columns by position.
const QString TfchCliClass::kSqlLista = QStringLiteral(
    "select C.Cli_Id, C.Cli_Nome, C.Cli_Cod, C.Cli_Fabr_Cod, C.Cli_RS, C.Cli_Cidade, C.Cli_UF, "
    "count(Form_Id) as ct_Form from Cli as C left join Form as F on (C.Cli_Id = F.Cli_Id) "
    "group by 1,2,3,4,5,6,7 order by C.Cli_Nome ");

// The client list is opened with this class, so it can open client forms from its rows.
void TfchCliClass::List() const {
  TlstCli::exb(this);
}

} // namespace qv
