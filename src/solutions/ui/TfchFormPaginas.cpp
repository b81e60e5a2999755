// The detail pages of the solution editor: requirements, raw-material rules with the
// composition panel, results and sensitivity.
#include "solutions/ui/TfchForm.h"

#include "data/CodeTables.h"
#include "data/NDBDicDomain.h"
#include "frame/SqlTrace.h"
#include "framework/DisplayFormat.h"
#include "framework/NDataSetModel.h"
#include "framework/NLoopDataSet.h"
#include "framework/TNSplitter.h"
#include "solutions/DocRows.h"
#include "solutions/PrecoInclusao.h"
#include "solutions/UnitConv.h"
#include "solutions/ui/TfchRelFormNutr.h"
#include "solutions/ui/TfchRelFormProd.h"
#include "solutions/ui/GradeGrupos.h"
#include "solutions/ui/PainelInviabilidade.h"
#include "solutions/ui/TdlgVisGrp.h"
#include "solutions/ui/TframeGrafico.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

using namespace rows;

namespace {

// The rule columns whose titles open the mark-all menu.
const QStringList& colunasMarcaveis() {
  // Built once on first use and returned by reference, so the model's mark-all columns and the
  // check in menuTitulo always read the same four names.
  static const QStringList l{"RELFORMPROD_RESTR", "RELFORMPROD_OPC", "RELFORMPROD_RESTRFIXA",
                             "RELFORMPROD_SOLINT"};
  return l;
}

using grade::esconderTodos;
using grade::mostrar;

TNDBGrid* novaGrade(TNDataSetModel* model, bool readOnly) {
  return grade::nova(model, readOnly);
}

using grade::fonte8;

} // namespace

// ---- requirements

void TfchForm::criarPaginaNutr() {
  // The page is built once; its fields are laid out again by formatarNutr each time the page
  // opens, because the labels and unit texts depend on the solution type.
  tsNutr = new QWidget;
  auto* lay = new QVBoxLayout(tsNutr);
  auto* topo = new QHBoxLayout;
  btnSelNutr = new QPushButton(QStringLiteral("Selecionar Nutrientes"));
  // Without auto-default the button cannot become the dialog's default, so pressing Enter in an
  // edit does not open the nutrient selection.
  btnSelNutr->setAutoDefault(false);
  connect(btnSelNutr, &QPushButton::clicked, this, &TfchForm::SelecionarNutrientes);
  auto* grpTol = new QGroupBox(QStringLiteral("Tolerância"));
  auto* tol = new QHBoxLayout(grpTol);
  chkTolNutr = new TNDBCheckBox(QStringLiteral("Aplicar Tolerância "));
  // The flag and the value bound here are the tolerance that textoMaximo applies to requirements
  // without their own maximum.
  chkTolNutr->bind(dtsMestre, QStringLiteral("FORM_TOLNUTR"));
  edtTolNutr = new TNDBEdit;
  edtTolNutr->bind(dtsMestre, QStringLiteral("FORM_TOLNUTR_MINMAX"));
  edtTolNutr->setMaximumWidth(110);
  tol->addWidget(chkTolNutr);
  tol->addWidget(new QLabel(QStringLiteral("Min para Max (p.p.)")));
  tol->addWidget(edtTolNutr);
  topo->addWidget(btnSelNutr);
  topo->addStretch();
  topo->addWidget(grpTol);
  lay->addLayout(topo);
  mdlNutr = new ModeloGrupos(m_doc->sdRFN(), {"RELFORMNUTR_QT", "RELFORMNUTR_PROP"}, {}, {}, this);
  grdNutr = novaGrade(mdlNutr, false);
  // A null stored maximum is shown with a derived "* value" (see textoMaximo), so gray tells the
  // user that the figure was computed and not typed.
  grdNutr->OnDrawCell = [this](const QModelIndex& index, TNConfig::CellStyle& s) {
    fonte8(s);
    const TNField* f = mdlNutr->fieldOfColumn(index.column());
    if (f && f->FieldName() == QLatin1String("RELFORMNUTR_MAX") && index.data(Qt::EditRole).isNull())
      s.font.color = QColor(Qt::gray);
  };
  lay->addWidget(grdNutr);
  pgc->addTab(tsNutr, QStringLiteral("Nutrientes Requeridos"));
  // Rows come and go only through the nutrient selection.
  m_doc->sdRFN().events.BeforeInsert = [](TNDataSet&) { throw EAbort(); };
  m_doc->sdRFN().events.BeforeDelete = [](TNDataSet&) { throw EAbort(); };
}

