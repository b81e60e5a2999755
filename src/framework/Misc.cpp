/*
 * Small helpers for text, code tables, variants and widgets: character sets held as 256-bit masks,
 * case-insensitive lookup of a text's index in a code table and back, filtering of spaces, accents
 * and chosen characters, lenient conversion of variants to doubles, and lookup of top-level
 * dialogs by object name. TraduzirTexto chains the two table lookups, and ChaveBusca chains accent
 * removal, upper-casing and the letter-and-digit filter. The only state is the function-local
 * static accent tables.
 */
#include "framework/Misc.h"

#include "data/CodeTables.h"

#include <QImageReader>
#include <QLocale>
#include <cmath>

namespace qv {

// Characters above code 255 are dropped because the bitset has only 256 positions, so "a€" gives a
// set holding only 'a'.
TCharSet CharSet(const QString& chars) {
  TCharSet s;
  for (const QChar c : chars)
    if (c.unicode() < 256)
      s.set(c.unicode());
  return s;
}

QString JuntarInteiros(const TArrayInteger& values, const QString& sep) {
  QStringList parts;
  parts.reserve(values.size());
  for (const qint32 v : values)
    parts << QString::number(v);
  return parts.join(sep);
}

// Both sides are upper-cased with the default locale, so "sim" matches "SIM", and the first of
// duplicate entries wins. A miss gives a null variant that still carries the qint16 type rather
// than an untyped invalid one.
QVariant IndiceTexto(const QStringList& table, const QString& text) {
  const QLocale loc;
  const QString wanted = loc.toUpper(text);
  for (qsizetype i = 0; i < table.size(); ++i)
    if (loc.toUpper(table.at(i)) == wanted)
      return QVariant::fromValue<qint16>(static_cast<qint16>(i));
  return QVariant(QMetaType::fromType<qint16>());
}

QString TextoIndice(const QVariant& value, const QStringList& table) {
  return codeToText(table, value);
}

// A text in table1 becomes the entry at the same index in table2: "b" in {"A","B"} with table2
// {"x","y"} gives "y". A text absent from table1 passes a null index on.
QString TraduzirTexto(const QString& text, const QStringList& table1, const QStringList& table2) {
  return TextoIndice(IndiceTexto(table1, text), table2);
}

void PreencherLista(QStringList& list, const QStringList& table) {
  list = table;
}

// table.value gives an empty string for an index out of range, so each requested index adds
// exactly one entry.
void PreencherListaIndices(QStringList& list, const QStringList& table, const QList<int>& indexes) {
  list.clear();
  for (const int i : indexes)
    list << table.value(i);
}

QString RemoverEspacos(const QString& text) {
  QString r;
  r.reserve(text.size());
  for (const QChar c : text)
    if (c.unicode() > 32)
      r += c;
  return r;
}

// Only the first inicio counts, fim is searched after it, and both markers stay: "a[b]c" with "X",
// "[" and "]" gives start 2, b 3, result "a[X]c".
QString SubstituirEntre(const QString& text, const QString& novo, const QString& inicio, const QString& fim) {
  const qsizetype a = text.indexOf(inicio);
  if (a < 0)
    return text;
  const qsizetype start = a + inicio.size();
  const qsizetype b = text.indexOf(fim, start);
  if (b < 0)
    return text;
  return text.left(start) + novo + text.mid(b);
}

// The variant's own conversion is tried first. Only when it fails is the trimmed text parsed under
// the default locale, so "1,5" can still be read under a comma-decimal locale.
double VarParaReal(const QVariant& value, double def) {
  if (value.isNull() || !value.isValid())
    return def;
  bool ok = false;
  const double d = value.toDouble(&ok);
  if (ok)
    return d;
  const double l = QLocale().toDouble(value.toString().trimmed(), &ok);
  return ok ? l : def;
}

double VarParaRealZero(const QVariant& value) {
  return VarParaReal(value, 0);
}

// NaN, infinities and magnitudes from 1e32 up give 0 instead of an error.
double RealParaBCDSeguro(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e32)
    return 0;
  return value;
}

QVariant NuloPara(const QVariant& value, const QVariant& def) {
  return (value.isNull() || !value.isValid()) ? def : value;
}

QString RemoverAcentos(const QString& text) {
  // The two strings are paired by position, each letter mapping to the one at the same index, so
  // they must keep equal length and matching order.
  static const QString from = QStringLiteral("ÁÉÍÓÚÀÈÌÒÙÄËÏÖÜÂÊÎÔÛÃÕÇáéíóúàèìòùäëïöüâêîôûãõç");
  static const QString to = QStringLiteral("AEIOUAEIOUAEIOUAEIOUAOCaeiouaeiouaeiouaeiouaoc");
  QString r = text;
  for (QChar& c : r) {
    const qsizetype i = from.indexOf(c);
    if (i >= 0)
      c = to.at(i);
  }
  return r;
}

// A TCharSet cannot hold codes of 256 and up, so ManterCaracteres always drops such characters and
// RemoverCaracteres always keeps them.
QString ManterCaracteres(const QString& text, const TCharSet& set) {
  QString r;
  for (const QChar c : text)
    if (c.unicode() < 256 && set.test(c.unicode()))
      r += c;
  return r;
}

QString RemoverCaracteres(const QString& text, const TCharSet& set) {
  QString r;
  for (const QChar c : text)
    if (c.unicode() >= 256 || !set.test(c.unicode()))
      r += c;
  return r;
}

// Working on UCS-4 code points lets a letter outside the basic plane, stored as a surrogate pair,
// be tested and kept whole.
QString SomenteLetrasNumeros(const QString& text) {
  QString r;
  for (const char32_t cp : text.toUcs4())
    if (QChar::isLetterOrNumber(cp))
      r += QString::fromUcs4(&cp, 1);
  return r;
}

QString ChaveBusca(const QString& text) {
  return SomenteLetrasNumeros(RemoverAcentos(text).toUpper());
}

// A missing resource and undecodable data both give a null image and false, leaving picture
// untouched.
bool CarregarGIF(const QString& resName, QPixmap& picture) {
  QImageReader reader(QStringLiteral(":/") + resName, "GIF");
  const QImage img = reader.read();
  if (img.isNull())
    return false;
  picture = QPixmap::fromImage(img);
  return true;
}

// Only top-level widgets that are dialogs are checked, and the first with the name wins.
QDialog* FormAplicacao(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == name)
      return d;
  return nullptr;
}

} // namespace qv
