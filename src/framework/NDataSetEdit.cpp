/*
 * Implements the editing cycle of TNDataSet. While in Edit or Insert, field reads and writes go to
 * the edit buffer m_buf, and Post copies that buffer into a shared row of m_store, sets the row's
 * update status and logs it. The store's change log then drives CancelUpdates, which reverts rows
 * newest first, and MergeChangeLog, which accepts them all. It also drives ApplyUpdates, which
 * sends each row to the provider as a TNDelta and passes failures to OnReconcileError. When a
 * calculation context m_ctx is set, it takes priority over both the buffer and the rows. An
 * Insert, Append or Edit stays pending until Post, Cancel or CheckBrowseMode ends it.
 */
#include "framework/NDataSet.h"

#include "framework/NDelta.h"
#include "framework/NProvider.h"

#include <algorithm>
#include <optional>

namespace qv {

// ---- field access

QVariant TNDataSet::fieldValue(int index) const {
  // A calculation context comes first, so code that computes a row reads the values of the row
  // being computed.
  if (m_ctx)
    return m_ctx->value(index);
  // In Edit or Insert the buffer holds what was typed, so reads show pending values before Post.
  if (m_state == TNDataSetState::Edit || m_state == TNDataSetState::Insert)
    return m_buf.value(index);
  const auto row = currentRow();
  // With no current row, a typed null of the field's type is returned rather than an invalid
  // QVariant.
  return row ? row->cur.value(index) : nullOf(def(index).type);
}

void TNDataSet::storeFieldValue(int index, const QVariant& v) {
  // Writes into a calculation context skip the state check, the modified flag and recalculation,
  // so calcRow does not start again from inside itself.
  if (m_ctx) {
    (*m_ctx)[index] = v;
    return;
  }
  if (m_state != TNDataSetState::Edit && m_state != TNDataSetState::Insert)
    throw EDatabaseError(QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão."));
  m_buf[index] = v;
  m_modified = true;
  // Only Data fields recalculate the buffer; writing a calculated field leaves the other
  // calculated values as they are.
  if (def(index).kind == TNFieldKind::Data)
    calcRow(m_buf);
  emitRow(m_cur);
}

QVariant TNDataSet::fieldOldValue(int index) const {
  // A row still being inserted has no original values, so its old value is a typed null.
  if (m_state == TNDataSetState::Insert)
    return nullOf(def(index).type);
  const auto row = currentRow();
  return row ? row->orig.value(index) : nullOf(def(index).type);
}

TNUpdateStatus TNDataSet::UpdateStatus() const {
  if (m_state == TNDataSetState::Insert)
    return TNUpdateStatus::Inserted;
  const auto row = currentRow();
  return row ? row->status : TNUpdateStatus::Unmodified;
}

// ---- edit, insert, post, cancel, delete

void TNDataSet::Edit() {
  checkActive();
  // A second Edit keeps the buffer, so values already typed are not lost.
  if (m_state == TNDataSetState::Edit || m_state == TNDataSetState::Insert)
    return;
  // Editing an empty dataset becomes an Insert.
  if (m_view.empty()) {
    Insert();
    return;
  }
  if (events.BeforeEdit)
    events.BeforeEdit(*this);
  m_buf = currentRow()->cur;
  // Starting unmodified lets CheckBrowseMode cancel an edit in which nothing was typed.
  m_modified = false;
  setState(TNDataSetState::Edit);
  if (events.AfterEdit)
    events.AfterEdit(*this);
}

void TNDataSet::Insert() {
  startInsert(false);
}
void TNDataSet::Append() {
  startInsert(true);
}

void TNDataSet::startInsert(bool append) {
  checkActive();
  // Any pending edit is posted or cancelled before the new row takes over the buffer.
  CheckBrowseMode();
  if (events.BeforeInsert)
    events.BeforeInsert(*this);
  if (events.BeforeScroll)
    events.BeforeScroll(*this);
  // Insert places the new row before the current row, which Post looks up later; Append places it
  // at the end.
  m_insertBefore = append ? nullptr : currentRow();
  m_insertAppend = append;
  m_buf.clear();
  // One typed null per field definition keeps the buffer the same size as the row.
  for (const auto& d : m_store->defs)
    m_buf.append(nullOf(d.type));
  m_modified = false;
  setState(TNDataSetState::Insert);
  if (events.OnNewRecord)
    events.OnNewRecord(*this);
  // Runs after OnNewRecord, so calculated fields see the defaults that handler set.
  calcRow(m_buf);
  m_bof = m_eof = false;
  emitRow(m_cur);
  if (events.AfterInsert)
    events.AfterInsert(*this);
  afterScroll();
}

void TNDataSet::Post() {
  checkActive();
  if (m_state != TNDataSetState::Edit && m_state != TNDataSetState::Insert)
    return;
  if (events.BeforePost)
    events.BeforePost(*this);
  // Only Data fields are checked. A throw here leaves the state and the buffer untouched, so the
  // user can fix the value and post again.
  for (const auto& f : m_fields)
    if (f->Required() && f->FieldKind() == TNFieldKind::Data && m_buf.value(f->Index()).isNull())
      throw EUserException(QStringLiteral("O campo '%1' deve ter um valor.").arg(f->DisplayLabel()));
  calcRow(m_buf);
  std::shared_ptr<TNRow> row;
  if (m_state == TNDataSetState::Insert) {
    row = std::make_shared<TNRow>();
    row->cur = m_buf;
    // orig is copied only to get the right size, then each value is cleared: an inserted row has
    // no original values.
    row->orig = m_buf;
    for (auto& v : row->orig)
      v = QVariant();
    row->status = TNUpdateStatus::Inserted;
    auto& rows = m_store->rows;
    // If the remembered row is no longer in rows, find returns end and the new row is appended, as
    // it is for Append.
    const auto at = m_insertAppend ? rows.end() : std::find(rows.begin(), rows.end(), m_insertBefore);
    if (at == rows.end())
      m_store->appended = row;
    rows.insert(at, row);
    m_store->logChange(row);
  } else {
    row = currentRow();
    // An edit that changed nothing, compared with SameValue, is neither logged nor marked. A row
    // that is already Inserted keeps that status.
    if (!std::equal(row->cur.begin(), row->cur.end(), m_buf.begin(), m_buf.end(), SameValue)) {
      row->cur = m_buf;
      if (row->status == TNUpdateStatus::Unmodified)
        row->status = TNUpdateStatus::Modified;
      m_store->logChange(row);
    }
  }
  m_buf.clear();
  m_modified = false;
  m_insertBefore.reset();
  const bool inserted = m_state == TNDataSetState::Insert;
  // Browse is set before the notification so that fieldValue reads stored rows and not the buffer
  // cleared above; setState follows at the end.
  m_state = TNDataSetState::Browse;
  // Read before appended is reset below, because the flag exists only for the notification.
  const bool atEnd = m_store->appended != nullptr;
  if (!inserted)
    m_store->edited = row;
  m_store->notify(inserted);
  m_store->appended.reset();
  m_store->edited.reset();
  // For example, appending with no order or filter leaves the cursor on the last record. An insert
  // otherwise rebuilds the view around the new row, and an edit keeps m_cur.
  if (atEnd && !ordersOrFilters())
    m_cur = RecordCount() - 1; // the notification already put the row at the end of the view
  else if (inserted)
    rebuildView(row);
  setState(TNDataSetState::Browse);
  if (events.AfterPost)
    events.AfterPost(*this);
}

void TNDataSet::Cancel() {
  if (m_state != TNDataSetState::Edit && m_state != TNDataSetState::Insert)
    return;
  if (events.BeforeCancel)
    events.BeforeCancel(*this);
  // Taken before the state changes: only an insert scrolled when it started, so only an insert
  // calls afterScroll.
  const bool wasInsert = m_state == TNDataSetState::Insert;
  m_buf.clear();
  m_modified = false;
  m_insertBefore.reset();
  setState(TNDataSetState::Browse);
  // Restores the BOF and EOF flags that startInsert cleared when the dataset was empty.
  if (m_view.empty())
    m_bof = m_eof = true;
  emitRow(m_cur);
  if (events.AfterCancel)
    events.AfterCancel(*this);
  if (wasInsert)
    afterScroll();
}

void TNDataSet::CheckBrowseMode() {
  if (m_state == TNDataSetState::Edit || m_state == TNDataSetState::Insert) {
    // A modified buffer is posted, and Post may throw and keep the edit open; an unmodified one is
    // cancelled.
    if (m_modified)
      Post();
    else
      Cancel();
  }
}

void TNDataSet::Delete() {
  checkActive();
  // Deleting an unsaved new row only discards it.
  if (m_state == TNDataSetState::Insert) {
    Cancel();
    return;
  }
  if (m_view.empty())
    throw EDatabaseError(QStringLiteral("Não há registro para excluir."));
  // A pending edit is dropped, not saved, before the row is deleted.
  if (m_state == TNDataSetState::Edit)
    Cancel();
  if (events.BeforeDelete)
    events.BeforeDelete(*this);
  deleteCurrent();
  if (events.AfterDelete)
    events.AfterDelete(*this);
  afterScroll();
}

void TNDataSet::deleteCurrent() {
  const auto row = currentRow();
  auto& rows = m_store->rows;
  rows.erase(std::find(rows.begin(), rows.end(), row));
  // A row inserted since the last apply is simply dropped from the log. Any other row gets its
  // original values back and is logged as Deleted, so the provider receives the old values.
  if (row->status == TNUpdateStatus::Inserted) {
    m_store->forget(row.get());
  } else {
    row->cur = row->orig;
    row->status = TNUpdateStatus::Deleted;
    m_store->logChange(row);
  }
  const int pos = m_cur;
  m_store->notify();
  // For example, deleting position 3 of 4 records leaves 3 records and m_cur = min(3, 2) = 2.
  // Deleting the only record gives -1 and sets EOF.
  m_cur = std::min(pos, RecordCount() - 1);
  m_eof = m_view.empty();
}

// ---- change log

void TNDataSet::revertRow(const std::shared_ptr<TNRow>& row) {
  auto& rows = m_store->rows;
  switch (row->status) {
  // An inserted row is removed. A deleted row is added back at the end, not at its old place, then
  // falls through so its original values and calculated fields are restored.
  case TNUpdateStatus::Inserted:
    rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
    break;
  case TNUpdateStatus::Deleted:
    rows.push_back(row);
    [[fallthrough]];
  default:
    row->cur = row->orig;
    calcRow(row->cur);
  }
  row->status = TNUpdateStatus::Unmodified;
  m_store->forget(row.get());
}

void TNDataSet::acceptRow(const std::shared_ptr<TNRow>& row) {
  // The accepted values become the baseline for later comparisons and deltas.
  row->orig = row->cur;
  row->status = TNUpdateStatus::Unmodified;
  m_store->forget(row.get());
}

void TNDataSet::CancelUpdates() {
  Cancel();
  // The log is copied because revertRow removes entries from m_store->log. Walking it backwards
  // undoes later changes first.
  const auto log = m_store->log;
  for (auto it = log.rbegin(); it != log.rend(); ++it)
    revertRow(*it);
  m_store->notify();
}

void TNDataSet::MergeChangeLog() {
  // Copied for the same reason: acceptRow removes each row from the log.
  const auto log = m_store->log;
  for (const auto& r : log)
    acceptRow(r);
  m_store->notify();
}

int TNDataSet::ApplyUpdates(int maxErrors) {
  checkActive();
  CheckBrowseMode();
  if (!m_store->provider)
    throw EDatabaseError(QStringLiteral("Provedor de dados indefinido."));
  int errors = 0;
  bool stop = false;
  // Each row that applies is accepted and leaves the log; rows that fail and are not cancelled
  // stay in it for a later attempt.
  const auto log = m_store->log;
  bool unmoved = true;
  for (const auto& row : log) {
    // applyOne comes first in the expression so that && never skips it. unmoved stays true only if
    // no row was reverted.
    unmoved = applyOne(row, errors, stop) && unmoved;
    // A negative maxErrors means no limit. With maxErrors 0, the first error stops the loop; an
    // Abort from the handler also stops it.
    if (stop || (maxErrors >= 0 && errors > maxErrors))
      break;
  }
  // The flag is set only during this notification.
  m_store->unmoved = unmoved;
  m_store->notify();
  m_store->unmoved = false;
  return errors;
}

bool TNDataSet::applyOne(const std::shared_ptr<TNRow>& row, int& errors, bool& stop) {
  // Any status other than Inserted or Deleted is sent as a modification.
  const UpdateKind kind = row->status == TNUpdateStatus::Inserted  ? UpdateKind::Insert
                          : row->status == TNUpdateStatus::Deleted ? UpdateKind::Delete
                                                                   : UpdateKind::Modify;
  TNDelta delta(*this, *row);
  std::optional<EDatabaseError> failure;
  try {
    m_store->provider->applyRecord(*this, delta, kind);
    acceptRow(row);
    return true;
  } catch (const EDatabaseError& e) {
    failure = e;
  } catch (const EUserException& e) {
    // A check of the provider's handler refuses the row like the database would.
    failure = EDatabaseError(e.message());
  }
  ++errors;
  // With no handler, the row is skipped: it keeps its changes and stays in the log.
  const TNReconcileAction action = events.OnReconcileError
                                       ? events.OnReconcileError(*this, delta, *failure, kind)
                                       : TNReconcileAction::Skip;
  stop = action == TNReconcileAction::Abort;
  // Abort, like Skip, keeps the row pending. Only Cancel reverts it and reports that rows moved.
  if (action != TNReconcileAction::Cancel)
    return true;
  revertRow(row);
  return false;
}

} // namespace qv
