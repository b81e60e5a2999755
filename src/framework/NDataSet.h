#pragma once

#include "data/EUserException.h"
#include "data/UpdateKind.h"
#include "framework/NField.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

class TNDelta;
class TNProvider;
class TNDataSet;

enum class TNDataSetState { Inactive, Browse, Edit, Insert };
enum class TNUpdateStatus { Unmodified, Modified, Inserted, Deleted };
enum class TNReconcileAction { Skip, Abort, Cancel };

// A silent interruption: a handler throws it to stop an operation without a message.
class EAbort : public std::runtime_error {
public:
  EAbort() : std::runtime_error("abort") {}
};

// One row: its current values and its values as last read from or written to the database.
struct TNRow {
  QVector<QVariant> cur;
  QVector<QVariant> orig;
  TNUpdateStatus status = TNUpdateStatus::Unmodified;
  bool logged = false; // in the change log
};

// The rows, their columns and the change log, shared by a dataset and its clones.
class TNRowStore : public QObject {
  Q_OBJECT
public:
  std::vector<TNFieldDef> defs;
  std::vector<std::shared_ptr<TNRow>> rows;
  std::vector<std::shared_ptr<TNRow>> log; // changed rows in the order of their first change
  TNProvider* provider = nullptr;

  void logChange(const std::shared_ptr<TNRow>& row);
  void forget(TNRow* row);
  // structural: rows were added, removed or reverted; otherwise only values changed.
  void notify(bool structural = true) { emit changed(structural); }
  // The row a post just appended at the end, while its notification runs.
  std::shared_ptr<TNRow> appended;
  // The row a post of an edit just changed, while its notification runs.
  std::shared_ptr<TNRow> edited;
  // Set while a notification tells of rows written as they stand: no row moves.
  bool unmoved = false;
  // Each column's exact name and position, for the lookups by name every field access
  // makes; columns are only ever added, so the first `indexados` are in it.
  mutable QHash<QString, int> indicePorNome;
  mutable size_t indexados = 0;
signals:
  void changed(bool structural);
};

// Read access to one row's values during filtering, ordering and calculation.
class TNRecord {
public:
  TNRecord(const TNDataSet& ds, const QVector<QVariant>& values) : m_ds(ds), m_values(values) {}
  QVariant value(const QString& field) const;
  QVariant value(int index) const { return m_values.value(index); }

private:
  const TNDataSet& m_ds;
  const QVector<QVariant>& m_values;
};

// A position on a row, valid while the row exists.
struct TNBookmark {
  std::weak_ptr<TNRow> row;
  bool isValid() const { return !row.expired(); }
};

// Events of a dataset, named as the forms bind them.
struct TNDataSetEvents {
  using Notify = std::function<void(TNDataSet&)>;
  Notify BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  Notify BeforeInsert, AfterInsert, OnNewRecord;
  Notify BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel;
  Notify BeforeDelete, AfterDelete, BeforeScroll, AfterScroll, OnCalcFields;
  std::function<bool(const TNRecord&)> OnFilterRecord;
  std::function<TNReconcileAction(TNDataSet&, const TNDelta&, const EDatabaseError&, UpdateKind)>
      OnReconcileError;
};

// In-memory dataset: typed fields, a cursor with browse/edit/insert states, a change log
// applied through a provider, filters, orders, bookmarks and clones sharing the rows.
class TNDataSet : public QObject {
  Q_OBJECT
public:
  explicit TNDataSet(QObject* parent = nullptr);
  ~TNDataSet() override;

  // Structure. Fields added while closed are kept across opens.
  TNField& AddField(const QString& name, TNFieldType type, int size = 0, TNFieldKind kind = TNFieldKind::Data,
                    int scale = 0);
  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  TNField& Fields(int i) const { return *m_fields.at(i); }
  TNField* FindField(const QString& name) const;
  TNField& FieldByName(const QString& name) const; // throws when missing
  const TNFieldDef& def(int i) const { return m_store->defs.at(i); }
  int fieldIndex(const QString& name) const;

  // Opening: an in-memory dataset opens empty with its fields; subclasses load rows.
  void Open();
  void Close();
  bool Active() const { return m_state != TNDataSetState::Inactive; }
  TNDataSetState State() const { return m_state; }
  void Refresh(); // close and reopen keeping the position

