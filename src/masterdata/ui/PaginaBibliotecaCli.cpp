/*
 * Builds the client form's "Matérias Primas" tab and keeps two datasets in step with it: the
 * client's library (m_bib) and the composition of the raw material on the current library row
 * (m_comp). The library is open only while this tab is current and the client record has an id,
 * and it closes when another tab is chosen. Each open reformats the columns through AfterOpen
 * hooks that are chained after any hook already set. Moving between library rows reopens the
 * composition only when the product id changes; m_prodComp tracks that id, and header rows count
 * as 0. Actions whose dialogs write library rows close both datasets first and open them again
 * afterwards, and every dataset call goes through tentar, which turns user and database errors
 * into messages.
 */
#include "masterdata/ui/PaginaBibliotecaCli.h"

#include "reports/biblioteca/ui/TdlgRptProd.h"

#include "data/CodeTables.h"
#include "data/EUserException.h"
#include "data/NDBDicDomain.h"
#include "frame/DataServices.h"
#include "framework/DisplayFormat.h"
#include "framework/NDataSetModel.h"
#include "framework/NdlgFicha.h"
#include "framework/TNSplitter.h"
#include "masterdata/BibliotecaCliente.h"
#include "masterdata/ComposicaoCliProd.h"
#include "masterdata/PrecoBibliotecaCliente.h"
#include "masterdata/ui/TdlgSolMicro.h"
#include "masterdata/ui/TfchProd.h"
#include "masterdata/ui/TfchSelCliProd.h"
#include "solutions/DocRows.h"
#include "solutions/SolutionViews.h"
#include "solutions/ui/AmbienteSolucoes.h"
#include "solutions/ui/GradeGrupos.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The field is used three times: the currency combo binds to it, preco() passes it as the pricing
// currency, and atualizarRotulo reads it to pick the surcharge label.
const QString kCliProdsMoeda = QStringLiteral("CLI_PRODS_MOEDA");

using grade::esconderTodos;
using grade::mostrar;

// The dictionary does not know the library's columns: their domains are fixed here.
const TNDBDicField& dicLibrary(const char* name) {
  // Function-local statics are built once and live until the program ends, so the pointers given
  // to setDicField stay valid however often the dataset is reopened.
  static const TNDBDicField solInt(QStringLiteral("RELCLIPROD_SOLINT"), domBOOL);
  static const TNDBDicField opc(QStringLiteral("RELCLIPROD_OPC"), domBOOL);
  static const TNDBDicField moeda(QStringLiteral("RELCLIPROD_MOEDA"), domMoeda);
  // Any name other than the two flag fields, RELCLIPROD_MOEDA included, gets the currency field.
  const QLatin1String n(name);
  return n == QLatin1String("RELCLIPROD_SOLINT") ? solInt
         : n == QLatin1String("RELCLIPROD_OPC")  ? opc
                                                 : moeda;
}

} // namespace

