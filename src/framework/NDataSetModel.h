#pragma once

#include "data/NDBDic.h"
#include "framework/NDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

class QTableView;

namespace qv {

// Shows the visible fields of a dataset in a view, with the fields' captions, display
// texts and alignment; edits go back through the fields' own rules and hooks.
class TNDataSetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TNDataSetModel(TNDataSet& ds, QObject* parent = nullptr);

  // Read-only models refuse every edit; otherwise editing a cell starts an edit of the
  // row (when automatic editing is on) and, with post-on-edit, saves it at once.
  void setReadOnly(bool on) { m_readOnly = on; }
  void setAutoEdit(bool on) { m_autoEdit = on; }
  bool autoEdit() const { return m_autoEdit; }
  void setPostOnEdit(bool on) { m_postOnEdit = on; }

  TNDataSet* dataSet() const { return m_ds; }
  // Shows these fields in this order (those visible); empty: every visible field in
  // the dataset's order.
  void setColumnOrder(const QStringList& fieldNames);
  TNField* fieldOfColumn(int column) const;
  int columnOfField(const QString& name) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
  // An edit the field or the dataset refused, with its message.
  void editRefused(const QString& message);

private:
  void rebuildColumns();
  QVariant tituloEmOrdem(int section) const;
  bool insertRowShown() const;

  QPointer<TNDataSet> m_ds;
  QVector<int> m_columns;
  QStringList m_columnOrder;
  bool m_readOnly = false, m_autoEdit = true, m_postOnEdit = true;
};

// Applies the dictionary to every field: captions, widths, visibility, formats, and the
// domain's display text for coded and boolean columns.
void AplicarDicionario(TNDataSet& ds, const TNDBDic& dic);
// The display text of a field through its dictionary domain.
QString TextoDominio(const TNField& field, bool displayText);
// Column widths from the fields' display widths (in characters).
void AjustarLarguras(QTableView& view, const TNDataSetModel& model);

} // namespace qv
