/*
 * Builds the nutrient form, the nutrient-group form and the nutrient-group list. The nutrient form
 * shows stored unit codes by name and chooses the group from its own lookup dataset, which is
 * opened before the record. The group form stores a colour as an integer with red in its lowest
 * byte. It converts that value for the colour chooser and paints a swatch whenever the record's
 * data or state changes. The list paints each group's colour cell with that colour and leaves the
 * cell's text empty.
 */
#include "masterdata/ui/TfchNutr.h"

#include "data/CodeTables.h"
#include "data/NDBDicDomain.h"
#include "framework/NDataSetModel.h"
#include "masterdata/ui/Rotulos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qv {

namespace {

// A code shown by its name; a name typed or chosen is matched against the whole table
// without regard to case, and one that matches none leaves the code empty.
void CodigoPorNome(TNField& f, const QStringList& (*tabela)()) {
  // The table function is called on every conversion rather than captured once.
  f.OnGetText = [tabela](const TNField& c, bool) { return codeToText(tabela(), c.Value()); };
  f.OnSetText = [tabela](TNField& c, const QString& t) { c.setValue(textToCode(tabela(), t)); };
}

} // namespace

TfchNutr::TfchNutr(const TNContexto& ctx)
    : TNdlgFicha(ctx), m_cad(std::make_unique<CadastroNutr>(ctx.conexao())) {
  setObjectName(QStringLiteral("fchNutr"));
  setWindowTitle(QStringLiteral("Cadastro de Nutrientes"));
  BindMestre(m_cad->sd());
  // The earlier handler runs first; then come the dictionary, the captions, and the code-to-name
  // conversions of both unit fields.
  m_cad->sd().events.AfterOpen = [this, prev = m_cad->sd().events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    AplicarDicionario(ds, Dic ? *Dic : contexto().dic());
    Titulos(ds, {{"NUTR_NOME", QStringLiteral("Nutriente")},
                 {"NUTR_ABREV", QStringLiteral("Abreviatura")},
                 {"NUTR_UNID", QStringLiteral("Unidade")},
                 {"NUTR_UNIDADUB", QStringLiteral("Unidade Adubação")},
                 {"NUTR_ORDEM", QStringLiteral("Ordem de Exibição")},
                 {"GRPNUTR_ID", QStringLiteral("Grupo de Nutrientes")},
                 {"NUTR_DESC", QStringLiteral("Observações")}});
    CodigoPorNome(ds.FieldByName(QStringLiteral("NUTR_UNID")), &codes::unidNutr);
    CodigoPorNome(ds.FieldByName(QStringLiteral("NUTR_UNIDADUB")), &codes::unidAdub);
  };
  // Groups for the lookup, in a dataset separate from the master. PrepararDataSet opens it.
  m_sdGrp = std::make_unique<TNSimpleDataSet>(ctx.conexao());
  m_sdGrp->setCommandText(
      QStringLiteral("select GrpNutr_Id, GrpNutr_Nome from GrpNutr order by GrpNutr_Nome"));
  m_sdGrp->events.AfterOpen = [](TNDataSet& ds) {
    // The ID stays in the dataset as the lookup's key but is not shown among the choices.
    ds.FieldByName(QStringLiteral("GRPNUTR_ID")).setVisible(false);
    ds.FieldByName(QStringLiteral("GRPNUTR_NOME")).setDisplayLabel(QStringLiteral("Grupo de Nutrientes"));
  };

  edtNome = new TNDBEdit;
  edtNome->setObjectName(QStringLiteral("edtNome"));
  edtNome->bind(dtsMestre, QStringLiteral("NUTR_NOME"));
  edtAbrev = new TNDBEdit;
  edtAbrev->setObjectName(QStringLiteral("edtAbrev"));
  edtAbrev->bind(dtsMestre, QStringLiteral("NUTR_ABREV"));
  // "Kg/Kg" is not offered, though typed by hand it is taken.
  cmbUnid = new TNDBTextCombo(codes::unidNutr().mid(0, 2));
  cmbUnid->setObjectName(QStringLiteral("cmbUnid"));
  cmbUnid->bind(dtsMestre, QStringLiteral("NUTR_UNID"));
  cmbUnidAdub = new TNDBTextCombo(codes::unidAdub());
  cmbUnidAdub->setObjectName(QStringLiteral("cmbUnidAdub"));
  cmbUnidAdub->bind(dtsMestre, QStringLiteral("NUTR_UNIDADUB"));
  edtOrdem = new TNDBEdit;
  edtOrdem->setObjectName(QStringLiteral("edtOrdem"));
  edtOrdem->bind(dtsMestre, QStringLiteral("NUTR_ORDEM"));
  chkObrig = new TNDBCheckBox(QStringLiteral("Obrigatório"));
  chkObrig->setObjectName(QStringLiteral("chkObrig"));
  chkObrig->bind(dtsMestre, QStringLiteral("NUTR_OBRIG"));
  chkPadrao = new TNDBCheckBox(QStringLiteral("Padrão"));
  chkPadrao->setObjectName(QStringLiteral("chkPadrao"));
  chkPadrao->bind(dtsMestre, QStringLiteral("NUTR_PADRAO"));
  lkpGrpNutr = new TNDBLookupComboBox;
  lkpGrpNutr->setObjectName(QStringLiteral("lkpGrpNutr"));
  // The record stores GRPNUTR_ID and shows GRPNUTR_NOME; the choices come from m_sdGrp.
  lkpGrpNutr->setDataSource(dtsMestre, QStringLiteral("GRPNUTR_ID"), QStringLiteral("GRPNUTR_NOME"));
  lkpGrpNutr->setGridDataSet(m_sdGrp.get(), QStringLiteral("GRPNUTR_ID"), QStringLiteral("GRPNUTR_NOME"));
  // Chosen from the list only.
  lkpGrpNutr->setReadOnly(true);
  memDesc = new TNDBMemo;
  memDesc->setObjectName(QStringLiteral("memDesc"));
  memDesc->bind(dtsMestre, QStringLiteral("NUTR_DESC"));

  auto* g = new QGridLayout;
  // r advances only after the last widget of a row, so each caption row sits directly above its
  // boxes. The counter ends at 8, the notes box, which is why that row takes the spare height.
  int r = 0;
  g->addWidget(Rotulo(QStringLiteral("Nutriente"), edtNome), r, 0, 1, 2);
  g->addWidget(Rotulo(QStringLiteral("Abreviatura"), edtAbrev), r++, 2);
  g->addWidget(edtNome, r, 0, 1, 2);
  g->addWidget(edtAbrev, r++, 2);
  g->addWidget(Rotulo(QStringLiteral("Unidade"), cmbUnid), r, 0);
  g->addWidget(Rotulo(QStringLiteral("Unidade Adubação"), cmbUnidAdub), r, 1);
  g->addWidget(Rotulo(QStringLiteral("Ordem de Exibição"), edtOrdem), r++, 2);
  g->addWidget(cmbUnid, r, 0);
  g->addWidget(cmbUnidAdub, r, 1);
  g->addWidget(edtOrdem, r++, 2);
  g->addWidget(Rotulo(QStringLiteral("Grupo de Nutrientes"), lkpGrpNutr), r++, 0, 1, 3);
  g->addWidget(lkpGrpNutr, r++, 0, 1, 3);
  g->addWidget(chkObrig, r, 0);
  g->addWidget(chkPadrao, r++, 1);
  g->addWidget(Rotulo(QStringLiteral("Observações"), memDesc), r++, 0, 1, 3);
  g->addWidget(memDesc, r, 0, 1, 3);
  g->setRowStretch(r, 1);
  corpo->addLayout(g);
  resize(480, 400);
  setMinimumSize(440, 360);
}

