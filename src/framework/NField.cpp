/*
 * TNField is a view on one column of its dataset: values are read and written through TNDataSet,
 * so one field object follows the buffer, the current row or a calculation context. Writes go from
 * setText, which parses by type, to setValue. setValue converts and checks capacity, checks the
 * range, stores, then runs OnValidate (undoing the store if it throws) and OnChange. Reads go
 * through Value, then OnGetText or formatValue and defaultText. nullOf supplies typed nulls, and
 * width and alignment default from the data type.
 */
#include "framework/NField.h"

#include "framework/DisplayFormat.h"
#include "framework/NDataSet.h"

#include <QLocale>
#include <cmath>

namespace qv {

QVariant nullOf(TNFieldType type) {
  switch (type) {
  case TNFieldType::SmallInt:
  case TNFieldType::Integer:
    // A typed null holds no value but keeps its type id, so isNull is true and the type is known.
    return QVariant(QMetaType::fromType<int>());
  case TNFieldType::LargeInt:
    return QVariant(QMetaType::fromType<qlonglong>());
  case TNFieldType::Float:
  case TNFieldType::BCD:
    return QVariant(QMetaType::fromType<double>());
  case TNFieldType::Boolean:
    return QVariant(QMetaType::fromType<bool>());
  case TNFieldType::Date:
    return QVariant(QMetaType::fromType<QDate>());
  case TNFieldType::Time:
    return QVariant(QMetaType::fromType<QTime>());
  case TNFieldType::DateTime:
    return QVariant(QMetaType::fromType<QDateTime>());
  case TNFieldType::Blob:
    return QVariant(QMetaType::fromType<QByteArray>());
  default:
    // String and every other type not listed fall back to a null QString.
    return QVariant(QMetaType::fromType<QString>());
  }
}

TNField::TNField(TNDataSet& ds, int index) : m_ds(ds), m_index(index) {}

const TNFieldDef& TNField::def() const {
  return m_ds.def(m_index);
}

bool TNField::isNumeric() const {
  switch (DataType()) {
  case TNFieldType::SmallInt:
  case TNFieldType::Integer:
  case TNFieldType::LargeInt:
  case TNFieldType::Float:
  case TNFieldType::BCD:
    return true;
  default:
    return false;
  }
}

TNDicFieldTarget::DicKind TNField::dicKind() const {
  switch (DataType()) {
  case TNFieldType::SmallInt:
  case TNFieldType::Integer:
  case TNFieldType::LargeInt:
    return DicKind::Integer;
  case TNFieldType::Float:
  case TNFieldType::BCD:
    return DicKind::Float;
  case TNFieldType::Date:
  case TNFieldType::Time:
  case TNFieldType::DateTime:
    return DicKind::DateTime;
  case TNFieldType::String:
    return DicKind::Text;
  default:
    return DicKind::Other;
  }
}

int TNField::DisplayWidth() const {
  if (m_displayWidth > 0)
    return m_displayWidth;
  // For example, String(40) is 40 characters wide; types without a size are 10.
  if (DataType() == TNFieldType::String && Size() > 0)
    return Size();
  return 10;
}

Qt::Alignment TNField::Alignment() const {
  // A zero alignment means none was set.
  if (m_alignment)
    return m_alignment;
  return isNumeric() ? Qt::AlignRight : Qt::AlignLeft;
}

QVariant TNField::Value() const {
  return m_ds.fieldValue(m_index);
}
bool TNField::IsNull() const {
  return Value().isNull();
}
QVariant TNField::OldValue() const {
  return m_ds.fieldOldValue(m_index);
}

QString TNField::AsString() const {
  const QVariant v = Value();
  return v.isNull() ? QString() : defaultText(v, false);
}

QVariant TNField::coerce(const QVariant& v) const {
  // Nulls become typed nulls without any checks.
  if (v.isNull() || !v.isValid())
    return nullOf(DataType());
  bool ok = true;
  QVariant r;
  switch (DataType()) {
  case TNFieldType::SmallInt:
  case TNFieldType::Integer:
    r = v.toLongLong(&ok); // narrowed after the range check
    break;
  case TNFieldType::LargeInt:
    r = v.toLongLong(&ok);
    break;
  case TNFieldType::Float:
    r = v.toDouble(&ok);
    break;
  case TNFieldType::BCD: {
    // For example, with scale 2, 3.14159 becomes round(314.159) / 100 = 3.14.
    const double f = std::pow(10.0, def().scale);
    r = std::round(v.toDouble(&ok) * f) / f;
    break;
  }
  case TNFieldType::Boolean:
    // Any value converts to a Boolean, so ok stays true.
    r = v.toBool();
    break;
  case TNFieldType::Date:
    r = v.toDate();
    ok = r.toDate().isValid();
    break;
  case TNFieldType::Time:
    r = v.toTime();
    ok = r.toTime().isValid();
    break;
  case TNFieldType::DateTime:
    r = v.toDateTime();
    ok = r.toDateTime().isValid();
    break;
  case TNFieldType::Blob:
    r = v.toByteArray();
    break;
  default:
    // Byte arrays are decoded as UTF-8 text.
    r = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
  }
  if (!ok)
    throw EUserException(
        QStringLiteral("'%1' não é um valor válido para o campo '%2'.").arg(v.toString(), DisplayLabel()));
  // Checked after conversion, while integers are still 64-bit, so an overflow is caught before
  // toInt narrows it.
  checkCapacity(r);
  if (DataType() == TNFieldType::SmallInt || DataType() == TNFieldType::Integer)
    r = r.toInt();
  return r;
}

// What the column cannot hold is refused here, where it is typed, and not by the
// database after the save has begun.
void TNField::checkCapacity(const QVariant& v) const {
  const auto foraDoIntervalo = [&](const QString& limite) {
    return EUserException(QStringLiteral("%1 não é um valor válido para o campo '%2'. %3")
                              .arg(v.toString(), DisplayLabel(), limite));
  };
  switch (DataType()) {
  case TNFieldType::SmallInt:
  case TNFieldType::Integer: {
    const qlonglong n = v.toLongLong();
    // For example, 40000 typed into a SmallInt is refused with the range -32768 to 32767.
    const qlonglong max = DataType() == TNFieldType::SmallInt ? 32767 : 2147483647;
    if (n > max || n < -max - 1)
      throw foraDoIntervalo(QStringLiteral("O intervalo permitido é de %1 a %2.")
                                .arg(QLocale().toString(-max - 1), QLocale().toString(max)));
    break;
  }
  case TNFieldType::Float:
  case TNFieldType::BCD: {
    const double d = v.toDouble();
    if (!std::isfinite(d))
      throw EUserException(
          QStringLiteral("'%1' não é um valor válido para o campo '%2'.").arg(v.toString(), DisplayLabel()));
    // NUMERIC(18, s) holds fewer than 18 - s digits before the point.
    if (DataType() == TNFieldType::BCD && std::fabs(d) >= std::pow(10.0, 18 - def().scale))
      throw foraDoIntervalo(QStringLiteral("O número é grande demais para ser gravado."));
    break;
  }
  case TNFieldType::String:
    // Size 0 means no limit. The length is counted in QString units.
    if (Size() > 0 && v.toString().size() > Size())
      throw EUserException(
          QStringLiteral("O campo '%1' aceita no máximo %2 caracteres; o texto digitado tem %3.")
              .arg(DisplayLabel())
              .arg(Size())
              .arg(v.toString().size()));
    break;
  default:
    break;
  }
}

void TNField::checkRange(const QVariant& v) const {
  // Without bounds or with a null value there is nothing to check; values are compared as doubles.
  if (v.isNull() || (!m_min && !m_max))
    return;
  const double d = v.toDouble();
  if ((m_min && d < *m_min) || (m_max && d > *m_max))
    throw EUserException(
        QStringLiteral("%1 não é um valor válido para o campo '%2'. O intervalo permitido é de %3 a %4.")
            .arg(QLocale().toString(d, 'g', 15), DisplayLabel(),
                 m_min ? QLocale().toString(*m_min, 'g', 15) : QString(),
                 m_max ? QLocale().toString(*m_max, 'g', 15) : QString()));
}

void TNField::setValue(const QVariant& v) {
  // Inside a calculation context, the read-only, range, validation and change checks are all
  // skipped.
  if (m_ds.inCalcContext()) {
    m_ds.storeFieldValue(m_index, coerce(v));
    return;
  }
  if (m_readOnly)
    throw EUserException(QStringLiteral("O campo '%1' não pode ser modificado.").arg(DisplayLabel()));
  const QVariant nv = coerce(v);
  checkRange(nv);
  // Kept so that a throwing OnValidate can restore the previous value before the exception
  // continues.
  const QVariant before = Value();
  m_ds.storeFieldValue(m_index, nv);
  if (OnValidate) {
    try {
      OnValidate(*this);
    } catch (...) {
      m_ds.storeFieldValue(m_index, before);
      throw;
    }
  }
  if (OnChange)
    OnChange(*this);
}

QString TNField::defaultText(const QVariant& v, bool displayText) const {
  const QLocale loc;
  switch (DataType()) {
  case TNFieldType::Float:
  case TNFieldType::BCD: {
    // Display and edit text use separate formats; the currency form applies only to display text
    // and only when no format is set.
    const QString fmt = displayText ? m_displayFormat : m_editFormat;
    if (!fmt.isEmpty())
      return FormatFloat(fmt, v.toDouble(), loc);
    if (m_currency && displayText)
      return FormatFloat(loc.currencySymbol() + QStringLiteral(" #,##0.00"), v.toDouble(), loc);
    // 15 significant digits, in locale form.
    return loc.toString(v.toDouble(), 'g', 15);
  }
  case TNFieldType::SmallInt:
  case TNFieldType::Integer:
  case TNFieldType::LargeInt:
    if (displayText && !m_displayFormat.isEmpty())
      return FormatFloat(m_displayFormat, v.toDouble(), loc);
    // Integers without a display format get plain digits, with no group separators.
    return QString::number(v.toLongLong());
  case TNFieldType::Date:
    // A date is formatted as a date-time at midnight; edit text passes an empty format.
    return FormatDateTime(displayText ? m_displayFormat : QString(), QDateTime(v.toDate(), QTime(0, 0)), loc);
  case TNFieldType::Time:
    return v.toTime().toString(QStringLiteral("HH:mm:ss"));
  case TNFieldType::DateTime:
    return FormatDateTime(displayText ? m_displayFormat : QString(), v.toDateTime(), loc);
  case TNFieldType::Boolean:
    // These are the same words that setText accepts back.
    return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case TNFieldType::Blob:
    return QStringLiteral("(BLOB)");
  default:
    return v.toString();
  }
}

QString TNField::formatValue(const QVariant& v, bool displayText) const {
  // Nulls give empty text.
  return v.isNull() ? QString() : defaultText(v, displayText);
}

QString TNField::Text() const {
  if (OnGetText)
    return OnGetText(*this, false);
  return formatValue(Value(), false);
}

QString TNField::DisplayText() const {
  if (OnGetText)
    return OnGetText(*this, true);
  return formatValue(Value(), true);
}

void TNField::setText(const QString& text) {
  // A set-text hook replaces all parsing, and setValue runs only if the hook calls it.
  if (OnSetText) {
    OnSetText(*this, text);
    return;
  }
  // Empty text stores null, so Post's required check catches an emptied required field.
  if (text.isEmpty()) {
    setValue(QVariant());
    return;
  }
  const QLocale loc;
  bool ok = true;
  QVariant v;
  switch (DataType()) {
  case TNFieldType::SmallInt:
  case TNFieldType::Integer:
  case TNFieldType::LargeInt:
    // Numbers are parsed with the current locale's separators.
    v = loc.toLongLong(text.trimmed(), &ok);
    break;
  case TNFieldType::Float:
  case TNFieldType::BCD:
    v = loc.toDouble(text.trimmed(), &ok);
    break;
  case TNFieldType::Date:
    v = loc.toDate(text.trimmed(), QLocale::ShortFormat);
    ok = v.toDate().isValid();
    break;
  case TNFieldType::DateTime: {
    // Tries a date with seconds, then with minutes, then the locale's short date at midnight.
    QDateTime dt = QDateTime::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!dt.isValid())
      dt = QDateTime::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm"));
    if (!dt.isValid())
      dt = QDateTime(loc.toDate(text.trimmed(), QLocale::ShortFormat), QTime(0, 0));
    v = dt;
    ok = dt.isValid();
    break;
  }
  case TNFieldType::Boolean: {
    // The grid's check boxes write 'T'/'F'; the field's own text is "True"/"False".
    const QString t = text.trimmed();
    const bool sim = t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
                     t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    // Any other text is refused.
    ok = sim || t.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0 ||
         t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
    v = sim;
    break;
  }
  default:
    v = text;
  }
  if (!ok)
    throw EUserException(
        QStringLiteral("'%1' não é um valor válido para o campo '%2'.").arg(text, DisplayLabel()));
  setValue(v);
}

void TNField::assignProperties(const TNField& o) {
  // Only presentation and validation settings are copied; the text hooks, OnValidate, OnChange,
  // the dataset and the index stay as they are.
  m_displayLabel = o.m_displayLabel;
  m_displayFormat = o.m_displayFormat;
  m_editFormat = o.m_editFormat;
  m_editMask = o.m_editMask;
  m_displayWidth = o.m_displayWidth;
  m_visible = o.m_visible;
  m_currency = o.m_currency;
  m_readOnly = o.m_readOnly;
  m_required = o.m_required;
  m_alignment = o.m_alignment;
  m_min = o.m_min;
  m_max = o.m_max;
  m_providerFlags = o.m_providerFlags;
  m_dicField = o.m_dicField;
}

} // namespace qv
