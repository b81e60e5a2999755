/*
 * Adapts a TNDataSet to Qt's table model. m_columns maps view columns to indexes of visible
 * fields; it is rebuilt with a full model reset when the dataset's layout or state changes, while
 * a rowChanged signal refreshes a single row. During Insert an extra last row shows the edit
 * buffer through the fields' own texts, and other rows come from textAt. setData moves the dataset
 * to the edited row, starts an edit if allowed, writes through TNField::setText, optionally posts,
 * and reports refusals through editRefused. The file also holds helpers that apply a data
 * dictionary to fields and size a view's columns.
 */
#include "framework/NDataSetModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace qv {

TNDataSetModel::TNDataSetModel(TNDataSet& ds, QObject* parent) : QAbstractTableModel(parent), m_ds(&ds) {
  rebuildColumns();
  // State changes also reset the model, because the extra insert row appears and disappears with
  // the Insert state and changes rowCount.
  auto reset = [this] {
    beginResetModel();
    rebuildColumns();
    endResetModel();
  };
  connect(&ds, &TNDataSet::layoutChanged, this, reset);
  connect(&ds, &TNDataSet::stateChanged, this, reset);
  connect(&ds, &QObject::destroyed, this, reset);
  connect(&ds, &TNDataSet::rowChanged, this, [this](int r) {
    // Rows outside the current count, such as -1, are ignored.
    if (r >= 0 && r < rowCount())
      emit dataChanged(index(r, 0), index(r, columnCount() - 1));
  });
}

void TNDataSetModel::rebuildColumns() {
  m_columns.clear();
  // Once m_ds is null the model has no columns, and rowCount returns 0.
  if (!m_ds)
    return;
  if (!m_columnOrder.isEmpty()) {
    // Names not found or not visible are skipped, and a name listed twice gives two columns.
    for (const QString& name : m_columnOrder) {
      const int i = m_ds->fieldIndex(name);
      if (i >= 0 && m_ds->Fields(i).Visible())
        m_columns << i;
    }
    return;
  }
  for (int i = 0; i < m_ds->FieldCount(); ++i)
    if (m_ds->Fields(i).Visible())
      m_columns << i;
}

void TNDataSetModel::setColumnOrder(const QStringList& fieldNames) {
  beginResetModel();
  m_columnOrder = fieldNames;
  rebuildColumns();
  endResetModel();
}

TNField* TNDataSetModel::fieldOfColumn(int column) const {
  // Out-of-range columns give nullptr, which data, flags and setData treat as no field.
  return (column >= 0 && column < m_columns.size()) ? &m_ds->Fields(m_columns[column]) : nullptr;
}

int TNDataSetModel::columnOfField(const QString& name) const {
  if (!m_ds)
    return -1;
  const int i = m_ds->fieldIndex(name);
  // A field that is unknown or not shown gives -1.
  return static_cast<int>(m_columns.indexOf(i));
}

// A row being inserted is shown at the end until it is saved.
bool TNDataSetModel::insertRowShown() const {
  return m_ds && m_ds->State() == TNDataSetState::Insert;
}

int TNDataSetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !m_ds || !m_ds->Active())
    return 0;
  // For example, 10 records while inserting give 11 rows, and row 10 is the new one.
  return m_ds->RecordCount() + (insertRowShown() ? 1 : 0);
}

int TNDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TNDataSetModel::data(const QModelIndex& index, int role) const {
  const TNField* f = fieldOfColumn(index.column());
  if (!f || !index.isValid())
    return {};
  // The new row is not stored yet, so it is read through the field, which returns buffer values in
  // Insert state.
  const bool newRow = insertRowShown() && index.row() == m_ds->RecordCount();
  switch (role) {
  case Qt::DisplayRole:
    return newRow ? f->DisplayText() : m_ds->textAt(index.row(), f->Index(), true);
  case Qt::EditRole:
    return newRow ? f->Text() : m_ds->textAt(index.row(), f->Index(), false);
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(f->Alignment() | Qt::AlignVCenter);
  default:
    return {};
  }
}

