/*
 * Edits one solution as a paged record form whose master page is bound to the solution document's
 * main rows, with lookups for clients and users. SolutionDocument owns the rows and does the work
 * of optimising and updating the library. This form builds the pages, formats the fields whenever
 * the master opens, and keeps the caption, labels and totals in step with the document's signals.
 * Every piece of work runs through comPaginaFechada, which closes the visible page's rows before
 * it and reopens them after. The class part asks for the solution type before an insert when the
 * caller has not supplied one.
 */
#include "solutions/ui/TfchForm.h"

#include "data/CodeTables.h"
#include "data/EUserException.h"
#include "data/NDBDicDomain.h"
#include "frame/SqlTrace.h"
#include "framework/Ampulheta.h"
#include "framework/DisplayFormat.h"
#include "framework/NDataSetModel.h"
#include "framework/TdlgDBErro.h"
#include "solutions/DocRows.h"
#include "solutions/ui/AmbienteSolucoes.h"
#include "solutions/ui/DlgOtimizando.h"
#include "solutions/ui/PainelInviabilidade.h"
#include "solutions/ui/TdlgSelTipForm.h"
#include "solutions/ui/TlstForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

using namespace rows;

namespace {

// The label's mnemonic moves focus to the editor it names.
QLabel* rotulo(const QString& text, QWidget* buddy) {
  auto* l = new QLabel(text);
  l->setBuddy(buddy);
  return l;
}

// The editor is painted in the window colour so it reads as fixed; it still takes focus on a
// click, but not on Tab.
TNDBEdit* somenteLeitura(TNDBEdit* e) {
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Window));
  e->setPalette(p);
  return e;
}

} // namespace