// The row is read by index rather than through the current record, so any row can be asked for
// without scrolling the dataset.
QString TfchForm::TextoMaximo(int row) const {
  const TNDataSet& n = m_doc->sdRFN();
  return textoMaximo(val(n, row, "RELFORMNUTR_MIN"), val(n, row, "RELFORMNUTR_MAX"));
}

QString TfchForm::textoMaximo(const QVariant& min, const QVariant& max) const {
  if (!max.isNull())
    return FormatFloat(QStringLiteral("0.####"), max.toDouble());
  const TNDataSet& f = m_doc->sdForm();
  TRecTolNutr tol;
  // The tolerance record takes the percentage-point value as a float, so the double read from the
  // field is narrowed here.
  tol.Init(min, max, Sql::isTrue(cur(f, "FORM_TOLNUTR")),
           static_cast<float>(cur(f, "FORM_TOLNUTR_MINMAX").toDouble()));
  tol.calc();
  // Empty when tolerance is off, when there is no minimum to widen, or when the calculation yields
  // no maximum; otherwise the "* " prefix marks the value as derived.
  if (!tol.Tol || tol.Min.isNull() || tol.resMax.isNull())
    return {};
  return QStringLiteral("* ") + FormatFloat(QStringLiteral("0.####"), tol.resMax.toDouble());
}

// Every field is hidden first, so only the columns named below appear, in the order that
// setColumnOrder sets.
void TfchForm::formatarNutr() {
  TNDataSet& n = m_doc->sdRFN();
  esconderTodos(n);
  const bool form = m_doc->tipo() == tfForm;
  mostrar(n, "NUTR_NOME", QStringLiteral("Nutriente"), 18).setReadOnly(true);
  mostrar(n, "NUTR_ABREV", QStringLiteral("Abreviação"), 12).setReadOnly(true);
  TNField& unid = mostrar(n, "NUTR_UNID", QStringLiteral("Unidade"), 8);
  unid.setReadOnly(true);
  // Solutions of type tfForm show the row's NUTR_UNID through the nutrient unit table; any other
  // type shows NUTR_UNIDADUB through the other table, read from the row being painted.
  unid.OnGetText = [form](const TNField& f, bool) {
    if (form)
      return codeToText(codes::unidNutr(), f.Value());
    return codeToText(codes::unidAdub(), f.DataSet().FieldByName(QStringLiteral("NUTR_UNIDADUB")).Value());
  };
  TNField& restr = mostrar(n, "RELFORMNUTR_RESTR", QStringLiteral("Exigência"), 11);
  // The requirement flag becomes a boolean column through a dictionary field kept by dicCampo.
  restr.setDicField(&dicCampo(QStringLiteral("RELFORMNUTR_RESTR"), domBOOL));
  mostrar(n, "RELFORMNUTR_MIN", QStringLiteral("Mínimo"), 10).setRange(0.0, 1000.0);
  TNField& max = mostrar(n, "RELFORMNUTR_MAX", QStringLiteral("Máximo"), 10);
  max.setRange(0.0, 100000.0);
  // When editing, the raw number (or nothing) is returned, so the editor never starts with the "*
  // " derived text; only the displayed text falls back to the tolerance.
  max.OnGetText = [this](const TNField& f, bool display) {
    if (!display)
      return f.IsNull() ? QString() : FormatFloat(QStringLiteral("0.####"), f.AsFloat());
    // The row being painted: its own values, not the current row's.
    return textoMaximo(f.DataSet().FieldByName(QStringLiteral("RELFORMNUTR_MIN")).Value(), f.Value());
  };
  // For tfForm the quantity is per ton, so the title changes while the field stays the same.
  TNField& qt =
      mostrar(n, "RELFORMNUTR_QT", form ? QStringLiteral("Quant/ton") : QStringLiteral("Quant"), 14);
  // The quantity is formatted with the NUTR_UNIDADUB unit, while the proportion below uses
  // NUTR_UNID.
  qt.OnGetText = [](const TNField& f, bool) {
    return TextoQuantidade(f.Value(),
                           f.DataSet().FieldByName(QStringLiteral("NUTR_UNIDADUB")).Value().toInt());
  };
  TNField& prop = mostrar(n, "RELFORMNUTR_PROP", QStringLiteral("Proporção"), 14);
  prop.OnGetText = [](const TNField& f, bool) {
    return TextoConteudo(f.Value(), f.DataSet().FieldByName(QStringLiteral("NUTR_UNID")).Value().toInt());
  };
  mdlNutr->setColumnOrder({"NUTR_NOME", "NUTR_ABREV", "NUTR_UNID", "RELFORMNUTR_RESTR", "RELFORMNUTR_MIN",
                           "RELFORMNUTR_MAX", "RELFORMNUTR_QT", "RELFORMNUTR_PROP"});
  // Widths are fitted after the order is set, so they match the columns as shown.
  AjustarLarguras(*grdNutr, *mdlNutr);
}

