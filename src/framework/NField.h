#pragma once

#include "data/NDBDic.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace qv {

class TNDataSet;

enum class TNFieldType {
  String,
  SmallInt,
  Integer,
  LargeInt,
  Float,
  BCD,
  Boolean,
  Date,
  Time,
  DateTime,
  Memo,
  Blob
};
enum class TNFieldKind { Data, InternalCalc };

// Provider flags of a column: written, may identify the row, part of the key.
enum TNProviderFlag { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4 };

// Structure of one column, shared by every cursor on the same rows.
struct TNFieldDef {
  QString name;
  TNFieldType type = TNFieldType::String;
  int size = 0;
  int scale = 0; // decimals of a BCD column
  TNFieldKind kind = TNFieldKind::Data;
};

// One column of a dataset as the forms see it: value access through the current row,
// presentation settings, edit rules and hooks.
class TNField : public TNDicFieldTarget {
public:
  using GetTextFn = std::function<QString(const TNField&, bool displayText)>;
  using SetTextFn = std::function<void(TNField&, const QString&)>;
  using NotifyFn = std::function<void(TNField&)>;

  TNField(TNDataSet& ds, int index);

  TNDataSet& DataSet() const { return m_ds; }
  int Index() const { return m_index; }
  const TNFieldDef& def() const;
  QString FieldName() const override { return def().name; }
  TNFieldType DataType() const { return def().type; }
  TNFieldKind FieldKind() const { return def().kind; }
  int Size() const { return def().size; }
  bool isBlob() const { return DataType() == TNFieldType::Memo || DataType() == TNFieldType::Blob; }
  bool isNumeric() const;

  // Value of the current row (or of the edit buffer while editing).
  QVariant Value() const;
  void setValue(const QVariant& v);
  bool IsNull() const;
  void Clear() { setValue(QVariant()); }
  QString AsString() const;
  void setAsString(const QString& s) { setValue(s.isEmpty() ? QVariant() : QVariant(s)); }
  qint64 AsInteger() const { return Value().toLongLong(); }
  double AsFloat() const { return Value().toDouble(); }
  // The stored value as last read or applied (NULL on a new row).
  QVariant OldValue() const;

  // Text for editing and for display, through OnGetText when set.
  QString Text() const;
  QString DisplayText() const;
  // Parses a typed text (through OnSetText when set); an empty text stores NULL.
  void setText(const QString& text);
  // The display text as if the value were v (what a grid cell would show).
  QString formatValue(const QVariant& v, bool displayText) const;

  // Presentation.
  QString DisplayLabel() const { return m_displayLabel.isEmpty() ? FieldName() : m_displayLabel; }
  void setDisplayLabel(const QString& l) override { m_displayLabel = l; }
  QString DisplayFormat() const { return m_displayFormat; }
  void setDisplayFormat(const QString& f) override { m_displayFormat = f; }
  QString EditFormat() const { return m_editFormat; }
  void setEditFormat(const QString& f) { m_editFormat = f; }
  QString EditMask() const { return m_editMask; }
  void setEditMask(const QString& m) override { m_editMask = m; }
  int DisplayWidth() const;
  void setDisplayWidth(int w) override { m_displayWidth = w; }
  bool Visible() const { return m_visible; }
  void setVisible(bool v) override { m_visible = v; }
  bool Currency() const { return m_currency; }
  void setCurrency(bool c) override { m_currency = c; }
  Qt::Alignment Alignment() const;
  void setAlignment(Qt::Alignment a) { m_alignment = a; }

  // Dictionary entry set by TNDBDic::FormatField (the field's tag).
  const TNDBDicField* dicField() const { return m_dicField; }
  void setDicField(const TNDBDicField* f) override { m_dicField = f; }
  DicKind dicKind() const override;

  // Edit rules.
  bool ReadOnly() const { return m_readOnly; }
  void setReadOnly(bool r) { m_readOnly = r; }
  bool Required() const { return m_required; }
  void setRequired(bool r) { m_required = r; }
  void setRange(std::optional<double> min, std::optional<double> max) {
    m_min = min;
    m_max = max;
  }
  int ProviderFlags() const { return m_providerFlags; }
  void setProviderFlags(int f) { m_providerFlags = f; }

  // Hooks: display text, text parsing, validation before a value is kept (throw to
  // refuse it) and notification after.
  GetTextFn OnGetText;
  SetTextFn OnSetText;
  NotifyFn OnValidate;
  NotifyFn OnChange;

  // Copies presentation and rules (not hooks) from another field; used by clones.
  void assignProperties(const TNField& other);

private:
  QVariant coerce(const QVariant& v) const;
  QString defaultText(const QVariant& v, bool displayText) const;
  void checkRange(const QVariant& v) const;

  TNDataSet& m_ds;
  int m_index;
  QString m_displayLabel, m_displayFormat, m_editFormat, m_editMask;
  int m_displayWidth = 0;
  bool m_visible = true, m_currency = false, m_readOnly = false, m_required = false;
  Qt::Alignment m_alignment{};
  void checkCapacity(const QVariant& v) const;
  std::optional<double> m_min, m_max;
  int m_providerFlags = pfInUpdate | pfInWhere;
  const TNDBDicField* m_dicField = nullptr;
};

// A NULL of the field type's variant type.
QVariant nullOf(TNFieldType type);

} // namespace qv
