/*
 * Shows a dataset model in a table and keeps the table's current row and the dataset's record in
 * step in both directions. currentChanged moves the record while the dataset is browsing, and
 * seguirDataSet (run on model reset and on the dataset's scrolled signal) moves the current index
 * back onto the record. A delegate paints every cell in the scheme's style and gives coded columns
 * a pick list and yes/no columns a check box. A refused value is reported through editRefused, and
 * the delegate reopens the cell with what was typed. Fixed columns are a second QTableView over
 * the same model and selection model, laid over the left edge and kept aligned through header and
 * scroll-bar signals.
 */
#include "framework/NDBGrid.h"

#include "data/EUserException.h"
#include "framework/DicaTextoCortado.h"
#include "framework/NdlgBaseFicha.h"
#include "framework/TdlgDBErro.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace qv {

// A field is yes/no when its type is Boolean, or when its dictionary domain formats text with
// TextoBOOL. A field with no dictionary entry or no domain is never yes/no.
bool ColunaSimNao(const TNField& field) {
  if (field.DataType() == TNFieldType::Boolean)
    return true;
  const TNDBDicField* d = field.dicField();
  return d && d->Domain() && d->Domain()->OnGetText == &TextoBOOL;
}

// 'T' of a yes/no column ("Sim" once the dictionary gave it its text), "True" of a boolean one.
bool CelulaMarcada(const QModelIndex& index) {
  // EditRole is read so that the stored code is compared, not the displayed text. "T" and "True"
  // match in any case, while "Sim" must match exactly.
  const QString v = index.data(Qt::EditRole).toString();
  return v.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
         v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("Sim");
}

// ArrayString wins over ArrayPtrResStr when a domain has both. An empty list (no dictionary, no
// domain, or neither array) makes ColumnControlStyle choose plain text editing.
QStringList TextosCodigos(const TNField& field) {
  const TNDBDicField* d = field.dicField();
  if (!d || !d->Domain())
    return {};
  if (d->Domain()->ArrayString)
    return d->Domain()->ArrayString();
  if (d->Domain()->ArrayPtrResStr)
    return d->Domain()->ArrayPtrResStr();
  return {};
}

namespace {

// The box's side is the smallest of the style's check-box width, its height and the cell's height,
// so a 16x16 box in a 14-pixel row shrinks to 14x14. paint draws at this rectangle and editorEvent
// hit-tests the same one, so a click only counts on the square actually drawn.
QRect caixaMarcacao(const QStyleOptionViewItem& opt) {
  QStyleOptionButton b;
  const QSize s = QApplication::style()->sizeFromContents(QStyle::CT_CheckBox, &b, {}, nullptr);
  const int lado = std::min({s.width(), s.height(), opt.rect.height()});
  return QStyle::alignedRect(opt.direction, Qt::AlignCenter, QSize(lado, lado), opt.rect);
}

} // namespace

TNDBGridDelegate::TNDBGridDelegate(TNDBGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

void TNDBGridDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const {
  const TNConfig::CellStyle s = m_grid.cellStyle(index);
  // The background is filled before any early return, so even a disabled yes/no cell keeps its row
  // colour.
  p->fillRect(opt.rect, s.background);
  const TNField* f = m_grid.dataSetModel() ? m_grid.dataSetModel()->fieldOfColumn(index.column()) : nullptr;
  if (f && ColunaSimNao(*f)) {
    // A disabled cell (a heading row of a grouped list) has no box to tick.
    if (!(index.flags() & Qt::ItemIsEnabled))
      return;
    QStyleOptionButton b;
    b.rect = caixaMarcacao(opt);
    // A boolean left empty (a heading whose items are partly ticked) shows neither state; a
    // yes/no code nobody can tick here (a heading row of a list) shows no box at all.
    const bool vazio = index.data(Qt::EditRole).toString().isEmpty();
    // Only a non-boolean yes/no cell that is both empty and not editable is left without a box. An
    // empty but editable one still shows an unticked box.
    if (vazio && f->DataType() != TNFieldType::Boolean && !(index.flags() & Qt::ItemIsEditable))
      return;
    // Only a Boolean cell can be drawn in the third, undecided state; an empty code column falls
    // through to unticked.
    const bool nulo = f->DataType() == TNFieldType::Boolean && vazio;
    b.state = (nulo                   ? QStyle::State_NoChange
               : CelulaMarcada(index) ? QStyle::State_On
                                      : QStyle::State_Off) |
              QStyle::State_Enabled;
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &b, p);
    return;
  }
  p->save();
  p->setFont(s.font.font);
  p->setPen(s.font.color);
  const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
  // The text sits 3 pixels in from each side, and it is elided to the width minus those 6 pixels,
  // so a long value ends in an ellipsis instead of being clipped mid-letter.
  p->drawText(
      opt.rect.adjusted(3, 0, -3, 0), align,
      QFontMetrics(s.font.font).elidedText(index.data().toString(), Qt::ElideRight, opt.rect.width() - 6));
  p->restore();
}