// The master is saved first; if saving fails or the solution still has no id, the selection dialog
// has nothing to attach rows to.
void TfchForm::SelecionarNutrientes() {
  if (!SalvarMestre() || m_doc->formId() == 0)
    return;
  // A false return from the dialog means nothing was changed, so the details are neither reloaded
  // nor invalidated.
  if (!TfchRelFormNutr::Exb(contexto(), m_doc->formId(), this))
    return;
  comPaginaFechada([this] {
    m_doc->AbrirDetalhes();
    // The requirements changed after the last optimisation, so its results no longer match and the
    // status goes back to not calculated.
    m_doc->setStatus(SolutionDocument::stNaoCalculado);
  });
}

// ---- raw materials

void TfchForm::criarPaginaProd() {
  tsProd = new QWidget;
  auto* lay = new QVBoxLayout(tsProd);
  auto* topo = new QHBoxLayout;
  btnSelProd = new QPushButton(QStringLiteral("Selecionar Matérias-Primas"));
  btnSelProd->setAutoDefault(false);
  connect(btnSelProd, &QPushButton::clicked, this, &TfchForm::SelecionarProdutos);
  btnOcultarGrupos = new QToolButton;
  btnOcultarGrupos->setText(QStringLiteral("Ocultar Grupos"));
  btnOcultarGrupos->setCheckable(true);
  btnOcultarGrupos->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // setOcultarGrupos re-checks the button only when its state differs, so this toggled connection
  // does not loop.
  connect(btnOcultarGrupos, &QToolButton::toggled, this, &TfchForm::setOcultarGrupos);
  auto* grpPreco = new QGroupBox(QStringLiteral("Ajuste de Preços"));
  auto* preco = new QHBoxLayout(grpPreco);
  auto* cmbMoeda = new TNDBComboBox(codes::moeda());
  cmbMoeda->bind(dtsMestre, QStringLiteral("FORM_PRODS_MOEDA"));
  auto* edtAcresc = new TNDBEdit;
  edtAcresc->bind(dtsMestre, QStringLiteral("FORM_PRODS_ACRESC"));
  edtAcresc->setMaximumWidth(110);
  auto* edtMargem = new TNDBEdit;
  edtMargem->bind(dtsMestre, QStringLiteral("FORM_PRODS_MARGEM"));
  edtMargem->setMaximumWidth(90);
  lblAcresc = new QLabel(QStringLiteral("Acréscimo (R$)"));
  grade::ajustePrecos(*preco, cmbMoeda, lblAcresc, edtAcresc, edtMargem);
  topo->addWidget(btnSelProd);
  topo->addWidget(btnOcultarGrupos);
  topo->addStretch();
  topo->addWidget(grpPreco);
  lay->addLayout(topo);

  auto* split = new TNSplitter(Qt::Horizontal);
  // Rows that are not products are group headers for the model; the four rule columns are the only
  // ones whose titles offer mark-all.
  mdlProd = new ModeloGrupos(
      m_doc->cdsRFP(), {}, [this](int row) { return !ehProd(m_doc->cdsRFP(), row); }, colunasMarcaveis(), this);
  mdlProd->dicasTitulo.insert(QStringLiteral("RELFORMPROD_SOLINT"),
                              QStringLiteral("Solução de Inteiros: na otimização procura resultado em inteiros. \nSomente "
                                             "quando Solução de Inteiros está ativada na Formulação."));
  grdProd = novaGrade(mdlProd, false);
  // Header rows take the header style and skip the range check. For the minimum and maximum cells
  // a missing maximum counts as 100 and a missing minimum as 0. For example, min 30 with max 20
  // paints red, and min 120 with no max also paints red, though ContarAvisos counts neither the
  // second case nor any row with a missing value.
  grdProd->OnDrawCell = [this](const QModelIndex& index, TNConfig::CellStyle& s) {
    fonte8(s);
    const TNDataSet& p = m_doc->cdsRFP();
    if (!ehProd(p, index.row())) {
      grade::estiloCabecalho(*grdProd, s);
      return;
    }
    const TNField* f = mdlProd->fieldOfColumn(index.column());
    if (!f || (f->FieldName() != QLatin1String("RELFORMPROD_MIN") &&
               f->FieldName() != QLatin1String("RELFORMPROD_MAX")))
      return;
    const QVariant mn = val(p, index.row(), "RELFORMPROD_MIN");
    const QVariant mx = val(p, index.row(), "RELFORMPROD_MAX");
    if ((mx.isNull() ? 100.0 : mx.toDouble()) < (mn.isNull() ? 0.0 : mn.toDouble())) {
      s.font.color = QColor(Qt::red);
      s.font.font.setBold(true);
    }
  };
  // A click on a column title opens the mark-all menu, but only for the columns listed in
  // colunasMarcaveis.
  connect(grdProd->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfchForm::menuTitulo);
  // The raw material's name stays fixed while the rule columns scroll.
  grdProd->setFixedCols(1);
  split->addWidget(grdProd);

  auto* grpComp = new QGroupBox(QStringLiteral("Composição da Matéria-Prima"));
  auto* comp = new QVBoxLayout(grpComp);
  // The composition grid shows the view for one raw material; atualizarComposicao reopens it as
  // the current row changes.
  mdlRFPN = new TNDataSetModel(m_views->sdRFPN(), this);
  grdRFPN = novaGrade(mdlRFPN, false);
  grdRFPN->OnDrawCell = [](const QModelIndex&, TNConfig::CellStyle& s) { fonte8(s); };
  comp->addWidget(grdRFPN);
  grpComp->setMinimumWidth(230);
  split->addWidget(grpComp);
  // The rule grid takes four parts of the extra width and the composition panel one.
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  lay->addWidget(split, 1);

  // The warning bar starts hidden; atualizarAviso shows it only while some product row has a
  // minimum above its maximum.
  pnlAviso = new QFrame;
  pnlAviso->setAutoFillBackground(true);
  QPalette pal = pnlAviso->palette();
  pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
  pnlAviso->setPalette(pal);
  pnlAviso->setFrameShape(QFrame::StyledPanel);
  auto* aviso = new QHBoxLayout(pnlAviso);
  lblAviso = new QLabel;
  aviso->addWidget(lblAviso);
  pnlAviso->hide();
  lay->addWidget(pnlAviso);
  pgc->addTab(tsProd, QStringLiteral("Matérias-Primas"));

  TNDataSet& p = m_doc->cdsRFP();
  // Rule rows come from the raw-material selection, so direct insertion and deletion are refused.
  p.events.BeforeInsert = [](TNDataSet&) { throw EAbort(); };
  p.events.BeforeDelete = [](TNDataSet&) { throw EAbort(); };
  // Group header rows cannot be edited. With no current record (RecNo below 0) the edit is let
  // through to the dataset.
  p.events.BeforeEdit = [](TNDataSet& ds) {
    if (ds.RecNo() >= 0 && !ehProd(ds, ds.RecNo()))
      throw EAbort();
  };
  // Each move of the current rule row refreshes the composition panel.
  connect(&p, &TNDataSet::scrolled, this, [this] { atualizarComposicao(); });
}

