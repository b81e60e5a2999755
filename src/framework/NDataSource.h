#pragma once

#include "framework/NDataSet.h"

#include <QObject>
#include <QPointer>

namespace qv {

// Binds controls to a dataset: tells them when to show the record again, asks them to
// hand over what the user typed before a save, and says whether typing starts an edit.
class TNDataSource : public QObject {
  Q_OBJECT
public:
  explicit TNDataSource(QObject* parent = nullptr) : QObject(parent) {}

  TNDataSet* DataSet() const { return m_ds; }
  void setDataSet(TNDataSet* ds);
  bool AutoEdit() const { return m_autoEdit; }
  void setAutoEdit(bool on) { m_autoEdit = on; }
  TNDataSetState State() const { return m_ds ? m_ds->State() : TNDataSetState::Inactive; }

  // Starts an edit when browsing and automatic editing is on; false when no edit is possible.
  bool Edit();
  // Controls write their pending text into the fields.
  void UpdateRecord() { emit updateRequested(); }

signals:
  void dataChanged(); // show the record again
  void stateChanged();
  void updateRequested();

private:
  QPointer<TNDataSet> m_ds;
  bool m_autoEdit = true;
  QList<QMetaObject::Connection> m_conns;
};

} // namespace qv
