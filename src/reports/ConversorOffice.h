#pragma once

#include <QString>

namespace qv {

// Converts an office document with LibreOffice without a window, into a folder.
class ConversorOffice {
public:
  // programa: the LibreOffice program; empty for "soffice" (or "libreoffice") on the PATH.
  explicit ConversorOffice(QString programa = {});

  // filtro: the target as LibreOffice names it, e.g. "doc:MS Word 97". Returns the
  // converted file's path, or an empty text when the conversion failed (erro says why).
  QString converter(const QString& entrada, const QString& filtro, const QString& pastaSaida,
                    QString& erro) const;

private:
  QString m_programa;
};

} // namespace qv