void TfchForm::formatarProd() {
  TNDataSet& p = m_doc->cdsRFP();
  esconderTodos(p);
  const bool form = m_doc->tipo() == tfForm;
  mostrar(p, "PROD_NOME", QStringLiteral("Matéria-Prima"), 24).setReadOnly(true);
  TNField& custo = mostrar(p, "RELFORMPROD_CUSTO", QStringLiteral("Custo ($/t)"), 11);
  // Only the lower bound is set; std::nullopt leaves the cost without an upper limit.
  custo.setRange(0.0, std::nullopt); // a negative cost would buy a cheaper-than-free blend
  // The edit text is the plain number with two decimals in the current locale. Displayed, header
  // rows show nothing and product rows show the amount in the row's own currency.
  custo.OnGetText = [](const TNField& f, bool display) {
    if (!display)
      return f.IsNull() ? QString() : QLocale().toString(f.AsFloat(), 'f', 2);
    if (!linhaDeProd(f))
      return QString();
    return TextoMoeda(f.Value(), f.DataSet().FieldByName(QStringLiteral("RELFORMPROD_MOEDA")).Value());
  };
  TNField& moeda = mostrar(p, "RELFORMPROD_MOEDA", QStringLiteral("Moeda"), 5);
  moeda.setDicField(&dicCampo(QStringLiteral("RELFORMPROD_MOEDA"), domMoeda));
  moeda.OnGetText = &TextoDominio;
  TNField& preco = mostrar(p, "RELFORMPROD_PRECO", QStringLiteral("Preço (R$/ton)"), 10);
  preco.setDisplayFormat(QStringLiteral("$ #,0.00"));
  preco.setReadOnly(true);
  // All four rule flags get their boolean dictionary field before any of them is shown, including
  // the ones shown later in the list.
  for (const char* n :
       {"RELFORMPROD_RESTR", "RELFORMPROD_SOLINT", "RELFORMPROD_OPC", "RELFORMPROD_RESTRFIXA"}) {
    TNField& f = p.FieldByName(QLatin1String(n));
    f.setDicField(&dicCampo(QLatin1String(n), domBOOL));
  }
  mostrar(p, "RELFORMPROD_RESTR", QStringLiteral("Restr"), 3);
  // The unit in the title follows the type: percent for tfForm, kilograms for the others.
  mostrar(p, "RELFORMPROD_MIN", form ? QStringLiteral("Min (%)") : QStringLiteral("Min (Kg)"), 6)
      .setRange(0.0, 1000.0);
  mostrar(p, "RELFORMPROD_MAX", form ? QStringLiteral("Max (%)") : QStringLiteral("Max (Kg)"), 6)
      .setRange(0.0, 1000.0);
  mostrar(p, "RELFORMPROD_SOLINT", QStringLiteral("Sol Int"), 3);
  mostrar(p, "RELFORMPROD_OPC", QStringLiteral("Opc"), 3);
  mostrar(p, "RELFORMPROD_RESTRFIXA", QStringLiteral("Fixa"), 3);
  mostrar(p, "RELFORMPROD_QT", QStringLiteral("Quant (Kg)"), 8).setDisplayFormat(QStringLiteral("#,##0.00"));
  mostrar(p, "RELFORMPROD_PROP", QStringLiteral("Prop (%)"), 6).setDisplayFormat(QStringLiteral("0.0##"));
  // The same loop builds both nutrient-class columns; the name picks the title, and each shows a
  // read-only boolean text.
  for (const char* n : {"PROD_MACRONUTR", "PROD_MICRONUTR"}) {
    TNField& f = mostrar(
        p, n, n == QLatin1String("PROD_MACRONUTR") ? QStringLiteral("Macro") : QStringLiteral("Micro"), 3);
    f.setReadOnly(true);
    f.OnGetText = [](const TNField& fld, bool) { return TextoBOOL(fld.Value(), true); };
  }
  mdlProd->setColumnOrder({"PROD_NOME", "RELFORMPROD_CUSTO", "RELFORMPROD_MOEDA", "RELFORMPROD_PRECO",
                           "RELFORMPROD_RESTR", "RELFORMPROD_MIN", "RELFORMPROD_MAX", "RELFORMPROD_SOLINT",
                           "RELFORMPROD_OPC", "RELFORMPROD_RESTRFIXA", "RELFORMPROD_QT", "RELFORMPROD_PROP",
                           "PROD_MACRONUTR", "PROD_MICRONUTR"});
  AjustarLarguras(*grdProd, *mdlProd);
}