bool TNDBGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& opt,
                                 const QModelIndex& index) {
  // A tooltip supplied by the model wins over the cut-text hint.
  if (index.data(Qt::ToolTipRole).isValid())
    return QStyledItemDelegate::helpEvent(event, view, opt, index);
  const TNField* f = m_grid.dataSetModel() ? m_grid.dataSetModel()->fieldOfColumn(index.column()) : nullptr;
  // A check-box column has no text to hint at, so it passes an empty string.
  const QString texto = f && ColunaSimNao(*f) ? QString() : index.data().toString();
  return DicaTextoCortado(event, view, opt.rect, m_grid.cellStyle(index).font.font, texto);
}

QWidget* TNDBGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& opt,
                                        const QModelIndex& index) const {
  // Only pick-list columns get the combo box; every other column gets the default editor restyled
  // to the cell's colours and font.
  if (m_grid.ColumnControlStyle(index.column()) != TControlStyle::csPickList) {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, opt, index);
    if (editor)
      m_grid.AplicarEstiloCelula(*editor, index);
    return editor;
  }
  auto* box = new QComboBox(parent);
  m_grid.AplicarEstiloCelula(*box, index);
  // No null check is needed here: without a model or field ColumnControlStyle returns csSimple, so
  // this branch is never reached.
  box->addItems(TextosCodigos(*m_grid.dataSetModel()->fieldOfColumn(index.column())));
  // The list is as tall as its item count, so every code shows without scrolling.
  box->setMaxVisibleItems(box->count());
  return box;
}

void TNDBGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    bool ok = false;
    // The list position is the stored code itself, so code 2 selects the third text. A value that
    // does not parse as an integer, such as an empty one, selects nothing (-1).
    const int code = index.data(Qt::EditRole).toInt(&ok);
    box->setCurrentIndex(ok ? code : -1);
    return;
  }
  // The refused text is restored only into a line edit on the same cell, and only once: the stored
  // index is cleared right after use.
  if (auto* linha = qobject_cast<QLineEdit*>(editor); linha && m_recusada.isValid() && m_recusada == index) {
    linha->setText(m_textoRecusado);
    m_recusada = QPersistentModelIndex();
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void TNDBGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // This mirrors setEditorData: position 2 is stored as "2", and no selection is stored as an
    // empty string.
    model->setData(index, box->currentIndex() < 0 ? QString() : QString::number(box->currentIndex()));
    return;
  }
  if (auto* linha = qobject_cast<QLineEdit*>(editor)) {
    // setData returns false when the model refuses the value. A successful write ends here and
    // leaves no pending text.
    if (model->setData(index, linha->text(), Qt::EditRole))
      return;
    // Refused (the model told the user why): the cell opens again with what was typed.
    m_recusada = index;
    m_textoRecusado = linha->text();
    // A zero timer defers the reopening until the closing editor has finished tearing down. The
    // persistent index follows the row if rows move, and editarDeNovo does nothing if an editor is
    // already open by then.
    QTimer::singleShot(0, &m_grid, [grid = &m_grid, idx = m_recusada] { grid->editarDeNovo(idx); });
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

// A click on the box or the space bar turns a yes/no cell over.
bool TNDBGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& opt,
                                   const QModelIndex& index) {
  // Only yes/no (csCustom) cells are handled here; every other column keeps the default behaviour.
  if (m_grid.ColumnControlStyle(index.column()) != TControlStyle::csCustom)
    return QStyledItemDelegate::editorEvent(event, model, opt, index);
  bool virar = false;
  if (event->type() == QEvent::MouseButtonRelease)
    virar = caixaMarcacao(opt).contains(static_cast<QMouseEvent*>(event)->position().toPoint());
  else if (event->type() == QEvent::KeyPress)
    virar = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
  else if (event->type() == QEvent::MouseButtonDblClick)
    return true;
  if (!virar || !(model->flags(index) & Qt::ItemIsEditable))
    return false;
  // The new value is chosen from the cell's current state: a ticked cell is written "F", anything
  // else "T".
  return model->setData(index, CelulaMarcada(index) ? QStringLiteral("F") : QStringLiteral("T"));
}