PaginaBibliotecaCli::PaginaBibliotecaCli(TNdlgFichaPags& form, std::function<double()> cotDolar)
    : QObject(&form), m_form(form), m_cotDolar(std::move(cotDolar)),
      m_bib(std::make_unique<BibliotecaCliente>(form.contexto().conexao())),
      m_comp(std::make_unique<ComposicaoCliProd>(form.contexto().conexao())) {
  TNDataSet& bib = m_bib->sdRCP();
  // The hook already on the dataset is captured by value and runs first, so its work is kept.
  // Formatting then runs on every open, because each open may rebuild the fields and drop their
  // text handlers.
  bib.events.AfterOpen = [this, prev = bib.events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    formatarBiblioteca(ds);
  };
  TNDataSet& comp = m_comp->sdRPN();
  comp.events.AfterOpen = [this, prev = comp.events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    formatarComposicao(ds);
  };

  // The page is created without a parent; addTab further down reparents it into form.pgc, which
  // then owns it.
  pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsMatPrm"));
  auto* lay = new QVBoxLayout(pagina);
  auto* topo = new QHBoxLayout;
  btnOcultarGrupos = new QToolButton;
  btnOcultarGrupos->setObjectName(QStringLiteral("btnOcultarGrupos"));
  btnOcultarGrupos->setText(QStringLiteral("Ocultar Grupos"));
  btnOcultarGrupos->setCheckable(true);
  connect(btnOcultarGrupos, &QToolButton::toggled, this, &PaginaBibliotecaCli::setOcultarGrupos);
  auto* grpPreco = new QGroupBox(QStringLiteral("Ajuste de Preços"));
  auto* preco = new QHBoxLayout(grpPreco);
  cmbMoeda = new TNDBTextCombo(codes::moeda());
  cmbMoeda->setObjectName(QStringLiteral("cmbMoeda"));
  cmbMoeda->bind(form.dtsMestre, kCliProdsMoeda);
  lblAcresc = new QLabel(QStringLiteral("Acréscimo (R$)"));
  edtAcresc = new TNDBEdit;
  edtAcresc->setObjectName(QStringLiteral("edtAcresc"));
  edtAcresc->bind(form.dtsMestre, QStringLiteral("CLI_PRODS_ACRESC"));
  edtAcresc->setMaximumWidth(110);
  edtMargem = new TNDBEdit;
  edtMargem->setObjectName(QStringLiteral("edtMargem"));
  edtMargem->bind(form.dtsMestre, QStringLiteral("CLI_PRODS_MARGEM"));
  edtMargem->setMaximumWidth(90);
  grade::ajustePrecos(*preco, cmbMoeda, lblAcresc, edtAcresc, edtMargem);
  btnSelecionar = new QPushButton(QStringLiteral("Selecionar Matérias Primas"));
  btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
  btnSelecionar->setAutoDefault(false);
  connect(btnSelecionar, &QPushButton::clicked, this, &PaginaBibliotecaCli::Selecionar);
  edtAcresc->setMinimumWidth(80);
  edtMargem->setMinimumWidth(60);
  cmbMoeda->setMinimumWidth(80);
  // The label's widest text keeps its room, whichever currency it shows.
  lblAcresc->setMinimumWidth(lblAcresc->fontMetrics().horizontalAdvance(QStringLiteral("Acréscimo (US$)")));
  auto* comandos = new QVBoxLayout;
  comandos->addWidget(btnSelecionar);
  comandos->addWidget(btnOcultarGrupos, 0, Qt::AlignLeft);
  topo->addWidget(grpPreco);
  topo->addStretch();
  topo->addLayout(comandos);
  lay->addLayout(topo);

  auto* split = new TNSplitter(Qt::Horizontal);
  auto* grpProd = new QGroupBox(QStringLiteral("Matérias Primas selecionadas"));
  auto* lp = new QVBoxLayout(grpProd);
  // The lambda tells the model, row by row, whether a row is a group header. The two flag fields
  // are listed apart because they are the columns that the header-click handler below accepts as
  // markable.
  mdlProd = new ModeloGrupos(
      bib, {}, [this](int row) { return m_bib->cabecalho(row); },
      {QStringLiteral("RELCLIPROD_SOLINT"), QStringLiteral("RELCLIPROD_OPC")}, this);
  grdProd = grade::nova(mdlProd, false);
  grdProd->setObjectName(QStringLiteral("grdProd"));
  // Group header rows get the header style and every other row gets the small font; the same
  // cabecalho test also decides which rows linhaMudou treats as products.
  grdProd->OnDrawCell = [this](const QModelIndex& index, TNConfig::CellStyle& s) {
    if (m_bib->cabecalho(index.row()))
      grade::estiloCabecalho(*grdProd, s);
    else
      grade::fonte8(s);
  };
  // Clicking the header of a markable column offers the mark-all menu, and the state the user
  // chooses is applied to every row through MarcarTodos with that column's field name. Clicks on
  // other columns do nothing.
  connect(grdProd->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (!mdlProd->marcavel(column))
      return;
    const TNField* f = mdlProd->fieldOfColumn(column);
    const QString campo = f->FieldName();
    grade::menuMarcarTodos(&m_form, f->DisplayLabel(), [this, &campo](bool on) { MarcarTodos(campo, on); });
  });
  lp->addWidget(grdProd);
  split->addWidget(grpProd);
  auto* grpComp = new QGroupBox(QStringLiteral("Composição"));
  auto* lc = new QVBoxLayout(grpComp);
  mdlComp = new TNDataSetModel(comp, this);
  grdComp = grade::nova(mdlComp, false);
  grdComp->setObjectName(QStringLiteral("grdComp"));
  grdComp->OnDrawCell = [](const QModelIndex&, TNConfig::CellStyle& s) { grade::fonte8(s); };
  lc->addWidget(grdComp);
  grpComp->setMinimumWidth(200);
  split->addWidget(grpComp);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  lay->addWidget(split, 1);

  auto* base = new QHBoxLayout;
  btnNovaMatPrm = new QPushButton(QStringLiteral("Nova Matéria-Prima"));
  btnNovaMatPrm->setObjectName(QStringLiteral("btnNovaMatPrm"));
  btnNovaMatPrm->setAutoDefault(false);
  connect(btnNovaMatPrm, &QPushButton::clicked, this, &PaginaBibliotecaCli::NovaMateriaPrima);
  btnSolMicro = new QPushButton(QStringLiteral("Procurar Soluções de Micronutrientes"));
  btnSolMicro->setObjectName(QStringLiteral("btnSolMicro"));
  btnSolMicro->setAutoDefault(false);
  connect(btnSolMicro, &QPushButton::clicked, this, &PaginaBibliotecaCli::SolucoesMicronutrientes);
  btnRptCliProd = new QPushButton(QStringLiteral("Matérias-Primas"));
  btnRptCliProd->setObjectName(QStringLiteral("btnRptCliProd"));
  btnRptCliProd->setAutoDefault(false);
  connect(btnRptCliProd, &QPushButton::clicked, this,
          [this] { TdlgRptCliProd::Exb(m_form.contexto(), cliId(), &m_form); });
  base->addWidget(btnRptCliProd);
  base->addWidget(btnSolMicro);
  base->addStretch();
  base->addWidget(btnNovaMatPrm);
  lay->addLayout(base);
  form.pgc->addTab(pagina, QStringLiteral("Matérias Primas"));

  // A tab switch drives the opening and closing. Both scrolled and layoutChanged re-check the
  // current row, so the composition also follows the row after a regrouping. Any change in the
  // master record refreshes the surcharge label.
  connect(form.pgc, &QTabWidget::currentChanged, this, &PaginaBibliotecaCli::paginaMostrada);
  connect(&bib, &TNDataSet::scrolled, this, &PaginaBibliotecaCli::linhaMudou);
  connect(&bib, &TNDataSet::layoutChanged, this, &PaginaBibliotecaCli::linhaMudou);
  connect(form.dtsMestre, &TNDataSource::dataChanged, this, &PaginaBibliotecaCli::atualizarRotulo);
}