// Only product rows whose minimum and maximum are both given count, and only when the minimum is
// strictly greater: min 10 with max 5 counts, min 10 with max 10 does not.
int TfchForm::ContarAvisos() const {
  const TNDataSet& p = m_doc->cdsRFP();
  int n = 0;
  for (int r = 0; r < p.RecordCount(); ++r) {
    if (!ehProd(p, r))
      continue;
    const QVariant mn = val(p, r, "RELFORMPROD_MIN");
    const QVariant mx = val(p, r, "RELFORMPROD_MAX");
    if (!mn.isNull() && !mx.isNull() && mn.toDouble() > mx.toDouble())
      ++n;
  }
  return n;
}

void TfchForm::atualizarAviso() {
  // With the rule dataset closed there is nothing to count, and the bar stays hidden.
  const int n = m_doc->cdsRFP().Active() ? ContarAvisos() : 0;
  pnlAviso->setVisible(n > 0);
  lblAviso->setText(QStringLiteral("Restrição de mínimo maior que restrição de máximo (%1)").arg(n));
}

// Works only while the rule page is open and no optimisation is running; at other times the
// composition view stays as it is.
void TfchForm::atualizarComposicao() {
  if (m_paginaAberta != tsProd || m_doc->calculando())
    return;
  const TNDataSet& p = m_doc->cdsRFP();
  // -1 stands for no product: no current record, or a group header row.
  const int prod = (p.RecNo() >= 0 && ehProd(p, p.RecNo())) ? inteiro(p, p.RecNo(), "PROD_ID") : -1;
  // Moving within the same product does not reload its composition. fecharPagina resets the stored
  // id to -1, so reopening the page always loads again.
  if (prod == m_prodComposicao)
    return;
  // The previous composition is closed before the new id is stored; a header row leaves the panel
  // closed.
  m_views->FecharComposicao();
  m_prodComposicao = prod;
  if (prod >= 0) {
    m_views->AbrirComposicao(prod);
    AjustarLarguras(*grdRFPN, *mdlRFPN);
  }
}

void TfchForm::menuTitulo(int column) {
  // Clicks on columns that cannot be marked are ignored, so the field looked up below belongs to
  // one of the mark-all columns.
  if (!mdlProd->marcavel(column))
    return;
  const TNField* f = mdlProd->fieldOfColumn(column);
  const QString campo = f->FieldName();
  grade::menuMarcarTodos(this, f->DisplayLabel(), [this, &campo](bool marcar) { MarcarTodos(campo, marcar); });
}