TfchNutr::~TfchNutr() {
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TfchNutr::PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues) {
  // The groups are opened first, so the lookup already has its rows when the record's group ID is
  // loaded.
  m_sdGrp->Open();
  TNdlgFicha::PrepararDataSet(action, keyFields, keyValues);
}

void TfchNutrClass::List() const {
  TNdlgLista::exbModal(
      contexto(), QStringLiteral("Cadastro de Nutrientes"),
      QStringLiteral(
          "select Nutr_Id, Nutr_Nome, GrpNutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem "
          "from Nutr inner join GrpNutr on (GrpNutr.GrpNutr_Id = Nutr.GrpNutr_Id) "
          "order by coalesce(Nutr_Ordem, 100000), Nutr_Nome "),
      this, &contexto().dic(), QStringLiteral("Nutr_Id"));
}

TfchGrpNutr::TfchGrpNutr(const TNContexto& ctx)
    : TNdlgFicha(ctx), m_cad(std::make_unique<CadastroGrpNutr>(ctx.conexao())) {
  setObjectName(QStringLiteral("fchGrpNutr"));
  setWindowTitle(QStringLiteral("Grupo de Nutrientes"));
  BindMestre(m_cad->sd());
  // The colour field converts between the stored integer and its text through TextoCor and
  // CorDoTexto.
  m_cad->sd().events.AfterOpen = [this, prev = m_cad->sd().events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    AplicarDicionario(ds, Dic ? *Dic : contexto().dic());
    Titulos(ds, {{"GRPNUTR_NOME", QStringLiteral("Grupo de Nutrientes")},
                 {"GRPNUTR_COR", QStringLiteral("Cor do Grupo")},
                 {"GRPNUTR_ORDEM", QStringLiteral("Ordem de Exibição")}});
    TNField& cor = ds.FieldByName(QStringLiteral("GRPNUTR_COR"));
    cor.OnGetText = [](const TNField& f, bool) { return TextoCor(f.Value()); };
    cor.OnSetText = [](TNField& f, const QString& t) { f.setValue(CorDoTexto(t)); };
    // Typed or chosen, the colour shows at once, before the record is saved.
    cor.OnChange = [this, antes = cor.OnChange](TNField& f) {
      if (antes)
        antes(f);
      mostrarCor();
    };
  };
  edtNome = new TNDBEdit;
  edtNome->setObjectName(QStringLiteral("edtNome"));
  edtNome->bind(dtsMestre, QStringLiteral("GRPNUTR_NOME"));
  edtCor = new TNDBEdit;
  edtCor->setObjectName(QStringLiteral("edtCor"));
  edtCor->bind(dtsMestre, QStringLiteral("GRPNUTR_COR"));
  edtOrdem = new TNDBEdit;
  edtOrdem->setObjectName(QStringLiteral("edtOrdem"));
  edtOrdem->bind(dtsMestre, QStringLiteral("GRPNUTR_ORDEM"));
  btnCor = new QPushButton(QStringLiteral("Selecionar Cor"));
  btnCor->setObjectName(QStringLiteral("btnCor"));
  // Enter in the form does not press this button.
  btnCor->setAutoDefault(false);
  connect(btnCor, &QPushButton::clicked, this, &TfchGrpNutr::SelecionarCor);
  // The colour itself, beside its code, from the moment it is chosen or typed.
  lblAmostraCor = new QLabel;
  lblAmostraCor->setObjectName(QStringLiteral("lblAmostraCor"));
  // The swatch is as tall as the colour box beside it.
  lblAmostraCor->setFixedSize(48, edtCor->sizeHint().height());
  lblAmostraCor->setFrameShape(QFrame::Box);
  lblAmostraCor->setAutoFillBackground(true);
  // A record move, an edit, a cancel or a save repaints the swatch.
  connect(dtsMestre, &TNDataSource::dataChanged, this, &TfchGrpNutr::mostrarCor);
  connect(dtsMestre, &TNDataSource::stateChanged, this, &TfchGrpNutr::mostrarCor);
  auto* g = new QGridLayout;
  g->addWidget(Rotulo(QStringLiteral("Grupo de Nutrientes"), edtNome), 0, 0, 1, 2);
  g->addWidget(edtNome, 1, 0, 1, 2);
  g->addWidget(Rotulo(QStringLiteral("Cor do Grupo"), edtCor), 2, 0);
  g->addWidget(edtCor, 3, 0);
  auto* linhaCor = new QHBoxLayout;
  linhaCor->addWidget(lblAmostraCor);
  linhaCor->addWidget(btnCor);
  linhaCor->addStretch();
  g->addLayout(linhaCor, 3, 1);
  g->addWidget(Rotulo(QStringLiteral("Ordem de Exibição"), edtOrdem), 4, 0);
  g->addWidget(edtOrdem, 5, 0);
  g->setRowStretch(6, 1);
  corpo->addLayout(g);
  resize(380, 260);
  setMinimumSize(340, 240);
}