PaginaBibliotecaCli::~PaginaBibliotecaCli() = default;

bool PaginaBibliotecaCli::aberta() const {
  return m_bib->sdRCP().Active();
}

int PaginaBibliotecaCli::cliId() const {
  // A null CLI_ID reads as 0 here; Abrir and SolucoesMicronutrientes test IsNull before they rely
  // on the id.
  return m_form.mestre()->FieldByName(QStringLiteral("CLI_ID")).Value().toInt();
}

PrecoBibliotecaCliente PaginaBibliotecaCli::preco() const {
  const TNDataSet& cli = *m_form.mestre();
  // With no exchange-rate callback, 1.0 is passed as the rate.
  return PrecoBibliotecaCliente(
      m_cotDolar ? m_cotDolar() : 1.0, cli.FieldByName(QStringLiteral("CLI_PRODS_ACRESC")).Value(),
      cli.FieldByName(QStringLiteral("CLI_PRODS_MARGEM")).Value(), cli.FieldByName(kCliProdsMoeda).Value());
}

// Only EUserException and EDatabaseError are caught; any other exception leaves the method. After
// a caught error the caller carries on, so steps such as the Abrir at the end of Selecionar still
// run.
void PaginaBibliotecaCli::tentar(const std::function<void()>& f) {
  try {
    f();
  } catch (const EUserException& e) {
    m_form.prompter().error(e.message());
  } catch (const EDatabaseError& e) {
    m_form.prompter().error(e.message());
  }
}

void PaginaBibliotecaCli::paginaMostrada() {
  if (m_form.pgc->currentWidget() == pagina)
    Abrir();
  else
    Fechar();
}

void PaginaBibliotecaCli::Abrir() {
  // This returns early when the library is already open, or when the client has no id yet because
  // its record has not been saved.
  if (aberta() || m_form.mestre()->FieldByName(QStringLiteral("CLI_ID")).IsNull())
    return;
  tentar([this] {
    m_bib->Abrir(cliId(), preco());
    // The dataset is freshly opened, so the grouping state shown on the button is applied again
    // before the grid is sized. linhaMudou then opens the composition of the first row.
    setOcultarGrupos(btnOcultarGrupos->isChecked());
    m_bib->sdRCP().First();
    AjustarLarguras(*grdProd, *mdlProd);
    linhaMudou();
  });
}