TfchForm::TfchForm(const TNContexto& ctx) : TNdlgFichaPags(ctx), m_ambiente(ctx.servico<AmbienteSolucoes>()) {
  setWindowTitle(QStringLiteral("Solução"));
  // The connection is kept in a member so that the reference db stays valid for every object built
  // from it below.
  m_db = ctx.conexao();
  const QSqlDatabase& db = m_db;
  m_doc = std::make_unique<SolutionDocument>(db, ctx.prompter(), this);
  // Hidden editors (batch runs) neither ask nor tell; showing the window turns that on.
  m_doc->setVisible(false);
  m_doc->setDirTemp(m_ambiente.dirTemp);
  // When a service is missing, the rate falls back to 1.0, and it counts as defined when no
  // checker is given.
  m_doc->setCotDolarConfig(m_ambiente.cotDolar ? m_ambiente.cotDolar() : 1.0,
                           !m_ambiente.cotDolarDefinida || m_ambiente.cotDolarDefinida());
  // Without a time-limit service the document receives 0.0.
  m_doc->setTempoLimite(m_ambiente.tempoLimite ? m_ambiente.tempoLimite() : 0.0);
  // The window keeps painting while a long solve runs, and the user may cancel it.
  m_doc->executarSolve = [this](const std::function<void()>& trabalho) {
    DlgOtimizando::executar(this, trabalho, [this] { m_doc->CancelarOtimizacao(); });
  };
  // Rows the database refuses are shown in the database-error dialog, using the form's dictionary.
  m_doc->aoRecusarLinha = [this](const TNDelta& delta, const EDatabaseError& e, UpdateKind k) {
    TdlgDBErro::exb(delta, e.message(), Dic, k, &prompter(), this);
  };
  m_views = std::make_unique<SolutionViews>(db, *m_doc);
  // dtsMestre and every editor bound to it show the document's main row set.
  BindMestre(m_doc->sdForm());
  // Field formatting is applied again each time the master rows open.
  m_doc->sdForm().events.AfterOpen = [this](TNDataSet&) { formatarMestre(); };
  // Reconcile errors from this view go to the form's common handler.
  m_views->sdRFPN().events.OnReconcileError = [this](TNDataSet& d, const TNDelta& delta,
                                                     const EDatabaseError& e, UpdateKind k) {
    return sdReconcileError(d, delta, e, k);
  };

  m_sdCli = std::make_unique<TNSimpleDataSet>(db);
  // The client rows also carry the addition and margin columns, which AfterOpen below hides.
  m_sdCli->setCommandText(QStringLiteral(
      "select CLI_ID, CLI_NOME, Cli.Cli_Prods_Acresc, Cli.Cli_Prods_Margem from CLI order by Cli_Nome"));
  m_sdUsr = std::make_unique<TNSimpleDataSet>(db);
  m_sdUsr->setCommandText(
      QStringLiteral("select USR.USR_ID, USR_NOME, Emp_Nome, Usr_Padrao from USR left join "
                     "Emp on Emp.Emp_Id = Usr.Emp_Id order by Usr_Nome, Emp_Nome"));
  // The drop-down lists show their names only (and, for users, company and default mark).
  m_sdCli->events.AfterOpen = [](TNDataSet& ds) {
    // Every field is hidden first, then only the name is shown again.
    for (int i = 0; i < ds.FieldCount(); ++i)
      ds.Fields(i).setVisible(false);
    TNField& nome = ds.FieldByName(QStringLiteral("CLI_NOME"));
    nome.setVisible(true);
    nome.setDisplayLabel(QStringLiteral("Cliente"));
  };
  m_sdUsr->events.AfterOpen = [](TNDataSet& ds) {
    ds.FieldByName(QStringLiteral("USR_ID")).setVisible(false);
    ds.FieldByName(QStringLiteral("USR_NOME")).setDisplayLabel(QStringLiteral("Usuário"));
    ds.FieldByName(QStringLiteral("EMP_NOME")).setDisplayLabel(QStringLiteral("Empresa"));
    TNField& padrao = ds.FieldByName(QStringLiteral("USR_PADRAO"));
    padrao.setDisplayLabel(QStringLiteral("Padrão"));
    // The default flag is shown as text through TextoBOOL instead of as a raw value.
    padrao.OnGetText = [](const TNField& f, bool) { return TextoBOOL(f.Value(), true); };
  };

  // Pages are built in tab order; criarPaginaMestre renames tab 0, so the master page must come
  // first.
  criarPaginaMestre();
  criarPaginaNutr();
  criarPaginaProd();
  criarPaginaSol();
  criarPaginaAnl();
  criarBotoes();
  connect(pgc, &QTabWidget::currentChanged, this, &TfchForm::paginaMostrada);
  connect(m_doc.get(), &SolutionDocument::formChanged, this, [this] {
    atualizarCaption();
    atualizarRotulos();
    atualizarTotais();
  });
  // Edits to the master row refresh the caption and labels; the totals follow formChanged only.
  connect(dtsMestre, &TNDataSource::dataChanged, this, [this] {
    atualizarCaption();
    atualizarRotulos();
  });
  // Each rfpPosted signal refreshes the warning.
  connect(m_doc.get(), &SolutionDocument::rfpPosted, this, &TfchForm::atualizarAviso);
  resize(960, 640);
  setMinimumSize(920, 600);
}

TfchForm::~TfchForm() {
  // The windows and models over the rows go before the rows: every grid and lookup shows a
  // dataset that this form's document, views and lookups own.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  m_mdlSolRFP.reset();
  m_mdlAnl.reset();
}

