/*
 * Builds the change of one row as a provider receives it: one TNDeltaField per Data field, whose
 * old and new values depend on the row's status, with case-insensitive lookup by name. SameValue
 * is the null-aware comparison that both this file and Post use to detect changes.
 */
#include "framework/NDelta.h"

namespace qv {

bool SameValue(const QVariant& a, const QVariant& b) {
  // Invalid counts as null, so SameValue(null int, 0) is false, while an invalid value and a null
  // value are equal.
  const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
  if (an || bn)
    return an == bn;
  return a == b;
}

TNDelta::TNDelta(const TNDataSet& ds, const TNRow& row) : m_status(row.status) {
  for (int i = 0; i < ds.FieldCount(); ++i) {
    const TNField& f = ds.Fields(i);
    if (f.FieldKind() != TNFieldKind::Data)
      continue;
    TNDeltaField d{f.FieldName(), f.DisplayLabel(), f.DataType(), f.Visible(), f.ProviderFlags(), {}, {}};
    if (const TNDBDicField* dic = f.dicField(); dic && dic->Domain() && dic->Domain()->hasDisplayText())
      d.dominio = dic->Domain();
    const QVariant cur = row.cur.value(i), orig = row.orig.value(i);
    switch (row.status) {
    case TNUpdateStatus::Inserted:
      // A new row sends only the values that were set, and no old values.
      if (!cur.isNull())
        d.newValue = cur;
      break;
    case TNUpdateStatus::Modified:
      // For example, a Modified row that changed price from 5 to 6 but not name sends oldValue for
      // both fields and newValue only for price.
      d.oldValue = orig;
      if (!SameValue(cur, orig))
        d.newValue = cur;
      break;
    default:
      // Deleted and Unmodified rows send only their original values.
      d.oldValue = orig;
    }
    m_fields.push_back(std::move(d));
  }
}

TNDelta::TNDelta(TNUpdateStatus status, std::vector<TNDeltaField> fields)
    : m_status(status), m_fields(std::move(fields)) {}

const TNDeltaField* TNDelta::FindField(const QString& name) const {
  for (const auto& f : m_fields)
    if (f.name.compare(name, Qt::CaseInsensitive) == 0)
      return &f;
  return nullptr;
}

const TNDeltaField& TNDelta::FieldByName(const QString& name) const {
  const TNDeltaField* f = FindField(name);
  // FindField returns nullptr for a missing name; this throws instead.
  if (!f)
    throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
  return *f;
}

} // namespace qv