TfchGrpNutr::~TfchGrpNutr() {
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// The stored colour keeps red in its lowest byte; the chooser speaks 0xRRGGBB.
void TfchGrpNutr::SelecionarCor() {
  TNDataSet& ds = m_cad->sd();
  // Swaps the lowest and third bytes and keeps the middle one. Stored 0x0000FF (red) becomes
  // 0xFF0000 for the chooser, and applying it again swaps them back, so one lambda serves both
  // directions.
  const auto bgr = [](unsigned v) { return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF); };
  const std::optional<unsigned> c = prompter().colorChoice(
      bgr(static_cast<unsigned>(ds.FieldByName(QStringLiteral("GRPNUTR_COR")).Value().toLongLong())));
  // When the chooser returns no value, the record is left untouched.
  if (!c)
    return;
  // Insert or Edit are kept as they are; only Browse needs Edit before the field can be set.
  if (ds.State() == TNDataSetState::Browse)
    ds.Edit();
  ds.FieldByName(QStringLiteral("GRPNUTR_COR")).setValue(static_cast<int>(bgr(*c)));
}

namespace {

// Stored with red in the lowest byte; no colour shows the window's own background.
QColor CorDoGrupo(const QVariant& valor) {
  // An absent value gives an invalid colour, which the callers treat as "no colour".
  if (valor.isNull() || !valor.isValid())
    return {};
  const auto v = static_cast<unsigned>(valor.toLongLong());
  // The lowest byte is red, the next green, the third blue: 0x0080FF gives red 255, green 128,
  // blue 0.
  return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

} // namespace

void TfchGrpNutr::mostrarCor() {
  const TNDataSet& ds = m_cad->sd();
  // A closed dataset gives no colour, so the swatch falls back to the window background and its
  // tooltip is cleared.
  const QColor cor =
      ds.Active() ? CorDoGrupo(ds.FieldByName(QStringLiteral("GRPNUTR_COR")).Value()) : QColor();
  QPalette p = lblAmostraCor->palette();
  p.setColor(QPalette::Window, cor.isValid() ? cor : palette().color(QPalette::Window));
  lblAmostraCor->setPalette(p);
  // The tooltip is the colour's #RRGGBB name in capitals: red 255 alone shows as #FF0000.
  lblAmostraCor->setToolTip(cor.isValid() ? cor.name().toUpper() : QString());
}

void TfchGrpNutrClass::List() const {
  TNdlgLista::exbModal<TlstGrpNutr>(this, QStringLiteral("GrpNutr_Id"));
}

TlstGrpNutr::TlstGrpNutr(const TNContexto& ctx, QWidget* parent) : TNdlgLista(ctx, parent) {
  setObjectName(QStringLiteral("lstGrpNutr"));
  setWindowTitle(QStringLiteral("Grupo de Nutrientes"));
  // The list has its own connection and query, ordered by the groups' display order.
  cdsMestre->setConnection(ctx.conexao());
  cdsMestre->setCommandText(QStringLiteral(
      "select GrpNutr_Id, GrpNutr_Nome, GrpNutr_Cor, GrpNutr_Ordem from GrpNutr order by GrpNutr_Ordem"));
  cdsMestre->events.AfterOpen = [this, prev = cdsMestre->events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    ds.FieldByName(QStringLiteral("GRPNUTR_ID")).setVisible(false);
    ds.FieldByName(QStringLiteral("GRPNUTR_NOME")).setDisplayLabel(QStringLiteral("Grupo de Nutrientes"));
    ds.FieldByName(QStringLiteral("GRPNUTR_ORDEM")).setDisplayLabel(QStringLiteral("Ordem"));
    TNField& cor = ds.FieldByName(QStringLiteral("GRPNUTR_COR"));
    cor.setDisplayLabel(QStringLiteral("Cor"));
    cor.setAlignment(Qt::AlignCenter);
    // The cell shows the colour itself; its code is the record form's business.
    cor.OnGetText = [](const TNField& f, bool display) { return display ? QString() : TextoCor(f.Value()); };
    model->setColumnOrder({"GRPNUTR_NOME", "GRPNUTR_ORDEM", "GRPNUTR_COR"});
    emit ds.layoutChanged();
    // The three columns side by side, the colour readable.
    const int larguras[] = {150, 50, 85};
    for (int c = 0; c < 3; ++c)
      grdMestre->setColumnWidth(c, larguras[c]);
  };
  grdMestre->OnDrawCell = [this](const QModelIndex& index, TNConfig::CellStyle& s) {
    // Only cells of the colour column get a background; the rest keep the grid's style.
    const TNField* f = model->fieldOfColumn(index.column());
    if (!f || f->FieldName() != QLatin1String("GRPNUTR_COR"))
      return;
    // The colour is read from the raw value at that row, not from the cell's text, which is empty.
    const QColor cor = CorDoGrupo(cdsMestre->valueAt(index.row(), cdsMestre->fieldIndex(f->FieldName())));
    if (cor.isValid())
      s.background = cor;
  };
}

} // namespace qv