void TfchForm::criarPaginaMestre() {
  pgc->setTabText(0, QStringLiteral("Formulação"));
  auto* grid = new QGridLayout;
  edtNome = new TNDBEdit;
  edtNome->bind(dtsMestre, QStringLiteral("FORM_NOME"));
  edtCod = new TNDBEdit;
  edtCod->bind(dtsMestre, QStringLiteral("FORM_COD"));
  edtCod->setMaximumWidth(140);
  auto* edtDataCad = somenteLeitura(new TNDBEdit);
  edtDataCad->bind(dtsMestre, QStringLiteral("FORM_DATACAD"));
  auto* edtDhua = somenteLeitura(new TNDBEdit);
  edtDhua->bind(dtsMestre, QStringLiteral("FORM_DHUA"));
  lkpCli = new TNDBLookupComboBox;
  // The lookup stores CLI_ID in the master row and lists names taken from m_sdCli.
  lkpCli->setDataSource(dtsMestre, QStringLiteral("CLI_ID"), QStringLiteral("CLI_NOME"));
  lkpCli->setGridDataSet(m_sdCli.get(), QStringLiteral("CLI_ID"), QStringLiteral("CLI_NOME"));
  cmbTipo = new TNDBComboBox(codes::tipoForm());
  cmbTipo->bind(dtsMestre, QStringLiteral("FORM_TIPO"));
  // The type is set when the record is inserted and is only shown here, never edited.
  cmbTipo->setReadOnly(true);
  cmbTipo->setEnabled(false);
  auto* edtStatus = somenteLeitura(new TNDBEdit);
  edtStatus->bind(dtsMestre, QStringLiteral("FORM_OTIMIZSTATUS"));
  lkpUsr = new TNDBLookupComboBox;
  lkpUsr->setDataSource(dtsMestre, QStringLiteral("USR_ID"), QStringLiteral("USR_NOME"));
  lkpUsr->setGridDataSet(m_sdUsr.get(), QStringLiteral("USR_ID"), QStringLiteral("USR_NOME"));
  // The second button appears only when the environment provides a client list; once that returns,
  // the client rows are read again so that new or renamed clients appear.
  if (m_ambiente.listaClientes) {
    lkpCli->setSpdBtn2Visible(true);
    lkpCli->spdBtn2()->setToolTip(QStringLiteral("Cadastro de Clientes / Grupos de Soluções"));
    connect(lkpCli, &TNDBLookupComboBox::OnSpdBtn2Click, this, [this] {
      m_ambiente.listaClientes();
      m_sdCli->Close();
      m_sdCli->Open();
    });
  }
  if (m_ambiente.listaUsuarios) {
    lkpUsr->setSpdBtn2Visible(true);
    lkpUsr->spdBtn2()->setToolTip(QStringLiteral("Cadastro de Usuários"));
    connect(lkpUsr, &TNDBLookupComboBox::OnSpdBtn2Click, this, [this] {
      m_ambiente.listaUsuarios();
      m_sdUsr->Close();
      m_sdUsr->Open();
    });
  }

  // r is the grid row; the r++ on each row's last cell moves to the next one, so row 0 holds the
  // name in columns 1 to 3 and the code in column 5.
  int r = 0;
  grid->addWidget(rotulo(QStringLiteral("Formulação"), edtNome), r, 0);
  grid->addWidget(edtNome, r, 1, 1, 3);
  grid->addWidget(rotulo(QStringLiteral("Código"), edtCod), r, 4);
  grid->addWidget(edtCod, r++, 5);
  grid->addWidget(rotulo(QStringLiteral("Data e Hora de Cadastro"), edtDataCad), r, 0);
  grid->addWidget(edtDataCad, r, 1);
  grid->addWidget(rotulo(QStringLiteral("Data e Hora de Modificação"), edtDhua), r, 2);
  grid->addWidget(edtDhua, r++, 3);
  grid->addWidget(rotulo(QStringLiteral("Cliente / Grupo de Soluções"), lkpCli), r, 0);
  grid->addWidget(lkpCli, r, 1, 1, 3);
  grid->addWidget(rotulo(QStringLiteral("Tipo de Formulação"), cmbTipo), r, 4);
  grid->addWidget(cmbTipo, r++, 5);
  grid->addWidget(rotulo(QStringLiteral("Usuário"), lkpUsr), r, 0);
  grid->addWidget(lkpUsr, r, 1, 1, 3);
  grid->addWidget(rotulo(QStringLiteral("Otimização"), edtStatus), r, 4);
  grid->addWidget(edtStatus, r++, 5);

  auto* grpOpc = new QGroupBox(QStringLiteral("Opções de Restrição do Otimizador"));
  auto* opc = new QVBoxLayout(grpOpc);
  chkRestrIcp = new TNDBCheckBox(
      QStringLiteral("incompatibilidade de matérias-primas\n(pode desabilitar a Análise de Sensibilidade)"));
  chkRestrIcp->bind(dtsMestre, QStringLiteral("FORM_RESTRICP"));
  chkRestrProd = new TNDBCheckBox(QStringLiteral("quantidade de matérias-primas"));
  chkRestrProd->bind(dtsMestre, QStringLiteral("FORM_RESTRPROD"));
  chkRestrProdOpc = new TNDBCheckBox(QStringLiteral("matérias-primas opcionais"));
  chkRestrProdOpc->bind(dtsMestre, QStringLiteral("FORM_RESTRPRODOPC"));
  chkRestrProdInt = new TNDBCheckBox(QStringLiteral("quantidade de matérias-primas em inteiros"));
  chkRestrProdInt->bind(dtsMestre, QStringLiteral("FORM_RESTRPRODINT"));
  // The casts give the initializer list a single element type.
  for (QWidget* w : {static_cast<QWidget*>(chkRestrIcp), static_cast<QWidget*>(chkRestrProd),
                     static_cast<QWidget*>(chkRestrProdOpc), static_cast<QWidget*>(chkRestrProdInt)})
    opc->addWidget(w);
  chkCliProdAtual = new TNDBCheckBox(QStringLiteral("Biblioteca atualizada"));
  chkCliProdAtual->bind(dtsMestre, QStringLiteral("FORM_CLIPRODATUAL"));
  chkCliProdAtual->setToolTip(
      QStringLiteral("Status de atualização das Matérias-Primas.\nIndica que os custos e "
                     "as composições estão iguais às da Biblioteca do Cliente."));
  chkCliProdTodos =
      new TNDBCheckBox(QStringLiteral("Matérias-Primas atualizadas com a Biblioteca do Cliente"));
  chkCliProdTodos->bind(dtsMestre, QStringLiteral("FORM_CLIPRODTODOS"));
  chkCliProdTodos->setToolTip(
      QStringLiteral("Indica que os ingredientes da biblioteca do cliente foram selecionados na formulação, "
                     "ainda que tenham sido removidos em um segundo momento."));
  // The two library flags are display only: with mouse and focus off the user cannot toggle them,
  // yet they stay bound.
  for (TNDBCheckBox* c : {chkCliProdAtual, chkCliProdTodos}) {
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    c->setFocusPolicy(Qt::NoFocus);
  }
  auto* grpBib = new QGroupBox(QStringLiteral("Biblioteca"));
  auto* bib = new QVBoxLayout(grpBib);
  bib->addWidget(chkCliProdAtual);
  bib->addWidget(chkCliProdTodos);
  bib->addStretch();
  grid->addWidget(grpOpc, r, 0, 1, 3);
  grid->addWidget(grpBib, r++, 3, 1, 3);

  edtArea = new TNDBEdit;
  edtArea->bind(dtsMestre, QStringLiteral("FORM_AREA"));
  edtUnidArea = new TNDBEdit;
  edtUnidArea->bind(dtsMestre, QStringLiteral("FORM_UNIDAREA"));
  edtCotDolar = new TNDBEdit;
  edtCotDolar->bind(dtsMestre, QStringLiteral("FORM_COTDOLAR"));
  grid->addWidget(rotulo(QStringLiteral("Área"), edtArea), r, 0);
  grid->addWidget(edtArea, r, 1);
  grid->addWidget(rotulo(QStringLiteral("Unidade"), edtUnidArea), r, 2);
  grid->addWidget(edtUnidArea, r, 3);
  grid->addWidget(rotulo(QStringLiteral("Cotação US$"), edtCotDolar), r, 4);
  grid->addWidget(edtCotDolar, r++, 5);

  edtCusto = somenteLeitura(new TNDBEdit);
  edtCusto->bind(dtsMestre, QStringLiteral("FORM_CUSTO"));
  edtPreco = somenteLeitura(new TNDBEdit);
  edtPreco->bind(dtsMestre, QStringLiteral("FORM_PRECO"));
  edtQt = somenteLeitura(new TNDBEdit);
  edtQt->bind(dtsMestre, QStringLiteral("FORM_QT"));
  lblCusto = rotulo(QStringLiteral("Custo ($ / ton)"), edtCusto);
  lblPreco = rotulo(QStringLiteral("Preço ($ / ton)"), edtPreco);
  grid->addWidget(lblCusto, r, 0);
  grid->addWidget(edtCusto, r, 1);
  grid->addWidget(lblPreco, r, 2);
  grid->addWidget(edtPreco, r, 3);
  grid->addWidget(rotulo(QStringLiteral("Quantidade"), edtQt), r, 4);
  grid->addWidget(edtQt, r++, 5);

  auto* memo = new TNDBMemo;
  memo->bind(dtsMestre, QStringLiteral("FORM_OBS"));
  grid->addWidget(rotulo(QStringLiteral("Observações"), memo), r, 0, Qt::AlignTop);
  grid->addWidget(memo, r++, 1, 1, 5);
  // Columns 1 and 3 grow twice as fast as column 5; the label columns do not grow.
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 2);
  grid->setColumnStretch(5, 1);
  grid->setColumnMinimumWidth(1, 150);
  grid->setColumnMinimumWidth(3, 150);
  grid->setColumnMinimumWidth(5, 110);
  corpo->addLayout(grid);
}

