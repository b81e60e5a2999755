/*
 * A filterable list of a master dataset's rows in a read-only grid, with navigation buttons, a
 * record counter and a column of detail buttons. The dataset's events drive the view: opening
 * applies the dictionary, picks the columns searched and sizes the columns; closing remembers
 * whether a filter was on so the next open turns it back on; scrolling updates the counter and
 * moves the grid's current row. Typing, in the box or the grid, restarts a single-shot timer, and
 * only its timeout applies the filter. ReabrirLocalizar rereads a dataset after a form saved and
 * moves to the saved row.
 */
#include "framework/NdlgBaseLista.h"
#include "framework/Ampulheta.h"

#include "framework/MinimizarModal.h"
#include "framework/Misc.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Row height base: grid rows are kLinha + 4 = 21 pixels tall.
constexpr int kLinha = 17;
// Width of the button column: a 79-pixel button plus margins of 8 on each side takes 95 of its 96
// pixels.
constexpr int kColunaBotoes = 96;

// A flat navigation button with one of the style's standard icons, parented to the dialog so it is
// deleted with it.
QToolButton* botaoNav(QWidget* parent, QStyle::StandardPixmap icon, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

// Dates are searched by their whole text; a timestamp, like any other field, by its
// letters and digits.
bool ehData(const TNField& f) {
  // Only the Date type counts; every other field, timestamps included, goes to the
  // letters-and-digits search.
  return f.DataType() == TNFieldType::Date;
}

} // namespace

