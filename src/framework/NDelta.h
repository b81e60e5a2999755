#pragma once

#include "framework/NDataSet.h"

#include <optional>
#include <vector>

namespace qv {

// One column of a pending change: its old value (none on a new row) and its new value
// (none when the column was not changed).
struct TNDeltaField {
  QString name;
  QString label;
  TNFieldType type = TNFieldType::String;
  bool visible = true;
  int providerFlags = 0;
  std::optional<QVariant> oldValue;
  std::optional<QVariant> newValue;
  // The code table or text of the column's dictionary domain, for showing a value as the
  // user knows it ("Dolar", not 1).
  const TNDBDicDomain* dominio = nullptr;

  bool isBlob() const { return type == TNFieldType::Memo || type == TNFieldType::Blob; }
  QVariant OldValue() const { return oldValue.value_or(QVariant()); }
  QVariant NewValue() const { return newValue.value_or(QVariant()); }
};

// The pending change of one row as a provider receives it.
class TNDelta {
public:
  TNDelta(const TNDataSet& ds, const TNRow& row);
  // A change built by hand (tests, hidden editors).
  TNDelta(TNUpdateStatus status, std::vector<TNDeltaField> fields);

  TNUpdateStatus Status() const { return m_status; }
  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  const TNDeltaField& Fields(int i) const { return m_fields.at(i); }
  const TNDeltaField* FindField(const QString& name) const;
  const TNDeltaField& FieldByName(const QString& name) const;

private:
  TNUpdateStatus m_status;
  std::vector<TNDeltaField> m_fields;
};

// NULL equals NULL; a NULL never equals a value (not even 0 or an empty text).
bool SameValue(const QVariant& a, const QVariant& b);

} // namespace qv