void TfchForm::criarBotoes() {
  btnOtimizar = new QPushButton(QStringLiteral("Otimizar"));
  btnAtualizarBib = new QPushButton(QStringLiteral("Atualizar Biblioteca"));
  btnImportarBib = new QPushButton(QStringLiteral("Importar Biblioteca do Cliente"));
  // If the bottom panel's layout is not a QHBoxLayout, the buttons are still created and connected
  // but never placed.
  auto* barra = qobject_cast<QHBoxLayout*>(panelB->layout());
  int pos = 0;
  for (QPushButton* b : {btnOtimizar, btnAtualizarBib, btnImportarBib}) {
    b->setAutoDefault(false);
    if (barra)
      barra->insertWidget(pos++, b);
  }
  if (barra)
    barra->insertStretch(pos);
  connect(btnOtimizar, &QPushButton::clicked, this, [this] { Otimizar(); });
  connect(btnAtualizarBib, &QPushButton::clicked, this, &TfchForm::AtualizarBiblioteca);
  connect(btnImportarBib, &QPushButton::clicked, this, &TfchForm::ImportarBiblioteca);
}

// One entry per column for the form's life: the pages format their fields at every showing.
TNDBDicField& TfchForm::dicCampo(const QString& name, const TNDBDicDomain& domain) {
  // On the first call operator[] creates an empty entry that is then filled; later calls reuse it
  // and ignore the domain passed.
  auto& campo = m_dicCampos[name];
  if (!campo)
    campo = std::make_unique<TNDBDicField>(name, domain);
  return *campo;
}