QVariant TNDataSetModel::headerData(int section, Qt::Orientation o, int role) const {
  // Checked before the DisplayRole filter, which would otherwise drop the font request.
  if (role == Qt::FontRole && o == Qt::Horizontal)
    return tituloEmOrdem(section);
  if (role != Qt::DisplayRole)
    return {};
  if (o == Qt::Vertical)
    return section + 1;
  const TNField* f = fieldOfColumn(section);
  return f ? f->DisplayLabel() : QVariant();
}

Qt::ItemFlags TNDataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags fl = QAbstractTableModel::flags(index);
  const TNField* f = fieldOfColumn(index.column());
  // Internal calculated columns keep what is typed (a tick column, for instance).
  if (f && !m_readOnly && !f->ReadOnly())
    fl |= Qt::ItemIsEditable;
  return fl;
}

bool TNDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TNField* f = fieldOfColumn(index.column());
  // Uses flags, so setData refuses exactly the cells the view may not edit.
  if (!f || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
    return false;
  try {
    const bool newRow = insertRowShown() && index.row() == m_ds->RecordCount();
    if (!newRow && index.row() != m_ds->RecNo())
      m_ds->MoveTo(index.row());
    if (m_ds->State() == TNDataSetState::Browse) {
      // Without automatic editing, a browsing dataset refuses the edit silently, without
      // editRefused.
      if (!m_autoEdit)
        return false;
      m_ds->Edit();
    }
    f->setText(value.toString());
    // With post-on-edit off, the row stays in Edit until something else posts it.
    if (m_postOnEdit)
      m_ds->Post();
    return true;
  } catch (const EUserException& e) {
    emit editRefused(e.message());
  } catch (const EDatabaseError& e) {
    emit editRefused(e.message());
  } catch (const EAbort&) {
  }
  return false;
}

// The titles of the columns that make up the current order are bold.
QVariant TNDataSetModel::tituloEmOrdem(int section) const {
  const TNField* f = fieldOfColumn(section);
  if (!f)
    return {};
  // For example, IndexFieldNames "Nome; Data" makes both titles bold; names are trimmed and
  // compared case-insensitively.
  const QStringList ordem = m_ds->IndexFieldNames().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& nome : ordem)
    if (nome.trimmed().compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
      QFont fonte;
      fonte.setBold(true);
      return fonte;
    }
  return {};
}

QString TextoDominio(const TNField& field, bool displayText) {
  const TNDBDicField* d = field.dicField();
  // Without a dictionary domain, the field's own formatting is used.
  if (!d || !d->Domain())
    return field.formatValue(field.Value(), displayText);
  return d->Domain()->text(field.Value(), displayText);
}

void AplicarDicionario(TNDataSet& ds, const TNDBDic& dic) {
  for (int i = 0; i < ds.FieldCount(); ++i) {
    TNField& f = ds.Fields(i);
    dic.FormatField(f);
    // The domain hook is installed only when the domain has display texts and the field has no
    // text hook of its own.
    if (f.dicField() && !f.OnGetText && f.dicField()->Domain()->hasDisplayText())
      f.OnGetText = &TextoDominio;
    if (f.DataType() == TNFieldType::SmallInt && f.OnGetText)
      f.setAlignment(Qt::AlignLeft);
  }
  // Views laid out their columns on opening, before the dictionary hid the keys.
  emit ds.layoutChanged();
}

void AjustarLarguras(QTableView& view, const TNDataSetModel& model) {
  // Digits are the widest common characters of dates and numbers; the title must fit too.
  const QFontMetrics fm(view.font());
  const int charWidth = fm.horizontalAdvance(QLatin1Char('0'));
  for (int c = 0; c < model.columnCount(); ++c) {
    const int titulo = fm.horizontalAdvance(model.headerData(c, Qt::Horizontal).toString()) + 12;
    // For example, with a 10-character display width and a 7-pixel digit, the column is 78 pixels,
    // or wider if the title plus 12 pixels needs more.
    view.setColumnWidth(c, std::max(model.fieldOfColumn(c)->DisplayWidth() * charWidth + 8, titulo));
  }
}

} // namespace qv