TNDBGrid::TNDBGrid(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new TNDBGridDelegate(*this));
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  // The flag is read at click time, so changing setSortOnTitleClick later takes effect without
  // reconnecting.
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (m_sortOnTitleClick)
      OrdenarPorTitulo(c);
  });
}

void TNDBGrid::setDataSetModel(TNDataSetModel* model) {
  m_model = model;
  setModel(model);
  // A null model just detaches the view: no signals are connected and no fixed columns are built.
  if (!model)
    return;
  connect(model, &QAbstractItemModel::modelReset, this, &TNDBGrid::seguirDataSet);
  // A refused value is told to the user; the row keeps what was typed. The database's
  // refusals read as the dictionary words them, the engine's other lines in Portuguese.
  connect(model, &TNDataSetModel::editRefused, this, [this](const QString& msg) {
    const TNContexto& c = ContextoDe(this);
    const QString dito = c.dic().GetErrMsg(msg, UpdateKind::Modify);
    // When the dictionary returns the message unchanged, it has no wording of its own, so the
    // engine's text goes through TraduzirMensagem instead.
    c.prompter().error(dito == msg ? TdlgDBErro::TraduzirMensagem(msg) : dito);
  });
  if (TNDataSet* ds = model->dataSet())
    connect(ds, &TNDataSet::scrolled, this, &TNDBGrid::seguirDataSet);
  // The view is aligned with the dataset's current record straight away, without waiting for the
  // first scroll.
  seguirDataSet();
  montarFixas();
}

void TNDBGrid::setFixedCols(int n) {
  // A negative count is clamped to 0, which hides the fixed-column view.
  m_fixas = std::max(0, n);
  montarFixas();
}

// A second view over the same rows and selection, showing only the fixed columns, laid
// over the left of this one and scrolled with it vertically.
void TNDBGrid::montarFixas() {
  if (m_fixas == 0 || !m_model) {
    if (m_colunasFixas)
      m_colunasFixas->hide();
    return;
  }
  // The overlay view is built and wired only once; later calls only rebind it to the current
  // model.
  if (!m_colunasFixas) {
    m_colunasFixas = new QTableView(this);
    // Its delegate is bound to this grid, so fixed cells take their style from the main grid's
    // current index and settings.
    m_colunasFixas->setItemDelegate(new TNDBGridDelegate(*this));
    m_colunasFixas->setFocusPolicy(Qt::NoFocus);
    m_colunasFixas->verticalHeader()->hide();
    m_colunasFixas->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_colunasFixas->horizontalHeader()->setHighlightSections(false);
    m_colunasFixas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_colunasFixas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_colunasFixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_colunasFixas->setFrameShape(QFrame::NoFrame);
    // The two vertical scroll bars drive each other. setValue emits only on a change, so the pair
    // settles without looping.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_colunasFixas->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_colunasFixas->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    // Only the widths of fixed columns are copied, but any resize can shift the overlay, so it is
    // always repositioned.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
      if (col < m_fixas)
        m_colunasFixas->setColumnWidth(col, size);
      posicionarFixas();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_colunasFixas->setRowHeight(row, size); });
  }
  m_colunasFixas->setModel(m_model);
  // Sharing the selection model makes a row selected in either view show as selected in both.
  m_colunasFixas->setSelectionModel(selectionModel());
  m_colunasFixas->setSelectionBehavior(selectionBehavior());
  m_colunasFixas->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  // UniqueConnection keeps repeated calls (setFixedCols, a new model) from stacking duplicate
  // connections.
  connect(m_model, &QAbstractItemModel::modelReset, this, &TNDBGrid::ocultarNaoFixas, Qt::UniqueConnection);
  connect(m_model, &QAbstractItemModel::layoutChanged, this, &TNDBGrid::ocultarNaoFixas,
          Qt::UniqueConnection);
  ocultarNaoFixas();
  // This keeps the overlay above the main viewport so it covers the scrolled columns.
  viewport()->stackUnder(m_colunasFixas);
  m_colunasFixas->show();
}

void TNDBGrid::ocultarNaoFixas() {
  if (!m_colunasFixas || !m_model)
    return;
  for (int c = 0; c < m_model->columnCount(); ++c) {
    // Every column at or past the fixed count is hidden in the overlay, and the fixed ones copy
    // the main grid's widths.
    m_colunasFixas->setColumnHidden(c, c >= m_fixas);
    if (c < m_fixas)
      m_colunasFixas->setColumnWidth(c, columnWidth(c));
  }
  posicionarFixas();
}