// The dataset, source and model exist before the grid is bound to the model; the window's handlers
// are bound to the dataset last.
TNdlgBaseLista::TNdlgBaseLista(const TNContexto& ctx, QWidget* parent) : QDialog(parent), TNComContexto(ctx) {
  setObjectName(QStringLiteral("dlgLista"));
  cdsMestre = new TNSimpleDataSet({}, this);
  dtsMestre = new TNDataSource(this);
  dtsMestre->setDataSet(cdsMestre);
  model = new TNDataSetModel(*cdsMestre, this);
  model->setReadOnly(true);
  timerFiltro = new QTimer(this);
  timerFiltro->setInterval(kFiltroMs);
  timerFiltro->setSingleShot(true);
  connect(timerFiltro, &QTimer::timeout, this, &TNdlgBaseLista::AplicarFiltro);

  auto* label = new QLabel(QStringLiteral("Digite para Filtrar"), this);
  label->setObjectName(QStringLiteral("Label1"));
  edtFiltro = new QLineEdit(this);
  edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
  edtFiltro->setClearButtonEnabled(true);
  // Each keystroke restarts the timer, so typing a word quickly filters once, kFiltroMs after the
  // last key.
  connect(edtFiltro, &QLineEdit::textChanged, timerFiltro, qOverload<>(&QTimer::start));
  auto* top = new QHBoxLayout;
  top->addWidget(label);
  top->addWidget(edtFiltro, 1);

  grdMestre = new TNDBGrid(this);
  grdMestre->setObjectName(QStringLiteral("grdMestre"));
  grdMestre->setDataSetModel(model);
  grdMestre->setReadOnlyGreys(true);
  grdMestre->setSortOnTitleClick(false); // the list orders both ways itself
  grdMestre->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdMestre->setSelectionMode(QAbstractItemView::SingleSelection);
  grdMestre->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdMestre->verticalHeader()->setDefaultSectionSize(kLinha + 4);
  grdMestre->verticalHeader()->hide();
  // Lets eventFilter send keys typed in the grid to the filter box.
  grdMestre->installEventFilter(this);
  connect(grdMestre->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &TNdlgBaseLista::ordenarPorColuna);
  connect(grdMestre->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& cur) {
            // The guard on RecNo stops a loop: sincronizarGrade sets the grid's current index from
            // the dataset, which fires this signal again.
            if (cur.isValid() && cdsMestre->Active() && cur.row() != cdsMestre->RecNo())
              cdsMestre->MoveTo(cur.row());
          });

  pnlDBBtn = new QWidget(this);
  pnlDBBtn->setObjectName(QStringLiteral("pnlDBBtn"));
  pnlDBBtn->setFixedWidth(kColunaBotoes);
  m_btnLayout = new QVBoxLayout(pnlDBBtn);
  m_btnLayout->setContentsMargins(8, 0, 8, 0);
  m_btnLayout->setSpacing(0);
  // The stretch stays last; adicionarBotao inserts before it, so buttons stack from the top.
  m_btnLayout->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(grdMestre, 1);
  middle->addWidget(pnlDBBtn);

  auto* first = botaoNav(this, QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro"));
  auto* prior = botaoNav(this, QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"));
  auto* next = botaoNav(this, QStyle::SP_MediaSeekForward, QStringLiteral("Próximo"));
  auto* last = botaoNav(this, QStyle::SP_MediaSkipForward, QStringLiteral("Último"));
  connect(first, &QToolButton::clicked, this, [this] { cdsMestre->First(); });
  connect(prior, &QToolButton::clicked, this, [this] { cdsMestre->Prior(); });
  connect(next, &QToolButton::clicked, this, [this] { cdsMestre->Next(); });
  connect(last, &QToolButton::clicked, this, [this] { cdsMestre->Last(); });
  lblRecs = new QLabel(QStringLiteral("00000 / 00000"), this);
  lblRecs->setObjectName(QStringLiteral("lblRecs"));
  btnFch = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFch->setObjectName(QStringLiteral("btnFch"));
  btnFch->setAutoDefault(false);
  connect(btnFch, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->setObjectName(QStringLiteral("panelB"));
  for (QToolButton* b : {first, prior, next, last})
    bottom->addWidget(b);
  bottom->addSpacing(12);
  bottom->addWidget(lblRecs);
  bottom->addStretch();
  bottom->addWidget(btnFch);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);
  resize(449, 370);
  // Small enough for any screen, large enough to read a name and a few rows.
  setMinimumSize(kLarguraMinimaLista, 300);

  cdsMestre->events.AfterOpen = [this](TNDataSet&) { cdsMestreAfterOpen(); };
  cdsMestre->events.AfterClose = [this](TNDataSet&) { cdsMestreAfterClose(); };
  cdsMestre->events.AfterScroll = [this](TNDataSet&) { cdsMestreAfterScroll(); };
  // Consulted for each row while the dataset is filtered.
  cdsMestre->events.OnFilterRecord = [this](const TNRecord& rec) { return FilterRecord(rec); };
  connect(cdsMestre, &TNDataSet::layoutChanged, this, [this] {
    cdsMestreAfterScroll();
    AtualizarBotoes();
  });
  connect(cdsMestre, &TNDataSet::stateChanged, this, &TNdlgBaseLista::AtualizarBotoes);
  // A model reset may change the columns, so their widths are reconsidered.
  connect(model, &QAbstractItemModel::modelReset, this, &TNdlgBaseLista::ajustarColunas);
}

TNdlgBaseLista::~TNdlgBaseLista() {
  // The events and the model's signals point at this window; the dataset goes first among
  // the children and must not call back into it.
  cdsMestre->events = {};
  disconnect(model, nullptr, this, nullptr);
  disconnect(cdsMestre, nullptr, this, nullptr);
}

void TNdlgBaseLista::Abrir() {
  // The wait cursor lasts through the open; the AfterOpen handler does the rest of the setup.
  Ampulheta cursor;
  cdsMestre->Open();
}

void TNdlgBaseLista::cdsMestreAfterOpen() {
  if (Dic) {
    // The dictionary comes before MontarBusca, because a field it hides is then left out of the
    // search.
    AplicarDicionario(*cdsMestre, *Dic);
    // Captions and hidden columns changed after the views last read the fields.
    emit cdsMestre->layoutChanged();
  }
  MontarBusca();
  ajustarColunas();
  // Set by cdsMestreAfterClose: rows hidden before a reopen are hidden again, judged by the same
  // Filtro.
  if (cdsMestreReopenFilter)
    cdsMestre->setFiltered(true);
}

// Widths from the fields whenever the set of columns changes (the model resets after the
// dataset opens, so this runs from its reset too); a column is never narrower than its title.
void TNdlgBaseLista::ajustarColunas() {
  QStringList colunas;
  for (int c = 0; c < model->columnCount(); ++c)
    if (const TNField* f = model->fieldOfColumn(c))
      colunas << f->FieldName();
  // Widths are set only when the list of field names differs from the last one, so reopening with
  // the same columns keeps widths the user dragged.
  if (colunas == m_colunas)
    return;
  m_colunas = colunas;
  AjustarLarguras(*grdMestre, *model);
  QHeaderView* titulos = grdMestre->horizontalHeader();
  // Each column takes the widest of its current width, its title's hint and its measured texts.
  for (int c = 0; c < model->columnCount(); ++c)
    grdMestre->setColumnWidth(
        c, std::max({grdMestre->columnWidth(c), titulos->sectionSizeHint(c), larguraTextos(c)}));
  // The dictionary may hide columns only after the first reset: size the window again.
  if (!isVisible())
    RedimWindow();
}

// The width the first rows' texts need, up to the field's width counted in digits (wider
// than the font's average character): dates and short codes show whole, long names do not
// widen the window past what the dictionary allows.
int TNdlgBaseLista::larguraTextos(int column) const {
  // At most the first 100 rows are measured.
  constexpr int kLinhasMedidas = 100;
  const TNField* f = model->fieldOfColumn(column);
  if (!f || !cdsMestre->Active())
    return 0;
  const QFontMetrics fm = grdMestre->fontMetrics();
  // For example a DisplayWidth of 10 with a '0' 7 pixels wide gives a limit of 78 pixels.
  const int limite = f->DisplayWidth() * fm.horizontalAdvance(QLatin1Char('0')) + 8;
  int largura = 0;
  // Measuring stops as soon as one text reaches the limit.
  for (int r = 0; r < std::min(cdsMestre->RecordCount(), kLinhasMedidas) && largura < limite; ++r)
    largura = std::max(largura, fm.horizontalAdvance(cdsMestre->textAt(r, f->Index(), true)) + 12);
  return std::min(largura, limite);
}

void TNdlgBaseLista::cdsMestreAfterClose() {
  // Filtered is cleared after its value is kept, so a closed dataset carries no filter flag.
  cdsMestreReopenFilter = cdsMestre->Filtered();
  cdsMestre->setFiltered(false);
}

void TNdlgBaseLista::cdsMestreAfterScroll() {
  const int n = cdsMestre->Active() ? cdsMestre->RecordCount() : 0;
  // RecNo counts from zero, so the third row shows "3 / n"; a closed or empty dataset shows "0 /
  // 0".
  const int cur = cdsMestre->Active() && n > 0 ? cdsMestre->RecNo() + 1 : 0;
  lblRecs->setText(QStringLiteral("%1 / %2").arg(cur).arg(n));
  sincronizarGrade();
}

void TNdlgBaseLista::sincronizarGrade() {
  if (!cdsMestre->Active() || cdsMestre->IsEmpty())
    return;
  // The grid keeps its current column; with no current index that column is -1, hence the max with
  // 0.
  const QModelIndex want = model->index(cdsMestre->RecNo(), std::max(0, grdMestre->currentIndex().column()));
  if (want.isValid() && grdMestre->currentIndex().row() != want.row())
    grdMestre->setCurrentIndex(want);
}

void TNdlgBaseLista::MontarBusca() {
  // Rebuilt at each open, since field indices and visibility can change.
  m_buscaDatas.clear();
  m_buscaOutros.clear();
  for (int i = 0; i < cdsMestre->FieldCount(); ++i) {
    const TNField& f = cdsMestre->Fields(i);
    if (!f.Visible())
      continue;
    (ehData(f) ? m_buscaDatas : m_buscaOutros).append(i);
  }
}

// The text a cell of the filtered row shows: a coded column through its domain's texts
// ("Fórmula", "inviável"), any other through its display format on the row's value.
QString TNdlgBaseLista::textoBusca(int field, const TNRecord& rec) const {
  const TNField& f = cdsMestre->Fields(field);
  using GetText = QString (*)(const TNField&, bool);
  // target yields a pointer only when OnGetText holds a plain function of exactly this type; any
  // other callable falls through to formatValue.
  const GetText* handler = f.OnGetText.target<GetText>();
  if (handler && *handler == &TextoDominio && f.dicField() && f.dicField()->Domain())
    return f.dicField()->Domain()->text(rec.value(field), true);
  return f.formatValue(rec.value(field), true);
}

bool TNdlgBaseLista::FilterRecord(const TNRecord& rec) const {
  // Rows SempreNoFiltro accepts stay listed whatever is typed.
  if (SempreNoFiltro && SempreNoFiltro(rec))
    return true;
  for (int i : m_buscaDatas)
    if (i < cdsMestre->FieldCount() && RemoverAcentos(textoBusca(i, rec)).toUpper().contains(Filtro))
      return true;
  // When the typed text has no letters or digits, only dates can match.
  if (FiltroLetraNum.isEmpty())
    return false;
  for (int i : m_buscaOutros)
    if (i < cdsMestre->FieldCount() && ChaveBusca(textoBusca(i, rec)).contains(FiltroLetraNum))
      return true;
  return false;
}

void TNdlgBaseLista::AplicarFiltro() {
  // Stopping the timer first means a direct call also cancels a pending timeout.
  timerFiltro->stop();
  if (!cdsMestre->Active())
    return;
  // Freezing the displays keeps the grid from repainting at each step below.
  TNFreezeDisplays freeze(*cdsMestre);
  // The bookmark is taken before the filter changes, so the same row can be found again.
  const TNBookmark atual = cdsMestre->GetBookmark();
  Ampulheta cursor;
  cdsMestre->setFiltered(false);
  Filtro = RemoverAcentos(edtFiltro->text()).toUpper();
  FiltroLetraNum = SomenteLetrasNumeros(Filtro);
  // An empty text leaves the filter off, listing every row.
  cdsMestre->setFiltered(!Filtro.isEmpty());
  if (cdsMestre->BookmarkValid(atual)) {
    try {
      // GotoBookmark can throw when the row is no longer visible under the new filter.
      cdsMestre->GotoBookmark(atual);
    } catch (const std::exception&) {
      // The row was filtered out: the cursor stays where the filter left it.
    }
  }
}

void TNdlgBaseLista::ordenarPorColuna(int column) {
  TNField* f = model->fieldOfColumn(column);
  if (!f || !cdsMestre->Active() || !OrdenarPeloTitulo)
    return;
  const TNBookmark atual = cdsMestre->GetBookmark();
  // A click on the column already ordered ascending turns it descending; the next click, seeing a
  // descending indicator, goes back to ascending.
  const bool desc = cdsMestre->IndexFieldNames() == f->FieldName() &&
                    grdMestre->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
  // The second argument makes the order ignore case; the third names the field sorted descending,
  // or none.
  cdsMestre->setIndexFieldNames(f->FieldName(), true, desc ? f->FieldName() : QString());
  grdMestre->horizontalHeader()->setSortIndicatorShown(true);
  grdMestre->horizontalHeader()->setSortIndicator(column, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
  if (cdsMestre->BookmarkValid(atual))
    cdsMestre->GotoBookmark(atual);
}

bool TNdlgBaseLista::eventFilter(QObject* watched, QEvent* event) {
  // Typing in the grid goes to the filter box, so typing anywhere filters.
  if (watched == grdMestre && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys without text (arrows, page keys) and shortcuts with Ctrl or Alt stay in the grid for
    // navigation.
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      edtFiltro->setFocus();
      edtFiltro->insert(text);
      // The key is consumed so the grid does not act on it as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TNdlgBaseLista::adicionarBotao(QPushButton* btn, int bottomMargin) {
  btn->setFixedSize(79, 25);
  btn->setAutoDefault(false);
  // count() - 1 is the stretch's position, so each button goes just above it.
  m_btnLayout->insertWidget(m_btnLayout->count() - 1, btn);
  // The gap after each button is 8 pixels plus the caller's extra margin.
  m_btnLayout->insertSpacing(m_btnLayout->count() - 1, 8 + bottomMargin);
}

void TNdlgBaseLista::CriarBotoesDet(const QList<TNdlgListaBtnDet>& botoes) {
  for (const TNdlgListaBtnDet& d : botoes) {
    auto* btn = new QPushButton(d.Caption.isEmpty() ? QStringLiteral("Detalhes") : d.Caption, pnlDBBtn);
    adicionarBotao(btn);
    m_btnDet.append({btn, d.proc});
    connect(btn, &QPushButton::clicked, this, [this, proc = d.proc] {
      if (!proc)
        return;
      // The rows are read again, so the row is found again by its key (or its position).
      const QStringList nomes = FKeyFieldNames.split(';', Qt::SkipEmptyParts);
      QVariantList chave;
      for (const QString& n : nomes)
        if (!cdsMestre->IsEmpty())
          chave << cdsMestre->FieldByName(n.trimmed()).Value();
      const int linha = cdsMestre->RecNo();
      proc(*cdsMestre);
      cdsMestre->Close();
      cdsMestre->Open();
      // With no key or no match, the old position is kept within bounds: row 9 before, 5 rows
      // after the reread, goes to row 4.
      if (chave.isEmpty() || !cdsMestre->Locate(nomes.join(';'), chave))
        if (!cdsMestre->IsEmpty() && linha >= 0)
          cdsMestre->MoveTo(std::min(linha, cdsMestre->RecordCount() - 1));
    });
  }
  AtualizarBotoes();
}

QList<QPushButton*> TNdlgBaseLista::botoesDet() const {
  QList<QPushButton*> out;
  for (const auto& p : m_btnDet)
    out << p.first;
  return out;
}

bool TNdlgBaseLista::navegando() const {
  // Only Browse counts; inserting or editing rows disables the detail buttons.
  return dtsMestre->State() == TNDataSetState::Browse;
}

bool TNdlgBaseLista::TemRegistros() const {
  return cdsMestre->Active() && !cdsMestre->IsEmpty();
}

void TNdlgBaseLista::AtualizarBotoes() {
  for (const auto& p : m_btnDet)
    p.first->setEnabled(navegando() && TemRegistros());
}

void TNdlgBaseLista::RedimWindow() {
  // Only the width changes; the height the window already has is kept.
  resize(LarguraLista(*grdMestre, 170), height());
}

bool TNdlgBaseLista::ReabrirLocalizar(TNDataSet& ds, const TCadRet& ret) {
  // Nothing was saved, so no reread is done and the caller learns so from false.
  if (ret.DBAction == TDBFormAction::faCon || ret.DBAction == TDBFormAction::faErr)
    return false;
  // The order survives the reopening: names, case rule and descending fields.
  const QString indice = ds.IndexFieldNames();
  // The case rule and descending fields are read back from dataset properties before Close can
  // lose them.
  const bool semCaixa = ds.property("qvCaseInsensitive").toBool();
  const QString desc = ds.property("qvDescFields").toString();
  ds.Close();
  ds.Open();
  if (!indice.isEmpty())
    ds.setIndexFieldNames(indice, semCaixa, desc);
  // An edit or a deletion finds its row by the returned key; otherwise, as after an insert, the
  // returned field values are used when there are any.
  const bool porChave = (ret.DBAction == TDBFormAction::faEdt || ret.DBAction == TDBFormAction::faExc) &&
                        !ret.KeyFields.isEmpty();
  if (porChave)
    ds.Locate(ret.KeyFields, ChavesComoLista(ret.KeyValues));
  else if (!ret.Fields.isEmpty())
    ds.Locate(ret.Fields, ChavesComoLista(ret.FieldValues));
  // True means the dataset was reread.
  return true;
}

void TNdlgBaseLista::changeEvent(QEvent* e) {
  // MinimizarAplicacaoSeModal sees the change before the base handling runs.
  MinimizarAplicacaoSeModal(*this, e);
  QDialog::changeEvent(e);
}

} // namespace qv