void TfchForm::MarcarTodos(const QString& field, bool marcar) {
  TNDataSet& p = m_doc->cdsRFP();
  // A pending edit is posted first, so the loop starts in browse mode.
  p.CheckBrowseMode();
  const QString v = marcar ? QStringLiteral("T") : QStringLiteral("F");
  // Each product row is edited and posted on its own with "T" or "F"; header rows are skipped,
  // since their BeforeEdit hook would abort the edit anyway.
  TNLoopDataSet(p).LoopProc([&p, &field, &v] {
    if (!ehProd(p, p.RecNo()))
      return;
    p.Edit();
    p.FieldByName(field).setValue(v);
    p.Post();
  });
}

void TfchForm::setOcultarGrupos(bool on) {
  m_ocultarGrupos = on;
  TNDataSet& p = m_doc->cdsRFP();
  if (on) {
    // Rows with TIPO 1 are filtered out and the rest are sorted by name, so the products appear as
    // one flat alphabetical list.
    p.events.OnFilterRecord = [](const TNRecord& r) { return r.value(QStringLiteral("TIPO")).toInt() != 1; };
    p.setFiltered(true);
    p.setIndexFieldNames(QStringLiteral("PROD_NOME"));
  } else {
    // The filter is switched off before its callback is cleared, so it is never active without
    // one; the document then puts the grouped order back.
    p.setFiltered(false);
    p.events.OnFilterRecord = nullptr;
    m_doc->OrdenarPorGrupos();
  }
  // When called from code rather than from the button, this brings the button in line with the new
  // state.
  if (btnOcultarGrupos->isChecked() != on)
    btnOcultarGrupos->setChecked(on);
}

void TfchForm::SelecionarProdutos() {
  if (!SalvarMestre() || m_doc->formId() == 0)
    return;
  // The client id and the library flag of the environment go to the selection dialog along with
  // the solution id.
  if (!TfchRelFormProd::exb(contexto(), m_doc->formId(), cur(m_doc->sdForm(), "CLI_ID").toInt(), this,
                            m_ambiente.selecionarBibliotecaCliente))
    return;
  // Showing the rule page again reprices the rows, the new ones included.
  comPaginaFechada([this] {
    m_doc->AbrirDetalhes();
    m_doc->setStatus(SolutionDocument::stNaoCalculado);
  });
}

// ---- results and sensitivity

void TfchForm::criarPaginaSol() {
  tsSol = new QWidget;
  auto* lay = new QVBoxLayout(tsSol);
  pnlInviavel = new PainelInviabilidade(tsSol);
  // The infeasibility panel reports whether a proposed change was applied through the result of
  // aplicarAlteracao.
  pnlInviavel->aoAplicar = [this](const AlteracaoProposta& a) { return aplicarAlteracao(a); };
  lay->addWidget(pnlInviavel);
  lblUltimoViavel = new QLabel;
  lblUltimoViavel->setObjectName(QStringLiteral("lblUltimoViavel"));
  lblUltimoViavel->setWordWrap(true);
  lblUltimoViavel->setStyleSheet(QStringLiteral("QLabel { background: #FFF3C4; color: #7A4F00; "
                                                "border: 1px solid #E0B000; padding: 4px; font-weight: bold; }"));
  // The label stays hidden until marcarUltimoViavel finds results kept from an earlier feasible
  // run.
  lblUltimoViavel->hide();
  lay->addWidget(lblUltimoViavel);
  auto* split = new TNSplitter(Qt::Horizontal);
  // The results grid gets its model only when the page opens, because its nutrient columns come
  // from the views at that time.
  grdSolRFP = new TNDBGrid;
  grdSolRFP->setSortOnTitleClick(false);
  grdSolRFP->verticalHeader()->setDefaultSectionSize(grdSolRFP->fontMetrics().height() + 6);
  grdSolRFP->setFixedCols(1); // the raw material's name stays while the nutrients scroll
  grdSolRFP->OnDrawCell = [](const QModelIndex&, TNConfig::CellStyle& s) { fonte8(s); };
  split->addWidget(grdSolRFP);
  auto* grpComp = new QGroupBox(QStringLiteral("Composição Nutricional"));
  auto* comp = new QVBoxLayout(grpComp);
  mdlSolRFN = new TNDataSetModel(m_views->sdSolRFN(), this);
  mdlSolRFN->setColumnOrder({"NUTR_ABREV", "RELFORMNUTR_QT", "RELFORMNUTR_PROP"});
  grdSolRFN = novaGrade(mdlSolRFN, true);
  grdSolRFN->OnDrawCell = [](const QModelIndex&, TNConfig::CellStyle& s) { fonte8(s); };
  comp->addWidget(grdSolRFN);
  grpComp->setMinimumWidth(300);
  split->addWidget(grpComp);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  lay->addWidget(split, 1);
  auto* barra = new QHBoxLayout;
  // Each total gets a caption and a framed, selectable value label; the label is returned so that
  // the totals can be filled later.
  const auto valor = [barra](const QString& titulo) {
    barra->addWidget(new QLabel(titulo));
    auto* l = new QLabel;
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    barra->addWidget(l);
    return l;
  };
  lblSolCusto = valor(QStringLiteral("Custo"));
  lblSolCustoDolar = valor(QStringLiteral("Custo (US$)"));
  lblSolPreco = valor(QStringLiteral("Preço"));
  lblSolQt = valor(QStringLiteral("Quantidade"));
  barra->addStretch();
  btnRptAnl = botaoGrafico(QStringLiteral("Analítico"), QStringLiteral("Relatório Analítico"));
  // The report button is shown only when the environment provides a report function.
  btnRptAnl->setVisible(static_cast<bool>(m_ambiente.relatorioAnalitico));
  barra->addWidget(btnRptAnl);
  connect(btnRptAnl, &QPushButton::clicked, this, [this] { mostrarAnalitico(); });
  btnGrpProp = botaoGrafico(QStringLiteral("Matérias Primas (%)"), QStringLiteral("Gráfico Matérias Primas (%)"));
  btnGrpCusto = botaoGrafico(QStringLiteral("Matérias Primas ($)"), QStringLiteral("Gráfico Matérias Primas ($)"));
  barra->addWidget(btnGrpProp);
  barra->addWidget(btnGrpCusto);
  connect(btnGrpProp, &QPushButton::clicked, this, [this] { mostrarGrafico(TipoGrafico::Prop); });
  connect(btnGrpCusto, &QPushButton::clicked, this, [this] { mostrarGrafico(TipoGrafico::Custo); });
  lay->addLayout(barra);
  pgc->addTab(tsSol, QStringLiteral("Resultados"));
}

