/*
 * Implements the in-memory dataset: its columns, opening and closing, the visible view,
 * navigation, bookmarks, clones, and two helpers for posting and applying changes. Rows live in a
 * TNRowStore that clones share; each dataset keeps m_view, its own filtered and sorted list of
 * pointers into that store, and m_cur indexes that list. The store's changed signal drives view
 * updates, so any dataset sharing a store follows writes made through another. Hooks for
 * calculation and filtering see a row through m_ctx, which is set and then restored around each
 * call. Display signals are held back while controls are disabled.
 */
#include "framework/NDataSet.h"

#include "framework/NDelta.h"
#include "framework/NProvider.h"

#include <algorithm>
#include <optional>

namespace qv {

// Example: " A; ;B " gives ["A", "B"].
QStringList SplitNames(const QString& names) {
  QStringList r;
  for (const QString& n : names.split(QLatin1Char(';')))
    if (!n.trimmed().isEmpty())
      r << n.trimmed();
  return r;
}

// The logged flag keeps each row in the log once, so the log keeps the order of first changes
// without searching it.
void TNRowStore::logChange(const std::shared_ptr<TNRow>& row) {
  if (row->logged)
    return;
  log.push_back(row);
  row->logged = true;
}

// Matches by pointer identity; a row that is not logged is left alone.
void TNRowStore::forget(TNRow* row) {
  if (!row->logged)
    return;
  log.erase(std::remove_if(log.begin(), log.end(), [row](const auto& r) { return r.get() == row; }),
            log.end());
  row->logged = false;
}

// An unknown name gives index -1, and QVector::value(-1) yields a null QVariant rather than
// failing.
QVariant TNRecord::value(const QString& field) const {
  return m_values.value(m_ds.fieldIndex(field));
}

TNDataSet::TNDataSet(QObject* parent) : QObject(parent) {
  attachStore(std::make_shared<TNRowStore>());
}

TNDataSet::~TNDataSet() = default;

// The old connection is dropped first; otherwise a dataset that moved to a new store would still
// rebuild on the old store's signals.
void TNDataSet::attachStore(std::shared_ptr<TNRowStore> s) {
  if (m_storeConn)
    disconnect(m_storeConn);
  m_store = std::move(s);
  // A value edit with no filter or order only repaints. An append with no filter or order is
  // pushed to the end. Every other change rebuilds the view and keeps the cursor on the same row.
  m_storeConn = connect(m_store.get(), &TNRowStore::changed, this, [this](bool structural) {
    if (!Active())
      return;
    // Changed values keep the rows where they are unless an order or a filter looks at them.
    if (m_store->unmoved ||
        (!structural && (!ordersOrFilters() || (m_store->edited && keepsPlace(m_store->edited))))) {
      emitLayout();
    } else if (m_store->appended && !ordersOrFilters()) {
      m_view.push_back(m_store->appended);
      emitLayout();
    } else {
      rebuildView(currentRow());
    }
  });
}

void TNDataSet::checkActive() const {
  if (!Active())
    throw EDatabaseError(QStringLiteral("Operação não permitida com o conjunto de dados fechado."));
}

// ---- structure

TNField& TNDataSet::AddField(const QString& name, TNFieldType type, int size, TNFieldKind kind, int scale) {
  // Each existing row is padded with a null of the new type in both cur and orig, so column
  // positions stay aligned with defs.
  m_store->defs.push_back({name, type, size, scale, kind});
  for (const auto& r : m_store->rows) {
    r->cur.append(nullOf(type));
    r->orig.append(nullOf(type));
  }
  m_fields.push_back(std::make_unique<TNField>(*this, static_cast<int>(m_fields.size())));
  if (kind == TNFieldKind::InternalCalc)
    m_fields.back()->setProviderFlags(0);
  return *m_fields.back();
}

void TNDataSet::syncFieldsToDefs() {
  // Only adds fields for defs that doOpen or a shared store defined; fields are never removed
  // here.
  while (m_fields.size() < m_store->defs.size())
    m_fields.push_back(std::make_unique<TNField>(*this, static_cast<int>(m_fields.size())));
}

int TNDataSet::fieldIndex(const QString& name) const {
  const std::vector<TNFieldDef>& defs = m_store->defs;
  // A name is indexed at its first column regardless of case, as the scan below finds it.
  for (; m_store->indexados < defs.size(); ++m_store->indexados) {
    const size_t i = m_store->indexados;
    bool repetido = false;
    for (size_t j = 0; j < i && !repetido; ++j)
      repetido = defs[j].name.compare(defs[i].name, Qt::CaseInsensitive) == 0;
    if (!repetido)
      m_store->indicePorNome.insert(defs[i].name, static_cast<int>(i));
  }
  // The hash is keyed by exact name. Example: with columns "Id" and "ID", only "Id"→0 is stored,
  // so looking up "ID" misses here and the scan below returns 0.
  if (const auto it = m_store->indicePorNome.constFind(name); it != m_store->indicePorNome.constEnd())
    return it.value();
  for (size_t i = 0; i < defs.size(); ++i)
    if (defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  return -1;
}

TNField* TNDataSet::FindField(const QString& name) const {
  const int i = fieldIndex(name);
  return i < 0 ? nullptr : m_fields.at(i).get();
}

TNField& TNDataSet::FieldByName(const QString& name) const {
  TNField* f = FindField(name);
  if (!f)
    throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
  return *f;
}

// ---- opening

void TNDataSet::Open() {
  if (Active())
    return;
  if (events.BeforeOpen)
    events.BeforeOpen(*this);
  // Calculated values are filled on every row before the view is built, so filters and orders can
  // read them.
  doOpen();
  syncFieldsToDefs();
  for (const auto& r : m_store->rows)
    calcRow(r->cur);
  setState(TNDataSetState::Browse);
  rebuildView(nullptr);
  m_cur = m_view.empty() ? -1 : 0;
  m_bof = true;
  m_eof = m_view.empty();
  emitLayout();
  if (events.AfterOpen)
    events.AfterOpen(*this);
  afterScroll();
}

void TNDataSet::Close() {
  if (!Active())
    return;
  if (events.BeforeClose)
    events.BeforeClose(*this);
  m_state = TNDataSetState::Inactive;
  m_buf.clear();
  m_view.clear();
  m_cur = -1;
  m_bof = m_eof = true;
  // Clones keep the rows they share; this cursor starts over on rows of its own.
  if (m_store.use_count() > 1) {
    auto fresh = std::make_shared<TNRowStore>();
    fresh->defs = m_store->defs;
    fresh->provider = ownProvider();
    // Rows left to the clones no longer belong to a statement that could write them.
    if (ownProvider() && m_store->provider == ownProvider())
      m_store->provider = nullptr;
    attachStore(std::move(fresh));
  } else {
    // As sole owner, it empties rows and log in place; defs and the name index stay.
    m_store->rows.clear();
    m_store->log.clear();
  }
  emit stateChanged();
  emitLayout();
  if (events.AfterClose)
    events.AfterClose(*this);
}

void TNDataSet::Refresh() {
  // A pending edit is posted first, since Close clears the edit buffer. Example: at row 7, a
  // reopen with 5 rows lands on row 4; positions 0 and -1 stay on Open's first row.
  CheckBrowseMode();
  const int pos = m_cur;
  Close();
  Open();
  if (pos > 0 && !m_view.empty())
    MoveTo(std::min(pos, RecordCount() - 1));
}

void TNDataSet::calcRow(QVector<QVariant>& values) {
  if (!events.OnCalcFields)
    return;
  // Saving and restoring m_ctx, even on a throw, lets a hook that reads another row's text return
  // to the outer row.
  QVector<QVariant>* saved = m_ctx;
  m_ctx = &values;
  try {
    events.OnCalcFields(*this);
  } catch (...) {
    m_ctx = saved;
    throw;
  }
  m_ctx = saved;
}

void TNDataSet::RefreshCalcFields() {
  for (const auto& r : m_store->rows)
    calcRow(r->cur);
  emitLayout();
}

// ---- view: filter and order

bool TNDataSet::ordersOrFilters() const {
  // A filter counts only when it is switched on and also has a handler.
  return (m_filtered && events.OnFilterRecord) || m_order || !m_indexFields.isEmpty();
}

bool TNDataSet::passes(const QVector<QVariant>& values) const {
  if (!m_filtered || !events.OnFilterRecord)
    return true;
  return events.OnFilterRecord(TNRecord(*this, values));
}

namespace {
// Nulls sort first and equal each other. If either side is a string, both compare as text, so 10
// against "9" compares "10" with "9" and gives -1. Unordered values count as equal.
int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive) {
  if (a.isNull() || b.isNull())
    return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
  if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
    return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
  const auto c = QVariant::compare(a, b);
  if (c == QPartialOrdering::Less)
    return -1;
  return c == QPartialOrdering::Greater ? 1 : 0;
}
} // namespace

bool TNDataSet::less(const TNRow& a, const TNRow& b) const {
  // A custom order overrides the index names. With index names, unknown names are skipped, and a
  // row equal on every name returns false, so stable_sort keeps store order.
  if (m_order)
    return m_order(TNRecord(*this, a.cur), TNRecord(*this, b.cur));
  const QStringList names = SplitNames(m_indexFields);
  const QStringList desc = SplitNames(property("qvDescFields").toString());
  const bool ci = property("qvCaseInsensitive").toBool();
  for (const QString& n : names) {
    const int i = fieldIndex(n);
    if (i < 0)
      continue;
    int c = compareValues(a.cur.value(i), b.cur.value(i), ci);
    if (desc.contains(n, Qt::CaseInsensitive))
      c = -c;
    if (c != 0)
      return c < 0;
  }
  return false;
}

// An edited row still strictly between its neighbours is where a new sort would put it
// (the other rows did not move): posting a batch of rows then costs no sort per row.
bool TNDataSet::keepsPlace(const std::shared_ptr<TNRow>& row) const {
  // A filter could hide the edited row, so filtering always forces a rebuild. A neighbour that is
  // only equal also fails the strict test.
  if (m_filtered && events.OnFilterRecord)
    return false;
  const auto it = std::find(m_view.begin(), m_view.end(), row);
  if (it == m_view.end())
    return false;
  return (it == m_view.begin() || less(**(it - 1), *row)) && (it + 1 == m_view.end() || less(*row, **(it + 1)));
}

// Rebuilds from every store row. The cursor goes to keep if it is still visible, otherwise to the
// old m_cur clamped. Example: cursor 5, keep filtered out, 3 rows left → cursor 2.
void TNDataSet::rebuildView(const std::shared_ptr<TNRow>& keep) {
  std::vector<std::shared_ptr<TNRow>> view;
  view.reserve(m_store->rows.size());
  for (const auto& r : m_store->rows)
    if (passes(r->cur))
      view.push_back(r);
  if (m_order || !m_indexFields.isEmpty())
    std::stable_sort(view.begin(), view.end(), [this](const auto& a, const auto& b) { return less(*a, *b); });
  m_view = std::move(view);
  int pos = -1;
  if (keep) {
    const auto it = std::find(m_view.begin(), m_view.end(), keep);
    if (it != m_view.end())
      pos = static_cast<int>(it - m_view.begin());
  }
  if (pos < 0)
    pos = m_view.empty() ? -1 : std::clamp(m_cur, 0, RecordCount() - 1);
  m_cur = pos;
  // Bof and Eof are only forced when the view is empty; otherwise they stay as they were.
  if (m_view.empty())
    m_bof = m_eof = true;
  emitLayout();
}

void TNDataSet::setFiltered(bool on) {
  m_filtered = on;
  if (Active()) {
    // The pending edit is posted before the view changes, since its buffer belongs to the row at
    // m_cur.
    CheckBrowseMode();
    rebuildView(currentRow());
    afterScroll();
  }
}

void TNDataSet::setIndexFieldNames(const QString& names, bool caseInsensitive, const QString& descFields) {
  m_indexFields = names;
  m_order = nullptr;
  // Kept as dynamic properties and read back by less on each comparison.
  setProperty("qvCaseInsensitive", caseInsensitive);
  setProperty("qvDescFields", descFields);
  if (Active())
    rebuildView(currentRow());
}

void TNDataSet::setOrder(std::function<bool(const TNRecord&, const TNRecord&)> lessFn) {
  // Setting an order clears the index names, and setIndexFieldNames clears the order, so only one
  // of them applies at a time.
  m_order = std::move(lessFn);
  m_indexFields.clear();
  if (Active())
    rebuildView(currentRow());
}

// ---- navigation

std::shared_ptr<TNRow> TNDataSet::currentRow() const {
  return (m_cur >= 0 && m_cur < RecordCount()) ? m_view.at(m_cur) : nullptr;
}

QVariant TNDataSet::valueAt(int recNo, int field) const {
  // In Edit or Insert the cursor's row shows the edit buffer, not its stored values.
  if ((m_state == TNDataSetState::Edit || m_state == TNDataSetState::Insert) && recNo == m_cur)
    return m_buf.value(field);
  return m_view.at(recNo)->cur.value(field);
}

QString TNDataSet::textAt(int recNo, int field, bool displayText) const {
  if (recNo == m_cur)
    return displayText ? m_fields.at(field)->DisplayText() : m_fields.at(field)->Text();
  // Other rows are read by pointing m_ctx at a copy of their values, so the field's text hooks run
  // against that row. The const_cast is needed because this method is const.
  QVector<QVariant> values = m_view.at(recNo)->cur;
  auto* self = const_cast<TNDataSet*>(this);
  QVector<QVariant>* saved = self->m_ctx;
  self->m_ctx = &values;
  QString text;
  try {
    text = displayText ? m_fields.at(field)->DisplayText() : m_fields.at(field)->Text();
  } catch (...) {
    self->m_ctx = saved;
    throw;
  }
  self->m_ctx = saved;
  return text;
}

void TNDataSet::scrollTo(int recNo) {
  // A pending edit is posted before moving, and a BeforeScroll handler that throws stops the move
  // before m_cur changes.
  CheckBrowseMode();
  if (events.BeforeScroll)
    events.BeforeScroll(*this);
  m_cur = recNo;
  afterScroll();
}

void TNDataSet::afterScroll() {
  if (!ControlsDisabled())
    emit scrolled(m_cur);
  if (events.AfterScroll)
    events.AfterScroll(*this);
}

void TNDataSet::First() {
  checkActive();
  scrollTo(m_view.empty() ? -1 : 0);
  m_bof = true;
  m_eof = m_view.empty();
}

void TNDataSet::Last() {
  checkActive();
  scrollTo(RecordCount() - 1);
  m_eof = true;
  m_bof = m_view.empty();
}

void TNDataSet::Next() {
  checkActive();
  CheckBrowseMode();
  // At the last row, or on an empty view (m_cur -1), Next only sets Eof and raises no scroll
  // events.
  if (m_cur >= RecordCount() - 1) {
    m_eof = true;
    return;
  }
  scrollTo(m_cur + 1);
  m_bof = m_eof = false;
}

void TNDataSet::Prior() {
  checkActive();
  CheckBrowseMode();
  if (m_cur <= 0) {
    m_bof = true;
    return;
  }
  scrollTo(m_cur - 1);
  m_bof = m_eof = false;
}

void TNDataSet::MoveTo(int recNo) {
  checkActive();
  // Out-of-range positions are ignored without error.
  if (recNo < 0 || recNo >= RecordCount())
    return;
  scrollTo(recNo);
  m_bof = m_eof = false;
}

bool TNDataSet::Locate(const QString& fieldNames, const QVariantList& values, bool caseInsensitive) {
  checkActive();
  const QStringList names = SplitNames(fieldNames);
  for (int r = 0; r < RecordCount(); ++r) {
    // A count mismatch between names and values never matches. Values are compared from stored
    // rows, not from the edit buffer.
    bool all = names.size() == values.size();
    for (qsizetype k = 0; all && k < names.size(); ++k)
      all = compareValues(m_view[r]->cur.value(fieldIndex(names[k])), values[k], caseInsensitive) == 0 &&
            m_view[r]->cur.value(fieldIndex(names[k])).isNull() == values[k].isNull();
    if (all) {
      MoveTo(r);
      return true;
    }
  }
  return false;
}

QVariant TNDataSet::Lookup(const QString& keyFields, const QVariantList& keyValues,
                           const QString& resultField) const {
  const QStringList names = SplitNames(keyFields);
  for (const auto& row : m_view) {
    bool all = names.size() == keyValues.size();
    // Case-sensitive. A null key never matches, and the cursor does not move; null is returned
    // when nothing matches.
    for (qsizetype k = 0; all && k < names.size(); ++k)
      all = !row->cur.value(fieldIndex(names[k])).isNull() &&
            compareValues(row->cur.value(fieldIndex(names[k])), keyValues[k], false) == 0;
    if (all)
      return row->cur.value(fieldIndex(resultField));
  }
  return {};
}

// ---- bookmarks and displays

TNBookmark TNDataSet::GetBookmark() const {
  return TNBookmark{currentRow()};
}

bool TNDataSet::BookmarkValid(const TNBookmark& b) const {
  const auto r = b.row.lock();
  // A bookmark is valid only while its row is alive and visible in this view.
  return r && std::find(m_view.begin(), m_view.end(), r) != m_view.end();
}

void TNDataSet::GotoBookmark(const TNBookmark& b) {
  const auto r = b.row.lock();
  const auto it = r ? std::find(m_view.begin(), m_view.end(), r) : m_view.end();
  if (it == m_view.end())
    throw EDatabaseError(QStringLiteral("Registro não encontrado."));
  MoveTo(static_cast<int>(it - m_view.begin()));
}

void TNDataSet::EnableControls() {
  // Only the last matching enable takes effect, and calls at zero are ignored. It then sends a
  // layout change and a scroll so displays resync.
  if (m_disableCount > 0 && --m_disableCount == 0) {
    emit layoutChanged();
    emit scrolled(m_cur);
  }
}

void TNDataSet::emitLayout() {
  if (!ControlsDisabled())
    emit layoutChanged();
}

void TNDataSet::emitRow(int recNo) {
  if (!ControlsDisabled() && recNo >= 0)
    emit rowChanged(recNo);
}

void TNDataSet::setState(TNDataSetState s) {
  m_state = s;
  if (!ControlsDisabled())
    emit stateChanged();
}

// ---- clones

void TNDataSet::CloneCursor(TNDataSet& source) {
  // Close runs before the source is checked. Sharing the store makes rows and change log common;
  // fields are rebuilt from defs and copy the source's properties. No open events are raised.
  Close();
  source.checkActive();
  attachStore(source.m_store);
  m_fields.clear();
  syncFieldsToDefs();
  for (size_t i = 0; i < m_fields.size(); ++i)
    m_fields[i]->assignProperties(*source.m_fields[i]);
  setState(TNDataSetState::Browse);
  rebuildView(nullptr);
  m_cur = m_view.empty() ? -1 : 0;
  m_bof = true;
  m_eof = m_view.empty();
  afterScroll();
}

void PostarSeAlterado(TNDataSet& ds) {
  // An unchanged row in Edit is cancelled instead of written; in every other state Post is called.
  if (ds.State() == TNDataSetState::Edit && !ds.Modified())
    ds.Cancel();
  else
    ds.Post();
}

void AplicarOuLancar(TNDataSet& ds, const TNRecusaFn& aoRecusar) {
  std::optional<EDatabaseError> erro;
  // Restaurar puts the caller's OnReconcileError back on every exit, including the throws below.
  struct Restaurar {
    TNDataSetEvents& ev;
    decltype(TNDataSetEvents::OnReconcileError) antes;
    ~Restaurar() { ev.OnReconcileError = std::move(antes); }
  } restaurar{ds.events, ds.events.OnReconcileError};
  // Keeps the latest refusal and aborts, so nothing after the refused row is sent.
  ds.events.OnReconcileError = [&erro, &aoRecusar](TNDataSet&, const TNDelta& d, const EDatabaseError& e,
                                                   UpdateKind k) {
    erro = e;
    if (aoRecusar)
      aoRecusar(d, e, k);
    return TNReconcileAction::Abort;
  };
  // maxErrors 0 stops at the first error; zero errors means everything was written.
  if (ds.ApplyUpdates(0) == 0)
    return;
  // The refusal was already reported through aoRecusar, so the exit is silent.
  if (aoRecusar && erro)
    throw EAbort(); // already told
  throw erro ? *erro : EDatabaseError(QStringLiteral("Não foi possível gravar as alterações."));
}

} // namespace qv