void PaginaBibliotecaCli::Fechar() {
  tentar([this] {
    // The composition is closed before the library. Resetting m_prodComp makes the next linhaMudou
    // reopen the composition even when the row shows the same product as before.
    if (m_comp->sdRPN().Active())
      m_comp->Fechar();
    m_prodComp = 0;
    if (aberta())
      m_bib->Fechar();
  });
}

void PaginaBibliotecaCli::linhaMudou() {
  const TNDataSet& bib = m_bib->sdRCP();
  // A closed library gives row -1, and that row, like a header row, yields product 0. Example:
  // moving from a row of product 12 to a group header gives prod 0, which differs from 12, so the
  // composition closes and stays closed.
  const int row = bib.Active() ? bib.RecNo() : -1;
  const int prod = row >= 0 && !m_bib->cabecalho(row) ? rows::inteiro(bib, row, "PROD_ID") : 0;
  if (prod == m_prodComp)
    return;
  tentar([this, prod] {
    if (m_comp->sdRPN().Active())
      m_comp->Fechar();
    m_prodComp = 0;
    if (prod != 0) {
      m_comp->Abrir(cliId(), prod);
      // m_prodComp is set only after Abrir succeeds. If the open fails, it stays 0, so the next
      // row change tries again.
      m_prodComp = prod;
    }
  });
}

void PaginaBibliotecaCli::formatarBiblioteca(TNDataSet& ds) {
  esconderTodos(ds);
  mostrar(ds, "PROD_NOME", QStringLiteral("Matéria Prima"), 24);
  TNField& custo = mostrar(ds, "RELCLIPROD_CUSTO", QStringLiteral("Custo"), 11);
  // The edit text is the bare number with two decimals in the current locale. The display text
  // carries the row's currency and is blank on group header rows.
  custo.OnGetText = [](const TNField& f, bool display) {
    if (!display)
      return f.IsNull() ? QString() : QLocale().toString(f.AsFloat(), 'f', 2);
    if (!rows::linhaDeProd(f))
      return QString();
    return TextoMoeda(f.Value(), f.DataSet().FieldByName(QStringLiteral("RELCLIPROD_MOEDA")).Value());
  };
  TNField& moeda = mostrar(ds, "RELCLIPROD_MOEDA", QStringLiteral("Moeda"), 5);
  moeda.setDicField(&dicLibrary("RELCLIPROD_MOEDA"));
  moeda.OnGetText = &TextoDominio;
  mostrar(ds, "RELCLIPROD_PRECO", QStringLiteral("Preço (R$/ton)"), 10)
      .setDisplayFormat(QStringLiteral("$ #,0.00"));
  mostrar(ds, "RELCLIPROD_USOMIN", QStringLiteral("% Min"), 6);
  mostrar(ds, "RELCLIPROD_USOMAX", QStringLiteral("% Max"), 6);
  // The two flag fields get their boolean dictionary entries before mostrar shows them.
  for (const char* n : {"RELCLIPROD_SOLINT", "RELCLIPROD_OPC"})
    ds.FieldByName(QLatin1String(n)).setDicField(&dicLibrary(n));
  mostrar(ds, "RELCLIPROD_SOLINT", QStringLiteral("Sol Int"), 3);
  mostrar(ds, "RELCLIPROD_OPC", QStringLiteral("Opc"), 3);
  for (const char* n : {"PROD_MACRONUTR", "PROD_MICRONUTR"}) {
    TNField& f = mostrar(
        ds, n, n == QLatin1String("PROD_MACRONUTR") ? QStringLiteral("Macro") : QStringLiteral("Micro"), 3);
    // Macro and Micro columns show the value as boolean text whatever text mode is requested.
    f.OnGetText = [](const TNField& fld, bool) { return TextoBOOL(fld.Value(), true); };
  }
  mdlProd->setColumnOrder({"PROD_NOME", "RELCLIPROD_CUSTO", "RELCLIPROD_MOEDA", "RELCLIPROD_PRECO",
                           "RELCLIPROD_USOMIN", "RELCLIPROD_USOMAX", "RELCLIPROD_SOLINT", "RELCLIPROD_OPC",
                           "PROD_MACRONUTR", "PROD_MICRONUTR"});
}

