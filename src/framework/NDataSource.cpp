/*
 * Relays a dataset's signals to bound controls: layout, scroll and state changes become
 * dataChanged, a row change does so only for the current record, and a state change also emits
 * stateChanged. Edit starts an edit only when automatic editing allows it.
 */
#include "framework/NDataSource.h"

namespace qv {

void TNDataSource::setDataSet(TNDataSet* ds) {
  // Dropping the old connections keeps a former dataset from still refreshing these controls.
  for (const auto& c : m_conns)
    disconnect(c);
  m_conns.clear();
  m_ds = ds;
  if (ds) {
    m_conns << connect(ds, &TNDataSet::layoutChanged, this, &TNDataSource::dataChanged);
    m_conns << connect(ds, &TNDataSet::scrolled, this, &TNDataSource::dataChanged);
    m_conns << connect(ds, &TNDataSet::rowChanged, this, [this](int r) {
      if (m_ds && r == m_ds->RecNo())
        emit dataChanged();
    });
    m_conns << connect(ds, &TNDataSet::stateChanged, this, [this] {
      emit stateChanged();
      emit dataChanged();
    });
  }
  // Emitted even for a null dataset, so controls show the change of binding.
  emit dataChanged();
}

bool TNDataSource::Edit() {
  if (!m_ds || !m_ds->Active())
    return false;
  const auto s = m_ds->State();
  if (s == TNDataSetState::Edit || s == TNDataSetState::Insert)
    return true;
  if (!m_autoEdit)
    return false;
  m_ds->Edit();
  return true;
}

} // namespace qv