void TfchForm::formatarMestre() {
  TNSimpleDataSet& f = m_doc->sdForm();
  // Uses the form's own dictionary when one is set, the context's otherwise.
  AplicarDicionario(f, Dic ? *Dic : contexto().dic());
  m_doc->LigarRegistro();
  f.FieldByName(QStringLiteral("FORM_COTDOLAR")).setDisplayFormat(QStringLiteral("0.00##"));
  f.FieldByName(QStringLiteral("FORM_TOLNUTR_MINMAX")).setDisplayFormat(QStringLiteral("0.#### \"p.p.\""));
  f.FieldByName(QStringLiteral("FORM_TOLNUTR_MINMAX")).setEditFormat(QStringLiteral("0.####"));
  f.FieldByName(QStringLiteral("FORM_PRODS_MARGEM")).setDisplayFormat(QStringLiteral("0.0## %"));
  f.FieldByName(QStringLiteral("FORM_PRODS_MARGEM")).setEditFormat(QStringLiteral("0.0##"));
  f.FieldByName(QStringLiteral("FORM_PRODS_ACRESC")).setDisplayFormat(QStringLiteral("$ #,0.00"));
  f.FieldByName(QStringLiteral("FORM_PRODS_ACRESC")).setEditFormat(QStringLiteral("0.00"));
  // Cost and price per tonne for a blend, in total for a fertilisation plan.
  const auto porTonelada = [this](const TNField& fld, bool) {
    if (fld.IsNull())
      return QString();
    const QString t = QLocale().toCurrencyString(fld.AsFloat());
    return m_doc->tipo() == tfForm ? t + QStringLiteral(" / ton") : t;
  };
  f.FieldByName(QStringLiteral("FORM_CUSTO")).OnGetText = porTonelada;
  f.FieldByName(QStringLiteral("FORM_PRECO")).OnGetText = porTonelada;
  // A blend is always 100 %; a plan's total is kept in kilograms and shown in tonnes.
  f.FieldByName(QStringLiteral("FORM_QT")).OnGetText = [this](const TNField& fld, bool) {
    if (fld.IsNull())
      return QString();
    if (m_doc->tipo() == tfForm)
      return FormatFloat(QStringLiteral("0.00"), fld.AsFloat()) + QStringLiteral(" %");
    return FormatFloat(QStringLiteral("#,###,##0.00"), fld.AsFloat() / 1000.0) + QStringLiteral(" ton");
  };
  // Either tolerance field changing repaints the nutrient grid's viewport.
  const auto repintar = [this](TNField&) { grdNutr->viewport()->update(); };
  f.FieldByName(QStringLiteral("FORM_TOLNUTR")).OnChange = repintar;
  f.FieldByName(QStringLiteral("FORM_TOLNUTR_MINMAX")).OnChange = repintar;
  // A change of type, optimisation status or library flag refreshes the window title.
  for (const char* n : {"FORM_TIPO", "FORM_OTIMIZSTATUS", "FORM_CLIPRODATUAL"})
    f.FieldByName(QLatin1String(n)).OnChange = [this](TNField&) { atualizarCaption(); };
}

