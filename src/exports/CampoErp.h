#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace qv {

// The fixed-width fields of the ERP technical list.
class CampoErp {
public:
  static constexpr int kLarguraNumero = 10;

  // Left-aligned, blank-padded and cut to `largura` bytes of Windows-1252, so the width
  // counts the characters written; Null gives blanks. Throws EUserException for a text
  // Windows-1252 cannot write or one with a control character (the data checks find those
  // first).
  static QByteArray texto(const QVariant& valor, int largura);
  // The control characters of a text (line breaks, tabs...), each named once, joined by
  // ", "; empty when there is none. A fixed-width line cannot hold them: a line break
  // would start a line of its own.
  static QString controles(const QString& texto);
  // The text with each control character shown as its short name in brackets ("A[LF]B"),
  // so that a message naming the record stays on one line.
  static QString visivel(const QString& texto);
  // Hundredths, rounded half up, as ten digits without separator (1234.5 -> 0000123450);
  // Null counts as 0. Throws EUserException for a value that does not fit.
  static QByteArray numero(const QVariant& valor);
  // A number fits when, rounded to hundredths, it is neither negative nor 100 000 000 or more.
  static bool cabe(const QVariant& valor);
  // The rounded hundredths of a value (Null is 0).
  static qint64 centesimos(const QVariant& valor);
};

} // namespace qv
