#include "frame/MensagemCorreio.h"

#include <QRegularExpression>

namespace qv {

QStringList MensagemCorreio::separarEnderecos(const QString& texto) {
  static const QRegularExpression separadores(QStringLiteral("[;,\\r\\n]"));
  QStringList enderecos;
  for (const QString& parte : texto.split(separadores, Qt::SkipEmptyParts)) {
    const QString e = parte.trimmed();
    if (!e.isEmpty())
      enderecos << e;
  }
  return enderecos;
}

} // namespace qv
