/*
 * A table view over a Fonte of callbacks rather than over dataset fields. The private model asks
 * the Fonte for rows, heading flags, ticks and texts, with column 0 for the tick and column c for
 * text column c-1. It refreshes when the dataset signals a layout or row change or is destroyed.
 * The grid turns ticks over only through alternar, from a click on column 0 or the space bar. Any
 * EUserException from the Fonte is shown through the context's prompter.
 */
#include "solutions/ui/TRelFormSelGrid.h"

#include "data/EUserException.h"
#include "framework/NdlgBaseFicha.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>

namespace qv {

namespace {

// Point size of every cell, headings included.
constexpr int kPontosCelula = 8;

class TRelFormSelModel : public QAbstractTableModel {
public:
  TRelFormSelModel(TNDataSet& ds, const TRelFormSelGrid::Fonte& fonte, QFont base, QObject* parent)
      : QAbstractTableModel(parent), m_ds(&ds), m_fonte(fonte), m_base(std::move(base)), m_cabecalho(m_base) {
    m_cabecalho.setBold(true);
    m_cabecalho.setItalic(true);
    // A reset with nothing between begin and end makes views re-query everything, which is all a
    // layout change or a dead dataset needs.
    auto reset = [this] {
      beginResetModel();
      endResetModel();
    };
    connect(&ds, &TNDataSet::layoutChanged, this, reset);
    connect(&ds, &QObject::destroyed, this, reset);
    // Out-of-range rows are ignored; a valid one refreshes all its columns, e.g. row 3 of a
    // 3-column model updates (3,0) through (3,2).
    connect(&ds, &TNDataSet::rowChanged, this, [this](int r) {
      if (r >= 0 && r < rowCount())
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    });
  }

  // The rows go with their dataset, which may die before the view is hidden.
  int rowCount(const QModelIndex& parent = {}) const override {
    // m_ds is a QPointer, null once the dataset is destroyed, so the view then sees zero rows
    // instead of calling into the Fonte.
    return parent.isValid() || !m_ds ? 0 : m_fonte.linhas();
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    // One extra column holds the tick, so two titles give three columns.
    return parent.isValid() ? 0 : static_cast<int>(m_fonte.titulos.size()) + 1;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || !m_ds)
      return {};
    const int r = index.row();
    const bool cab = m_fonte.cabecalho(r);
    switch (role) {
    case Qt::DisplayRole:
      // Column 0 carries only the check state; view column 2 reads texto(r, 1).
      return index.column() == 0 ? QVariant() : QVariant(m_fonte.texto(r, index.column() - 1));
    case Qt::CheckStateRole:
      if (index.column() != 0 || cab)
        return {};
      // Headings return no check state, so no box is drawn for them.
      return m_fonte.marcado(r) ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole:
      return cab ? m_cabecalho : m_base;
    default:
      return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section == 0)
      return {};
    // QStringList::value returns an empty string past the end, so a missing title shows blank.
    return m_fonte.titulos.value(section - 1);
  }

  // Ticks change through the grid's click, never through an editor.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || !m_ds)
      return Qt::NoItemFlags;
    // Headings stay enabled but not selectable, so a click leaves them unselected.
    return m_fonte.cabecalho(index.row()) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

private:
  QPointer<TNDataSet> m_ds;
  const TRelFormSelGrid::Fonte& m_fonte;
  QFont m_base, m_cabecalho;
};

} // namespace

TRelFormSelGrid::TRelFormSelGrid(TNDataSet& ds, Fonte fonte, QWidget* parent)
    : QTableView(parent), m_ds(&ds), m_fonte(std::move(fonte)) {
  QFont f = font();
  f.setPointSize(kPontosCelula);
  setFont(f);
  // The model is parented to the grid and reads the Fonte by reference from m_fonte, so it is
  // built only after m_fonte is set in the initialiser list.
  setModel(new TRelFormSelModel(ds, m_fonte, f, this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalHeader()->hide();
  // Row height follows the 8-point font plus 6 pixels of padding.
  verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  horizontalHeader()->setStretchLastSection(true);
  // The tick column is fixed at 24 pixels; the last text column stretches, and the horizontal
  // scroll bar is off.
  setColumnWidth(0, 24);
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    if (i.column() == 0)
      alternar(i.row());
  });
}

void TRelFormSelGrid::alternar(int row) {
  // Guards against a dead dataset, out-of-range rows and headings before any callback runs.
  if (!m_ds || row < 0 || row >= m_fonte.linhas() || m_fonte.cabecalho(row))
    return;
  try {
    m_fonte.alternar(row);
  } catch (const EUserException& e) {
    ContextoDe(this).prompter().error(e.message());
  }
}

void TRelFormSelGrid::keyPressEvent(QKeyEvent* e) {
  // Space toggles the current row, whatever column is current; any other key keeps the table's
  // usual handling.
  if (e->key() == Qt::Key_Space && currentIndex().isValid()) {
    alternar(currentIndex().row());
    return;
  }
  QTableView::keyPressEvent(e);
}

} // namespace qv