void TNDBGrid::posicionarFixas() {
  // While the overlay is hidden (no fixed columns or no model), its geometry is left alone.
  if (!m_colunasFixas || !m_colunasFixas->isVisibleTo(this))
    return;
  int largura = 0;
  for (int c = 0; c < m_fixas && m_model && c < m_model->columnCount(); ++c)
    largura += columnWidth(c);
  // The overlay starts right after the row header and frame, and it is tall enough to cover the
  // title row as well. Fixed widths of 80 and 120 make it 200 pixels wide.
  m_colunasFixas->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), largura,
                              viewport()->height() + horizontalHeader()->height());
}

void TNDBGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  posicionarFixas();
}

// A cell hidden behind the fixed columns is scrolled into the free part.
void TNDBGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // A free cell whose left edge lies under the overlay is scrolled back by the overlap. With fixed
  // columns 200 wide and the cell at x = 150, the bar moves 50 left.
  if (m_colunasFixas && index.column() >= m_fixas) {
    int fixa = 0;
    for (int c = 0; c < m_fixas; ++c)
      fixa += columnWidth(c);
    const int x = columnViewportPosition(index.column());
    if (x < fixa)
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - fixa);
  }
  if (!m_colunasFixas || index.column() >= m_fixas) {
    QTableView::scrollTo(index, hint);
    return;
  }
  // A fixed cell is always in view sideways: only the row is brought into view.
  int fixa = 0;
  for (int c = 0; c < m_fixas; ++c)
    fixa += columnWidth(c);
  // The first free column just right of the overlay stands in for the fixed cell, so only the row
  // is scrolled into view. When no free column is visible (columnAt gives -1), nothing scrolls.
  const int livre = columnAt(fixa + 1);
  if (livre >= 0)
    QTableView::scrollTo(index.sibling(index.row(), livre), hint);
}

TControlStyle TNDBGrid::ColumnControlStyle(int column) const {
  const TNField* f = m_model ? m_model->fieldOfColumn(column) : nullptr;
  // The tests run in order: no field means plain text, yes/no is checked before codes, and only a
  // field with coded texts gets a pick list.
  if (!f)
    return TControlStyle::csSimple;
  if (ColunaSimNao(*f))
    return TControlStyle::csCustom;
  return TextosCodigos(*f).isEmpty() ? TControlStyle::csSimple : TControlStyle::csPickList;
}

TNConfig::CellStyle TNDBGrid::cellStyle(const QModelIndex& index) const {
  TNConfig::Cell cell;
  // The row count starts at 1 and the offset is added to it, so row 0 with an offset of 1 counts
  // as row 2 for the odd/even colouring.
  cell.displayRow = index.row() + 1 + m_zebraOffset;
  cell.currentRow = index.row() == currentIndex().row();
  cell.selectedCell = cell.currentRow && index.column() == currentIndex().column();
  cell.rowSelect = selectionBehavior() == QAbstractItemView::SelectRows;
  const TNField* f = m_model ? m_model->fieldOfColumn(index.column()) : nullptr;
  cell.readOnly = m_readOnlyGreys && f && f->ReadOnly();
  TNConfig::CellStyle s = NConfig().cellStyle(cell);
  // The hosting form's handler sees, and may change, the scheme's result before it is used.
  if (OnDrawCell)
    OnDrawCell(index, s);
  return s;
}