void TfchForm::PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues) {
  // The lookup rows are opened before the base class prepares the record.
  m_sdCli->Open();
  m_sdUsr->Open();
  TNdlgBaseFicha::PrepararDataSet(action, keyFields, keyValues);
}

void TfchForm::showEvent(QShowEvent* e) {
  TNdlgFichaPags::showEvent(e);
  // The document starts asking and telling only from here on, and its detail rows open after that.
  m_doc->setVisible(true);
  m_doc->AbrirDetalhes();
  // When editing a saved solution (id not 0), the results page is refreshed if VerificarCotacao
  // returns true.
  if (DBFormAction == TDBFormAction::faEdt && m_doc->formId() != 0 && m_doc->VerificarCotacao())
    mostrarResultados();
  atualizarCaption();
  atualizarRotulos();
  atualizarTotais();
}

void TfchForm::cdsAfterPost(TNDataSet& ds) {
  // The status is read before the base post changes it; AposInserir runs only for a row that was
  // inserted and ends Unmodified after the base's post.
  const bool novo = ds.UpdateStatus() == TNUpdateStatus::Inserted;
  TNdlgBaseFicha::cdsAfterPost(ds);
  if (novo && ds.UpdateStatus() == TNUpdateStatus::Unmodified)
    m_doc->AposInserir();
}

// Leaving the first page saves the solution; a refused save is shown and the page still
// changes, the row staying unsaved.
bool TfchForm::PodeMudarPagina(bool) {
  if (pgc->currentWidget() != pgMestre)
    SalvarMestre();
  // The page change is never blocked.
  return true;
}

void TfchForm::atualizarCaption() {
  setWindowTitle(m_doc->Caption());
}

void TfchForm::atualizarRotulos() {
  const bool form = m_doc->tipo() == tfForm;
  // The suffix is per tonne for a blend and a plain "$" for a plan.
  const QString sufixo = form ? QStringLiteral("($ / ton)") : QStringLiteral("($)");
  lblCusto->setText(QStringLiteral("Custo ") + sufixo);
  lblPreco->setText(QStringLiteral("Preço ") + sufixo);
  // The currency is read only when the master has a row; otherwise the value is invalid and toInt
  // gives 0.
  const QVariant moeda = m_doc->sdForm().Active() && !m_doc->sdForm().IsEmpty()
                             ? cur(m_doc->sdForm(), "FORM_PRODS_MOEDA")
                             : QVariant();
  if (lblAcresc)
    lblAcresc->setText(
        QStringLiteral("Acréscimo (%1)").arg(codes::moedaSimbolo().value(moeda.toInt() == 1 ? 1 : 0)));
}

