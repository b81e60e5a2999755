/*
 * Builds the raw-material form, with a data page and a nutritional composition page. The master
 * dataset comes from CadastroProd and the composition from ComposicaoProd. Both have AfterOpen
 * hooks that chain to earlier handlers. The supplier and group lookups have their own datasets,
 * opened before the record. The composition opens only when its page is shown for a product with a
 * key, and closes when another page is shown. A unit-converter button writes its result into the
 * current composition row.
 */
#include "masterdata/ui/TfchProd.h"

#include "data/CodeTables.h"
#include "framework/NDataSetModel.h"
#include "masterdata/ui/Rotulos.h"
#include "masterdata/ui/TdlgConvUnid.h"
#include "masterdata/ui/TfchForn.h"
#include "masterdata/ui/TfchGrpProd.h"
#include "masterdata/ui/TlstProd.h"
#include "solutions/SolutionViews.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>

namespace qv {

namespace {

// A lookup's choices: every column hidden but those named, with their captions.
void MostrarColunas(TNDataSet& ds, const QList<QPair<const char*, QString>>& colunas) {
  // Hiding every column first means a new column in the query stays out of sight unless it is
  // named here.
  for (int i = 0; i < ds.FieldCount(); ++i)
    ds.Fields(i).setVisible(false);
  for (const auto& [nome, titulo] : colunas) {
    TNField& f = ds.FieldByName(QLatin1String(nome));
    f.setVisible(true);
    f.setDisplayLabel(titulo);
  }
}

} // namespace

TfchProd::TfchProd(const TNContexto& ctx)
    : TNdlgFichaPags(ctx), m_cad(std::make_unique<CadastroProd>(ctx.conexao())),
      m_comp(std::make_unique<ComposicaoProd>(ctx.conexao())) {
  setObjectName(QStringLiteral("fchProd"));
  setWindowTitle(QStringLiteral("Matéria Prima"));
  // The connection is shared by the two lookup datasets created below.
  const QSqlDatabase db = ctx.conexao();
  BindMestre(m_cad->sd());
  m_cad->sd().events.AfterOpen = [this, prev = m_cad->sd().events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    formatarMestre(ds);
  };
  BindDetalhe(m_comp->sdRPN());
  // The composition's formatting follows any handler installed earlier.
  m_comp->sdRPN().events.AfterOpen = [this, prev = m_comp->sdRPN().events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    formatarComposicao(ds);
  };

  m_sdForn = std::make_unique<TNSimpleDataSet>(db);
  m_sdForn->setCommandText(
      QStringLiteral("select FORN_RS, FORN_ID, FORN_CIDADE, FORN_UF from FORN order by Forn_RS"));
  // FORN_ID stays hidden but remains the lookup's key, while the name, city and state are shown.
  m_sdForn->events.AfterOpen = [](TNDataSet& ds) {
    MostrarColunas(ds, {{"FORN_RS", QStringLiteral("Fornecedor")},
                        {"FORN_CIDADE", QStringLiteral("Cidade")},
                        {"FORN_UF", QStringLiteral("Estado")}});
  };
  m_sdGrp = std::make_unique<TNSimpleDataSet>(db);
  m_sdGrp->setCommandText(
      QStringLiteral("select GRPPROD_ID, GRPPROD_NOME from GRPPROD order by GrpProd_Nome"));
  m_sdGrp->events.AfterOpen = [](TNDataSet& ds) {
    MostrarColunas(ds, {{"GRPPROD_NOME", QStringLiteral("Grupo de Produtos")}});
  };

  pgc->setTabText(0, QStringLiteral("&Dados da Matéria Prima"));
  auto* grid = new QGridLayout;
  edtNome = new TNDBEdit;
  edtNome->setObjectName(QStringLiteral("edtNome"));
  edtNome->bind(dtsMestre, QStringLiteral("PROD_NOME"));
  edtCod = new TNDBEdit;
  edtCod->setObjectName(QStringLiteral("edtCod"));
  edtCod->bind(dtsMestre, QStringLiteral("PROD_COD"));
  lkpForn = new TNDBLookupComboBox;
  lkpForn->setObjectName(QStringLiteral("lkpForn"));
  lkpForn->setDataSource(dtsMestre, QStringLiteral("FORN_ID"), QStringLiteral("FORN_RS"));
  lkpForn->setGridDataSet(m_sdForn.get(), QStringLiteral("FORN_ID"), QStringLiteral("FORN_RS"));
  lkpForn->setSpdBtn2Visible(true);
  lkpGrp = new TNDBLookupComboBox;
  lkpGrp->setObjectName(QStringLiteral("lkpGrp"));
  lkpGrp->setDataSource(dtsMestre, QStringLiteral("GRPPROD_ID"), QStringLiteral("GRPPROD_NOME"));
  lkpGrp->setGridDataSet(m_sdGrp.get(), QStringLiteral("GRPPROD_ID"), QStringLiteral("GRPPROD_NOME"));
  lkpGrp->setSpdBtn2Visible(true);
  // The lookup's second button opens the group list to pick from; the next line does the same for
  // suppliers.
  connect(lkpGrp, &TNCustom2BtnEdit::OnSpdBtn2Click, this,
          [this] { TfchGrpProdClass(contexto()).LookupList(*lkpGrp); });
  connect(lkpForn, &TNCustom2BtnEdit::OnSpdBtn2Click, this,
          [this] { TfchFornClass(contexto()).LookupList(*lkpForn); });
  cmbMoeda = new TNDBTextCombo(codes::moeda());
  cmbMoeda->setObjectName(QStringLiteral("cmbMoeda"));
  cmbMoeda->bind(dtsMestre, QStringLiteral("PROD_MOEDA"));
  edtCusto = new TNDBEdit;
  edtCusto->setObjectName(QStringLiteral("edtCusto"));
  edtCusto->bind(dtsMestre, QStringLiteral("PROD_CUSTO"));
  chkMacro = new TNDBCheckBox(QStringLiteral("Fonte de Macronutrientes"));
  chkMacro->setObjectName(QStringLiteral("chkMacro"));
  chkMacro->bind(dtsMestre, QStringLiteral("PROD_MACRONUTR"));
  chkMicro = new TNDBCheckBox(QStringLiteral("Fonte de Micronutrientes"));
  chkMicro->setObjectName(QStringLiteral("chkMicro"));
  chkMicro->bind(dtsMestre, QStringLiteral("PROD_MICRONUTR"));
  edtUsoMax = new TNDBEdit;
  edtUsoMax->setObjectName(QStringLiteral("edtUsoMax"));
  edtUsoMax->bind(dtsMestre, QStringLiteral("PROD_USOMAX"));
  memObs = new TNDBMemo;
  memObs->setObjectName(QStringLiteral("memObs"));
  memObs->bind(dtsMestre, QStringLiteral("PROD_OBS"));

  // The layout has four columns. r ends at 9 after the notes box on row 8, so r - 1 gives that row
  // the spare height.
  int r = 0;
  grid->addWidget(Rotulo(QStringLiteral("Matéria Prima"), edtNome), r, 0, 1, 3);
  grid->addWidget(Rotulo(QStringLiteral("Código"), edtCod), r++, 3);
  grid->addWidget(edtNome, r, 0, 1, 3);
  grid->addWidget(edtCod, r++, 3);
  grid->addWidget(Rotulo(QStringLiteral("Fornecedor"), lkpForn), r, 0, 1, 2);
  grid->addWidget(Rotulo(QStringLiteral("Grupo de Matérias-Primas"), lkpGrp), r++, 2, 1, 2);
  grid->addWidget(lkpForn, r, 0, 1, 2);
  grid->addWidget(lkpGrp, r++, 2, 1, 2);
  grid->addWidget(Rotulo(QStringLiteral("Moeda"), cmbMoeda), r, 0);
  grid->addWidget(Rotulo(QStringLiteral("Custo ($/t)"), edtCusto), r, 1);
  grid->addWidget(Rotulo(QStringLiteral("Uso Máximo (%)"), edtUsoMax), r++, 3);
  grid->addWidget(cmbMoeda, r, 0);
  grid->addWidget(edtCusto, r, 1);
  grid->addWidget(edtUsoMax, r++, 3);
  grid->addWidget(chkMacro, r, 0, 1, 2);
  grid->addWidget(chkMicro, r++, 2, 1, 2);
  grid->addWidget(Rotulo(QStringLiteral("Observações"), memObs), r++, 0, 1, 4);
  grid->addWidget(memObs, r++, 0, 1, 4);
  grid->setRowStretch(r - 1, 1);
  // All four columns share the width equally.
  for (int c = 0; c < 4; ++c)
    grid->setColumnStretch(c, 1);
  corpo->addLayout(grid);

  tsComposicao = new QWidget;
  tsComposicao->setObjectName(QStringLiteral("tsComposicao"));
  auto* lc = new QVBoxLayout(tsComposicao);
  grdComposicao = new TNDBGrid(tsComposicao);
  grdComposicao->setObjectName(QStringLiteral("grdComposicao"));
  grdComposicao->setSortOnTitleClick(false);
  mdlComposicao = new TNDataSetModel(m_comp->sdRPN(), grdComposicao);
  // The first four columns of this order get their widths in paginaMostrada, and the last one
  // stretches.
  mdlComposicao->setColumnOrder({"NUTR_NOME", "NUTR_ABREV", "NUTR_UNID", "RELPRODNUTR_QT", "GRPNUTR_NOME"});
  grdComposicao->setDataSetModel(mdlComposicao);
  grdComposicao->setReadOnlyGreys(true);
  lc->addWidget(grdComposicao);
  pgc->addTab(tsComposicao, QStringLiteral("Composição &Nutricional"));
  connect(pgc, &QTabWidget::currentChanged, this, &TfchProd::paginaMostrada);

  btnConversor = new QPushButton(QStringLiteral("Conversor de Unidades"), panelB);
  btnConversor->setObjectName(QStringLiteral("btnConversor"));
  btnConversor->setAutoDefault(false);
  // This assumes panelB's layout is a QHBoxLayout. Index 0 puts the button before the others.
  static_cast<QHBoxLayout*>(panelB->layout())->insertWidget(0, btnConversor);
  connect(btnConversor, &QPushButton::clicked, this, &TfchProd::ConversorUnidades);
  resize(620, 460);
  setMinimumSize(560, 420);
}

TfchProd::~TfchProd() {
  // The grids and lookups show datasets this form owns: they go first.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TfchProd::PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues) {
  // Both lookups are opened before the base loads the record, so the stored IDs have names to
  // show.
  m_sdForn->Open();
  m_sdGrp->Open();
  TNdlgFichaPags::PrepararDataSet(action, keyFields, keyValues);
}

void TfchProd::formatarMestre(TNDataSet& ds) {
  AplicarDicionario(ds, Dic ? *Dic : contexto().dic());
  // The currency by its name: a typed name is matched without regard to case, and one
  // that matches none leaves the currency empty (which the save then refuses).
  TNField& moeda = ds.FieldByName(QStringLiteral("PROD_MOEDA"));
  moeda.OnGetText = [](const TNField& f, bool) { return codeToText(codes::moeda(), f.Value()); };
  moeda.OnSetText = [](TNField& f, const QString& t) { f.setValue(textToCode(codes::moeda(), t)); };
  TNField& custo = ds.FieldByName(QStringLiteral("PROD_CUSTO"));
  // When not displayed, the cost has two fixed decimals in the current locale for editing. When
  // displayed, it is a currency amount from TextoMoeda plus " / t". A null cost is empty in both
  // cases.
  custo.OnGetText = [](const TNField& f, bool display) {
    if (!display)
      return f.IsNull() ? QString() : QLocale().toString(f.Value().toDouble(), 'f', 2);
    if (f.IsNull())
      return QString();
    return TextoMoeda(f.Value(), f.DataSet().FieldByName(QStringLiteral("PROD_MOEDA")).Value()) +
           QStringLiteral(" / t");
  };
  ds.FieldByName(QStringLiteral("PROD_USOMAX")).setDisplayFormat(QStringLiteral("0.##"));
  // Messages name a field as its box's caption does.
  const QList<QPair<const char*, QString>> titulos = {
      {"PROD_NOME", QStringLiteral("Matéria Prima")},
      {"PROD_COD", QStringLiteral("Código")},
      {"PROD_MOEDA", QStringLiteral("Moeda")},
      {"PROD_CUSTO", QStringLiteral("Custo ($/t)")},
      {"PROD_USOMAX", QStringLiteral("Uso Máximo (%)")},
      {"FORN_RS", QStringLiteral("Fornecedor")},
      {"GRPPROD_NOME", QStringLiteral("Grupo de Matérias-Primas")},
      {"PROD_OBS", QStringLiteral("Observações")}};
  // The captions follow the form's labels and are applied after the dictionary.
  Titulos(ds, titulos);
}

void TfchProd::formatarComposicao(TNDataSet& ds) {
  AplicarDicionario(ds, Dic ? *Dic : contexto().dic());
  const QList<QPair<const char*, QString>> colunas = {
      {"NUTR_NOME", QStringLiteral("Nutriente")},
      {"NUTR_ABREV", QStringLiteral("Abrev.")},
      {"NUTR_UNID", QStringLiteral("Unidade")},
      {"RELPRODNUTR_QT", QStringLiteral("Quant.")},
      {"GRPNUTR_NOME", QStringLiteral("Grupo de Nutrientes")}};
  MostrarColunas(ds, colunas);
  TNField& unid = ds.FieldByName(QStringLiteral("NUTR_UNID"));
  // The unit shows by name but has no OnSetText here, so it is not converted back from text.
  unid.OnGetText = [](const TNField& f, bool) { return codeToText(codes::unidNutr(), f.Value()); };
  // Displayed with two decimals and edited with up to six: 0.1234567 shows as 0.12 and edits as
  // 0.123457.
  ds.FieldByName(QStringLiteral("RELPRODNUTR_QT")).setDisplayFormat(QStringLiteral("0.00"));
  ds.FieldByName(QStringLiteral("RELPRODNUTR_QT")).setEditFormat(QStringLiteral("0.######"));
  emit ds.layoutChanged();
}

void TfchProd::paginaMostrada() {
  if (pgc->currentWidget() == tsComposicao) {
    // Opened at most once per visit and only for a product with a key. The widths are applied at
    // that moment.
    if (!m_composicaoAberta && !m_cad->chave().isNull()) {
      m_comp->Abrir(m_cad->chave().toInt());
      m_composicaoAberta = true;
      const int larguras[] = {150, 60, 65, 75};
      for (int c = 0; c < 4; ++c)
        grdComposicao->setColumnWidth(c, larguras[c]);
      grdComposicao->horizontalHeader()->setStretchLastSection(true);
    }
  } else if (m_composicaoAberta) {
    // A closing error is shown to the user, and the flag is still cleared, so the next visit
    // reopens the composition.
    try {
      m_comp->Fechar();
    } catch (const EUserException& e) {
      prompter().error(e.message());
    }
    m_composicaoAberta = false;
  }
}

bool TfchProd::CopiarParaComposicao(const QVariant& valor) {
  // Returns false, changing nothing, for a null value, another page, or a composition that is
  // closed or empty. Otherwise it writes into the current row.
  if (valor.isNull() || pgc->currentWidget() != tsComposicao || !m_comp->sdRPN().Active() ||
      m_comp->sdRPN().IsEmpty())
    return false;
  TNDataSet& ds = m_comp->sdRPN();
  if (ds.State() == TNDataSetState::Browse)
    ds.Edit();
  ds.FieldByName(QStringLiteral("RELPRODNUTR_QT")).setValue(valor);
  return true;
}

void TfchProd::ConversorUnidades() {
  // The return is ignored; a null result from the converter changes nothing.
  CopiarParaComposicao(TdlgConvUnid::Exb(contexto(), true, this));
}

void TfchProdClass::List() const {
  TlstProd::exb(this);
}

} // namespace qv
