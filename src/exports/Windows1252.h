#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qv {

// Text in the single-byte code page the ERP reads (Windows-1252), converted by iconv.
class Windows1252 {
public:
  // The bytes of the text, one per character; empty when some character has no byte there.
  static std::optional<QByteArray> converter(const QString& texto);
  // The characters of the text that Windows-1252 cannot write, each once, in order.
  static QString semEquivalente(const QString& texto);
};

} // namespace qv