void TfchForm::atualizarTotais() {
  // Nothing happens until the totals labels exist and the master holds a row.
  if (!lblSolCusto || !m_doc->sdForm().Active() || m_doc->sdForm().IsEmpty())
    return;
  const TNDataSet& f = m_doc->sdForm();
  lblSolCusto->setText(f.FieldByName(QStringLiteral("FORM_CUSTO")).DisplayText());
  const double custo = cur(f, "FORM_CUSTO").toDouble();
  const double cot = cur(f, "FORM_COTDOLAR").toDouble();
  // The dollar cost is cost divided by rate, so 500 at a rate of 5.0 shows 100; with a rate of 0
  // the plain cost is shown.
  lblSolCustoDolar->setText(TextoMoeda(cot != 0.0 ? custo / cot : custo, 1));
  lblSolPreco->setText(f.FieldByName(QStringLiteral("FORM_PRECO")).DisplayText());
  lblSolQt->setText(f.FieldByName(QStringLiteral("FORM_QT")).DisplayText());
}

bool TfchForm::Otimizar() {
  // The wait cursor lasts for the whole call, the cost prompt included.
  Ampulheta ampulheta;
  // The row is saved first, and a solution without an id (0) is not optimised.
  if (!SalvarMestre() || m_doc->formId() == 0)
    return false;
  // With no configured rate, dollar prices need one first; the answer becomes the
  // configured rate and goes into the solution with the results.
  std::optional<double> cotacao;
  if (m_doc->precisaCotacao()) {
    cotacao = m_doc->PedirCotacao();
    if (!cotacao)
      return false;
    if (m_ambiente.definirCotDolar)
      m_ambiente.definirCotDolar(*cotacao);
    m_doc->setCotDolarConfig(*cotacao, true);
  }
  bool ok = false;
  // The rate is captured by copy and the result by reference, so ok is set inside the work.
  comPaginaFechada([this, &ok, cotacao] {
    m_explicacao.reset();
    ok = m_doc->Otimizar(m_ambiente.otimizador, cotacao);
    // Without a blend the results page tells why.
    if (ok || m_doc->status() == SolutionDocument::stInviavel)
      pgc->setCurrentWidget(tsSol);
  });
  return ok;
}

void TfchForm::mostrarExplicacao() {
  // Any result other than infeasible clears the panel.
  if (m_doc->status() != SolutionDocument::stInviavel) {
    pnlInviavel->limpar();
    return;
  }
  try {
    // The explanation is computed once for each infeasible result and cached; Otimizar drops it
    // before every run.
    if (!m_explicacao)
      m_explicacao = std::make_unique<ExplicacaoInviavel>(
          ExplicacaoSolucao::explicar(*m_doc, m_ambiente.otimizador, m_ambiente.dirTemp));
    // When the explanation finds no conflict, the panel also gets the text semConflito produces.
    pnlInviavel->mostrar(*m_explicacao,
                         m_explicacao->inviavel ? QString() : ExplicacaoSolucao::semConflito(*m_explicacao));
  } catch (const EUserException&) {
    pnlInviavel->limpar(); // rules the optimisation refuses: it has told the user why
  }
}

bool TfchForm::aplicarAlteracao(const AlteracaoProposta& a) {
  try {
    // Either error type is shown to the user and the call returns false.
    return ExplicacaoSolucao::aplicar(*m_doc, a);
  } catch (const EUserException& e) {
    prompter().error(e.message());
  } catch (const EDatabaseError& e) {
    prompter().error(e.message());
  }
  return false;
}

void TfchForm::Atualizar_Prod() {
  m_doc->Atualizar_Prod();
}

void TfchForm::AtualizarBiblioteca() {
  // The row is saved before the wait cursor starts; nothing runs for a solution without an id.
  if (!SalvarMestre() || m_doc->formId() == 0)
    return;
  Ampulheta ampulheta;
  bool recalculou = false;
  comPaginaFechada([this, &recalculou] { recalculou = m_doc->AtualizarBiblioteca(); });
  // The results page is reread only when the document reports a recalculation.
  if (recalculou)
    mostrarResultados();
}