// An optimisation without a blend leaves the last one found in the tables: shown, it must
// not pass for the answer to the present rules.
void TfchForm::marcarUltimoViavel() {
  // The marker is needed only when the last run was infeasible and the result tables still hold
  // rows from an earlier feasible run.
  const bool marcar = m_doc->status() == SolutionDocument::stInviavel && m_views->sdSolRFP().Active() &&
                      m_views->sdSolRFP().RecordCount() > 0;
  lblUltimoViavel->setText(marcar ? QString::fromUtf8(kMsgUltimoViavel) : QString());
  lblUltimoViavel->setVisible(marcar);
}

QPushButton* TfchForm::botaoGrafico(const QString& texto, const QString& dica) {
  auto* b = new QPushButton(texto);
  b->setToolTip(dica);
  return b;
}

// The report reads what is stored; a pending edit of the solution is posted first.
void TfchForm::mostrarAnalitico() {
  // A pending edit of the header is posted so that the report reads the stored values.
  TNDataSet& form = m_doc->sdForm();
  if (form.State() == TNDataSetState::Edit || form.State() == TNDataSetState::Insert)
    form.Post();
  m_ambiente.relatorioAnalitico(form.FieldByName(QStringLiteral("FORM_ID")).AsInteger(), this);
}

void TfchForm::mostrarGrafico(TipoGrafico tipo) {
  // With no results open there is nothing to chart.
  if (!m_views->sdSolRFP().Active())
    return;
  const double cot = m_doc->sdForm().FieldByName(QStringLiteral("FORM_COTDOLAR")).AsFloat();
  // The QPointer becomes null if the viewer is destroyed while showing, so the guard below does
  // not touch a freed dialog.
  QPointer<TdlgVisGrp> dlg = new TdlgVisGrp(contexto(), m_ambiente.dirTemp, m_ambiente.enviarArquivo, this);
  // The viewer owns the frame: releasing the viewer frees both, also when showing failed.
  TframeGrafico* frame = tipo == TipoGrafico::Prop
                             ? static_cast<TframeGrafico*>(new TframeFormSolRFP_Prop(m_views->sdSolRFP(), cot, dlg))
                             : new TframeFormSolRFP_Custo(m_views->sdSolRFP(), cot, dlg);
  // The guard runs on every exit, exceptions from VisGrp included, and leaves the actual deletion
  // to the event loop through deleteLater.
  const auto liberar = qScopeGuard([&dlg] {
    if (dlg) {
      dlg->Chart = nullptr;
      dlg->deleteLater();
    }
  });
  dlg->VisGrp(frame, NomeGrafico(tipo));
}