  // Navigation over the visible rows.
  int RecordCount() const { return static_cast<int>(m_view.size()); }
  int RecNo() const { return m_cur; } // 0-based, -1 when empty
  bool IsEmpty() const { return m_view.empty(); }
  bool Bof() const { return m_bof; }
  bool Eof() const { return m_eof; }
  void First();
  void Last();
  void Next();
  void Prior();
  void MoveTo(int recNo);
  bool Locate(const QString& fieldNames, const QVariantList& values, bool caseInsensitive = false);
  QVariant Lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultField) const;

  // Editing.
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void CheckBrowseMode(); // posts a pending edit
  bool Modified() const { return m_modified; }
  TNUpdateStatus UpdateStatus() const;

  // Change log and applying.
  int ChangeCount() const { return static_cast<int>(m_store->log.size()); }
  void CancelUpdates();
  void MergeChangeLog(); // accept every change as stored
  // Sends every pending change through the provider; returns the number of errors.
  // maxErrors < 0 means no limit.
  int ApplyUpdates(int maxErrors = -1);
  TNProvider* Provider() const { return m_store->provider; }

  // Filters and orders.
  void setFiltered(bool on);
  bool Filtered() const { return m_filtered; }
  // Order by fields ("A;B"), optionally without case and with descending fields.
  void setIndexFieldNames(const QString& names, bool caseInsensitive = true, const QString& descFields = {});
  QString IndexFieldNames() const { return m_indexFields; }
  void setOrder(std::function<bool(const TNRecord&, const TNRecord&)> less);

  // Bookmarks.
  TNBookmark GetBookmark() const;
  bool BookmarkValid(const TNBookmark& b) const;
  void GotoBookmark(const TNBookmark& b); // throws when the row is not visible

  // Displays: frozen displays are not told about changes until released.
  void DisableControls() { ++m_disableCount; }
  void EnableControls();
  bool ControlsDisabled() const { return m_disableCount > 0; }

  // A second cursor on this dataset's rows, with its own position, filter and order.
  void CloneCursor(TNDataSet& source);

  // Recomputes the internal calculated fields of every row.
  void RefreshCalcFields();

  TNDataSetEvents events;

  // Field access used by TNField.
  QVariant fieldValue(int index) const;
  void storeFieldValue(int index, const QVariant& v);
  QVariant fieldOldValue(int index) const;
  bool inCalcContext() const { return m_ctx != nullptr; }

  // The row under the cursor (none when empty); used by delta building and views.
  std::shared_ptr<TNRow> currentRow() const;
  std::shared_ptr<TNRow> rowAt(int recNo) const { return m_view.at(recNo); }
  QVariant valueAt(int recNo, int field) const;
  // The field's text on a visible row, through its hooks, as a grid cell shows it.
  QString textAt(int recNo, int field, bool displayText) const;

signals:
  void layoutChanged();       // rows added, removed, reordered, opened or closed
  void rowChanged(int recNo); // values of one visible row changed
  void scrolled(int recNo);
  void stateChanged();

protected:
  // Fills the store with rows (and defines data fields) when opening.
  virtual void doOpen() {}
  // The provider this dataset owns (none for a plain in-memory dataset or a clone).
  virtual TNProvider* ownProvider() const { return nullptr; }
  std::shared_ptr<TNRowStore> store() const { return m_store; }
  void syncFieldsToDefs();
  void calcRow(QVector<QVariant>& values);

private:
  friend class TNField;
  void setState(TNDataSetState s);
  void rebuildView(const std::shared_ptr<TNRow>& keep);
  bool passes(const QVector<QVariant>& values) const;
  bool ordersOrFilters() const;
  bool keepsPlace(const std::shared_ptr<TNRow>& row) const;
  bool less(const TNRow& a, const TNRow& b) const;
  void scrollTo(int recNo);
  void afterScroll();
  void emitLayout();
  void emitRow(int recNo);
  void startInsert(bool append);
  void deleteCurrent();
  // False when the row was refused and put back as it was read.
  bool applyOne(const std::shared_ptr<TNRow>& row, int& errors, bool& stop);
  void revertRow(const std::shared_ptr<TNRow>& row);
  void acceptRow(const std::shared_ptr<TNRow>& row);
  void attachStore(std::shared_ptr<TNRowStore> s);
  void checkActive() const;

  std::shared_ptr<TNRowStore> m_store;
  std::vector<std::unique_ptr<TNField>> m_fields;
  std::vector<std::shared_ptr<TNRow>> m_view;
  int m_cur = -1;
  bool m_bof = true, m_eof = true;
  TNDataSetState m_state = TNDataSetState::Inactive;
  QVector<QVariant> m_buf;
  std::shared_ptr<TNRow> m_insertBefore;
  bool m_insertAppend = false;
  bool m_modified = false;
  QVector<QVariant>* m_ctx = nullptr; // row being filtered or calculated
  bool m_filtered = false;
  QString m_indexFields;
  std::function<bool(const TNRecord&, const TNRecord&)> m_order;
  int m_disableCount = 0;
  bool m_pendingLayout = false;
  QMetaObject::Connection m_storeConn;
};

// Sends the pending changes, stopping at the first row refused and raising its error
// with the engine's text (the row stays pending, nothing after it is sent). With
// `aoRecusar`, the refusal is told through it (with the row) and the write ends silently.
using TNRecusaFn = std::function<void(const TNDelta&, const EDatabaseError&, UpdateKind)>;
void AplicarOuLancar(TNDataSet& ds, const TNRecusaFn& aoRecusar = {});

// Posts the row being edited or inserted; a row opened for editing and left as it was is
// not written (no change, no write) and goes back to browsing.
void PostarSeAlterado(TNDataSet& ds);

// Freezes a dataset's displays for a scope.
class TNFreezeDisplays {
public:
  explicit TNFreezeDisplays(TNDataSet& ds) : m_ds(ds) { m_ds.DisableControls(); }
  ~TNFreezeDisplays() { m_ds.EnableControls(); }
  TNFreezeDisplays(const TNFreezeDisplays&) = delete;
  TNFreezeDisplays& operator=(const TNFreezeDisplays&) = delete;

private:
  TNDataSet& m_ds;
};

// Splits a list of names separated by ";" (spaces trimmed, empty names dropped).
QStringList SplitNames(const QString& names);

} // namespace qv