void TfchForm::ImportarBiblioteca() {
  if (!SalvarMestre() || m_doc->formId() == 0)
    return;
  Ampulheta ampulheta;
  bool recalculou = false;
  comPaginaFechada([this, &recalculou] { recalculou = m_doc->ImportarBiblioteca(); });
  if (recalculou)
    mostrarResultados();
}

// After a recalculation the results page shows the new figures: read again when it is the
// page in front, brought to the front otherwise.
void TfchForm::mostrarResultados() {
  // Switching tabs shows the page; the results page that is already in front is closed and opened
  // again instead.
  if (pgc->currentWidget() != tsSol) {
    pgc->setCurrentWidget(tsSol);
    return;
  }
  // If the page cannot be closed, it is not reopened.
  if (fecharPagina(tsSol))
    abrirPagina(tsSol);
}

// The shown page's rows are put away (a pending row posted) while the document works on
// the solution, and read again afterwards, also when the work fails. A pending row that
// cannot be posted stops the work: its message is shown and nothing else runs.
void TfchForm::comPaginaFechada(const std::function<void()>& trabalho) {
  // The page that was opened is closed, and the page currently in front is the one reopened.
  if (!fecharPagina(m_paginaAberta))
    return;
  try {
    trabalho();
  } catch (...) {
    // A failed reopen is swallowed so that the rethrow carries the work's own error.
    try {
      abrirPagina(pgc->currentWidget());
    } catch (...) {
      // the first error is the one to report
    }
    throw;
  }
  // Normal path: once the work succeeds, the front page is reopened.
  abrirPagina(pgc->currentWidget());
}

// ---- class

void TfchFormClass::List() const {
  // Opens the solution list window for this class.
  TlstForm::exb(this);
}

void TfchFormClass::AcrescentarTipo(QString& fields, QVariant& values, int tipo) {
  // For example, fields "Cli_Id" with value 5 and type 1 become "Cli_Id; Form_Tipo" and [5, 1];
  // empty fields with an invalid value become "Form_Tipo" and [1].
  fields = fields.trimmed().isEmpty() ? QStringLiteral("Form_Tipo") : fields + QStringLiteral("; Form_Tipo");
  QVariantList lista;
  // An existing list is extended, a single value is wrapped, and an invalid value adds nothing.
  if (values.typeId() == QMetaType::QVariantList)
    lista = values.toList();
  else if (values.isValid())
    lista << values;
  lista << tipo;
  values = lista;
}

TCadRet TfchFormClass::exbModalPropSpecParam(TDBFormAction action, const QString& keyFields,
                                             const QVariant& keyValues, const QString& fields,
                                             const QVariant& values, const QString& readOnlyFields,
                                             const QString& retFields, const QString& paramNames,
                                             const QVariant& paramValues, TNDBDic* dic) const {
  QString campos = fields;
  QVariant valores = values;
  // The type is asked for only when inserting.
  if (action == TDBFormAction::faInc) {
    bool temTipo = false;
    // Names are trimmed and compared case-insensitively, so " form_tipo" counts as present.
    for (const QString& n : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      temTipo = temTipo || n.trimmed().compare(QLatin1String("Form_Tipo"), Qt::CaseInsensitive) == 0;
    if (!temTipo) {
      int tipo = 0;
      if (!TdlgSelTipForm::exb(tipo)) {
        // If the chooser is cancelled, a consult-action result carrying the key fields is returned
        // and the form is never shown.
        TCadRet r;
        r.DBAction = TDBFormAction::faCon;
        r.KeyFields = keyFields;
        return r;
      }
      AcrescentarTipo(campos, valores, tipo);
    }
  }
  // The base class receives the fields with the chosen type appended.
  return TNdlgFichaClass::exbModalPropSpecParam(action, keyFields, keyValues, campos, valores, readOnlyFields,
                                                retFields, paramNames, paramValues, dic);
}

} // namespace qv
