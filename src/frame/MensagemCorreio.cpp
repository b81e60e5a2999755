/*
 * Splits typed address text into entries and checks every entry against one simple mailbox
 * pattern. The check reports only the first problem, as a sentence for the user.
 */
#include "frame/MensagemCorreio.h"

#include <QRegularExpression>

namespace qv {

QStringList MensagemCorreio::separarEnderecos(const QString& texto) {
  static const QRegularExpression separadores(QStringLiteral("[;,\\r\\n]"));
  QStringList enderecos;
  // For example "a@b; c@d,\n e@f" gives "a@b", "c@d" and "e@f". A part made only of blanks is
  // dropped after trimming.
  for (const QString& parte : texto.split(separadores, Qt::SkipEmptyParts)) {
    const QString e = parte.trimmed();
    if (!e.isEmpty())
      enderecos << e;
  }
  return enderecos;
}

QString MensagemCorreio::problemaEnderecos() const {
  if (para.isEmpty() && copia.isEmpty() && copiaOculta.isEmpty())
    return QStringLiteral("Informe ao menos um destinatário em \"Enviar para:\".");
  // One mailbox: no blanks, brackets or separators, something on each side of one "@".
  static const QRegularExpression valido(
      QStringLiteral("^[^\\s<>()\\[\\]\\\\,;:\"@]+@[^\\s<>()\\[\\]\\\\,;:\"@]+$"));
  // Checked in order To, Cc, Bcc. "ana@x" passes, while "ana@x@y", "<ana@x>" and "ana@" fail.
  for (const QStringList* lista : {&para, &copia, &copiaOculta})
    for (const QString& e : *lista)
      if (!valido.match(e).hasMatch())
        return QStringLiteral("O endereço de e-mail \"%1\" não é válido.").arg(e);
  return {};
}

} // namespace qv