void TfchForm::criarPaginaAnl() {
  tsAnl = new QWidget;
  auto* lay = new QVBoxLayout(tsAnl);
  grdAnl = new TNDBGrid;
  grdAnl->setSortOnTitleClick(false);
  grdAnl->verticalHeader()->setDefaultSectionSize(grdAnl->fontMetrics().height() + 6);
  grdAnl->OnDrawCell = [](const QModelIndex&, TNConfig::CellStyle& s) { fonte8(s); };
  lay->addWidget(grdAnl);
  pgc->addTab(tsAnl, QStringLiteral("Análise de Sensibilidade"));
}

// ---- pages

void TfchForm::paginaMostrada(int) {
  // The page being left is closed before the new one opens; the result of closing is not checked
  // here, so the new page opens even if the close reported an error.
  fecharPagina(m_paginaAberta);
  abrirPagina(pgc->currentWidget());
}

bool TfchForm::fecharPagina(QWidget* page) {
  // With no page open there is nothing to close.
  if (!page)
    return true;
  try {
    // Posting pending edits here surfaces validation errors before the user moves to another page.
    if (page == tsNutr)
      m_doc->sdRFN().CheckBrowseMode();
    else if (page == tsProd) {
      m_doc->cdsRFP().CheckBrowseMode();
      m_views->FecharComposicao();
      m_prodComposicao = -1;
    } else if (page == tsSol) {
      // Each grid is detached before its model is destroyed, so it never keeps a pointer to a
      // freed model; the views are closed after that.
      grdSolRFP->setDataSetModel(nullptr);
      m_mdlSolRFP.reset();
      m_views->FecharResultados();
    } else if (page == tsAnl) {
      grdAnl->setDataSetModel(nullptr);
      m_mdlAnl.reset();
      m_views->FecharSensibilidade();
    }
  } catch (const EUserException& e) {
    prompter().error(e.message());
    return false;
  } catch (const EDatabaseError& e) {
    prompter().error(e.message());
    return false;
  }
  m_paginaAberta = nullptr;
  return true;
}

void TfchForm::abrirPagina(QWidget* page) {
  // Set before the page is filled, because atualizarComposicao does nothing unless the rule page
  // is the open one.
  m_paginaAberta = page;
  if (page == tsNutr) {
    formatarNutr();
  } else if (page == tsProd) {
    formatarProd();
    // Prices are recalculated only for a stored solution whose rule rows are loaded; this also
    // reprices rows added by the selection.
    if (m_doc->formId() != 0 && m_doc->cdsRFP().Active())
      m_doc->Calcular_Precos();
    atualizarAviso();
    atualizarComposicao();
  } else if (page == tsSol && m_doc->formId() != 0) {
    m_views->AbrirResultados();
    // A new model is built at each opening, because the nutrient columns appended to the fixed
    // ones can differ from one opening to the next.
    m_mdlSolRFP = std::make_unique<TNDataSetModel>(m_views->sdSolRFP());
    m_mdlSolRFP->setReadOnly(true);
    m_mdlSolRFP->setColumnOrder(QStringList{"PROD_NOME", "RFP_CUSTO", "RELFORMPROD_QT", "RELFORMPROD_PROP",
                                            "RELFORMPROD_CUSTOTOTAL"} +
                                m_views->colunasNutr());
    grdSolRFP->setDataSetModel(m_mdlSolRFP.get());
    AjustarLarguras(*grdSolRFP, *m_mdlSolRFP);
    AjustarLarguras(*grdSolRFN, *mdlSolRFN);
    atualizarTotais();
    // The explanation and the last-feasible marker are updated after the totals, from the current
    // status.
    mostrarExplicacao();
    marcarUltimoViavel();
  } else if (page == tsAnl && m_doc->formId() != 0) {
    // The raw materials a rule keeps out are priced by solving again, as the page opens.
    m_views->AbrirSensibilidade(PrecoInclusao::daSolucao(*m_doc, m_ambiente.otimizador, m_ambiente.dirTemp));
    // Like the results grid, the sensitivity grid gets a fresh read-only model over the view
    // opened just above.
    m_mdlAnl = std::make_unique<TNDataSetModel>(m_views->sdAnlRFP());
    m_mdlAnl->setReadOnly(true);
    m_mdlAnl->setColumnOrder({"PROD_NOME", "RELFORMPROD_QT", "RELFORMPROD_PROP", "RFP_CUSTO",
                              "RELFORMPROD_CUSTOSOMBRA", "RELFORMPROD_CUSTOMARG"});
    grdAnl->setDataSetModel(m_mdlAnl.get());
    AjustarLarguras(*grdAnl, *m_mdlAnl);
  }
}

} // namespace qv