void PaginaBibliotecaCli::formatarComposicao(TNDataSet& ds) {
  esconderTodos(ds);
  mostrar(ds, "NUTR_ABREV", QStringLiteral("Nutriente"), 10);
  TNField& qt = mostrar(ds, "RELCLIPRODNUTR_QT", QStringLiteral("Prop"), 10);
  // An absent content reads as zero, in the nutrient's own unit.
  qt.OnGetText = [](const TNField& f, bool display) {
    if (!display)
      return f.IsNull() ? QString() : QLocale().toString(f.AsFloat(), 'g', 10);
    // A unit missing from the mask table falls back to the mask stored under key 0.
    const int unid = f.DataSet().FieldByName(QStringLiteral("NUTR_UNID")).Value().toInt();
    return FormatFloat(codes::unidNutrMascara().value(unid, codes::unidNutrMascara().value(0)),
                       f.IsNull() ? 0.0 : f.AsFloat());
  };
  mdlComp->setColumnOrder({"NUTR_ABREV", "RELCLIPRODNUTR_QT"});
  grdComp->horizontalHeader()->setStretchLastSection(true);
  // The nutrient column is fixed at 70 pixels and the last column takes the remaining width.
  grdComp->setColumnWidth(0, 70);
}

void PaginaBibliotecaCli::atualizarRotulo() {
  const TNDataSet* cli = m_form.mestre();
  // The label is left as it is while the master record is missing or closed.
  if (cli && cli->Active())
    lblAcresc->setText(PrecoBibliotecaCliente::rotuloAcrescimo(cli->FieldByName(kCliProdsMoeda).Value()));
}

void PaginaBibliotecaCli::Calcular_Precos() {
  // Repricing happens only while the library is open; a closed library reprices when Abrir next
  // reads it.
  if (aberta())
    tentar([this] { m_bib->Calcular_Precos(preco()); });
}

void PaginaBibliotecaCli::termosMudaram() {
  atualizarRotulo();
  Calcular_Precos();
}

void PaginaBibliotecaCli::setOcultarGrupos(bool on) {
  if (aberta())
    m_bib->ocultarGrupos(on);
  // When the state is set from code, the button is brought into line. The toggled signal that
  // follows re-enters this method, finds the states equal and stops here.
  if (btnOcultarGrupos->isChecked() != on)
    btnOcultarGrupos->setChecked(on);
}

void PaginaBibliotecaCli::MarcarTodos(const QString& campo, bool marcar) {
  tentar([this, &campo, marcar] { m_bib->marcarTodos(campo, marcar); });
}

void PaginaBibliotecaCli::Selecionar() {
  // The id is read before Fechar, and the library stays closed while the selection dialog writes
  // its rows.
  const int cli = cliId();
  Fechar();
  bool mudou = false;
  tentar([&] { mudou = TfchSelCliProd::exb(m_form.contexto(), cli, &m_form); });
  // Desmarcar_Form_CliProdTodos runs for the client only when the dialog reports a change. The
  // library reopens whether or not either step failed.
  if (mudou)
    tentar([&] { DataServices(m_form.contexto().conexao()).Desmarcar_Form_CliProdTodos(cli); });
  Abrir();
}

void PaginaBibliotecaCli::NovaMateriaPrima() {
  const TCadRet ret =
      TfchProdClass(m_form.contexto()).exbInc(QString(), QVariant(), QStringLiteral("Prod_Id"));
  // Anything but a completed insert with a returned key leaves the library untouched.
  if (ret.DBAction != TDBFormAction::faInc || ret.FieldValues.isNull())
    return;
  // The key may come back as a single value or as a list; for example both 57 and [57] give 57.
  const int prod = ret.FieldValues.toList().isEmpty() ? ret.FieldValues.toInt()
                                                      : ret.FieldValues.toList().value(0).toInt();
  const int cli = cliId();
  Fechar();
  // CP_Prod_CliProd receives the new product and the client while the library is closed, and Abrir
  // then shows the result.
  tentar([&] { DataServices(m_form.contexto().conexao()).CP_Prod_CliProd(prod, cli); });
  Abrir();
}

void PaginaBibliotecaCli::SolucoesMicronutrientes() {
  if (!TdlgSolMicro::disponivel(m_form.contexto().servico<AmbienteSolucoes>().otimizador)) {
    m_form.prompter().warning(QStringLiteral("Recurso não implementado para o otimizador GUSEK"));
    return;
  }
  // With no client id there is nothing to search for, so the method returns without a message.
  if (m_form.mestre()->FieldByName(QStringLiteral("CLI_ID")).IsNull())
    return;
  const int cli = cliId();
  Fechar();
  tentar([&] { TdlgSolMicro::Exb(m_form.contexto(), cli, &m_form); });
  // Raw materials the search added to the library show at once.
  Abrir();
}

} // namespace qv