void TNDBGrid::AplicarEstiloCelula(QWidget& control, const QModelIndex& index) const {
  const TNConfig::CellStyle s = cellStyle(index);
  QPalette pal = control.palette();
  // Every background and text role is set, so the control matches the cell whichever role its
  // style paints with.
  for (QPalette::ColorRole r : {QPalette::Base, QPalette::Window, QPalette::Button})
    pal.setColor(r, s.background);
  for (QPalette::ColorRole r : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    pal.setColor(r, s.font.color);
  control.setPalette(pal);
  control.setAutoFillBackground(true);
  control.setFont(s.font.font);
}

void TNDBGrid::OrdenarPorTitulo(int column) {
  TNField* f = m_model ? m_model->fieldOfColumn(column) : nullptr;
  // Memo and Blob columns are never used for ordering, and a click on a column without a field
  // does nothing.
  if (!f || f->DataType() == TNFieldType::Memo || f->DataType() == TNFieldType::Blob)
    return;
  f->DataSet().setIndexFieldNames(f->FieldName());
  // Only the header is repainted here; the rows follow from the dataset's own reordering.
  horizontalHeader()->viewport()->update();
}

void TNDBGrid::editarDeNovo(const QPersistentModelIndex& celula) {
  // The index turns invalid when its row has been removed, and then nothing is reopened.
  if (!celula.isValid() || state() == QAbstractItemView::EditingState)
    return;
  setCurrentIndex(celula);
  edit(celula);
}

void TNDBGrid::keyPressEvent(QKeyEvent* event) {
  TNDataSet* ds = m_model ? m_model->dataSet() : nullptr;
  const bool editando = ds && (ds->State() == TNDataSetState::Edit || ds->State() == TNDataSetState::Insert);
  // This applies only while the dataset is in Edit or Insert and no cell editor is open, so Esc
  // and Enter typed inside an editor still reach that editor.
  if (editando && state() != QAbstractItemView::EditingState) {
    const int k = event->key();
    if (k == Qt::Key_Escape) {
      ds->Cancel();
      event->accept();
      return;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      try {
        // Only EUserException and EDatabaseError are caught and turned into editRefused, which is
        // shown through the handler connected in setDataSetModel. Other exceptions propagate out
        // of the key handler.
        ds->Post();
      } catch (const EUserException& e) {
        emit m_model->editRefused(e.message());
      } catch (const EDatabaseError& e) {
        emit m_model->editRefused(e.message());
      }
      event->accept();
      return;
    }
  }
  // In a grid, Enter belongs to the grid: it opens the cell's editor when the cell can be
  // edited and never reaches the window's default button.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      state() != QAbstractItemView::EditingState) {
    // The current index is checked first, so model() is never called when no cell is current.
    if (currentIndex().isValid() && (model()->flags(currentIndex()) & Qt::ItemIsEditable))
      edit(currentIndex());
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TNDBGrid::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  // A horizontal wheel (dy of 0) or a grid without rows falls back to normal scrolling.
  if (dy == 0 || !m_model || m_model->rowCount() == 0)
    return QTableView::wheelEvent(event);
  const bool pagina = event->modifiers() & Qt::ControlModifier;
  // With Ctrl the step is one page: the viewport height divided by the first row's height, at
  // least 1. A 300-pixel viewport with 20-pixel rows moves 15 rows.
  const int passo = pagina ? std::max(1, viewport()->height() / std::max(1, rowHeight(0))) : 1;
  // Turning the wheel towards the user (dy < 0) moves down. The result is clamped to the rows that
  // exist, and with no current row (-1) a step of 1 lands on row 0.
  const int linha = std::clamp(currentIndex().row() + (dy < 0 ? passo : -passo), 0, m_model->rowCount() - 1);
  setCurrentIndex(m_model->index(linha, std::max(0, currentIndex().column())));
  event->accept();
}

// Moving in the grid moves the dataset (when it is not being edited).
void TNDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // The column is remembered so that seguirDataSet can restore it after a model reset leaves no
  // current index.
  if (current.isValid())
    m_coluna = current.column();
  // Styles depend on the current row and cell, so the whole viewport is repainted.
  viewport()->update();
  TNDataSet* ds = m_model ? m_model->dataSet() : nullptr;
  // While editing, moving in the grid does not move the record. Rows past RecordCount are never
  // sent to MoveTo.
  if (ds && current.isValid() && ds->State() == TNDataSetState::Browse && current.row() != ds->RecNo() &&
      current.row() < ds->RecordCount())
    ds->MoveTo(current.row());
}

void TNDBGrid::seguirDataSet() {
  TNDataSet* ds = m_model ? m_model->dataSet() : nullptr;
  // RecNo below 0 means there is no current record, so the view is left as it is.
  if (!ds || ds->RecNo() < 0)
    return;
  const QModelIndex want =
      m_model->index(ds->RecNo(), currentIndex().isValid() ? currentIndex().column() : m_coluna);
  // Only a row change calls setCurrentIndex. The resulting currentChanged then finds RecNo already
  // equal to the row, so MoveTo is not called again.
  if (want.isValid() && currentIndex().row() != want.row())
    setCurrentIndex(want);
}

// The upper bound is the screen's available width, or 4096 without a screen. It is raised to at
// least the minimum so the clamp stays valid. Columns of 100 and 150 plus an extra 40 give 290,
// which rises to 350.
int LarguraLista(const QTableView& grade, int extra) {
  int largura = extra;
  for (int c = 0; c < (grade.model() ? grade.model()->columnCount() : 0); ++c)
    if (!grade.isColumnHidden(c))
      largura += grade.columnWidth(c);
  int maximo = 4096;
  if (const QScreen* s = grade.screen() ? grade.screen() : QGuiApplication::primaryScreen())
    maximo = s->availableGeometry().width();
  return std::clamp(largura, kLarguraMinimaLista, std::max(kLarguraMinimaLista, maximo));
}

} // namespace qv
