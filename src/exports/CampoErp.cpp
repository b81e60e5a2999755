/*
 * Turns values into the fixed-width byte fields of the ERP file. texto pads or cuts Windows-1252
 * text and refuses control characters, which controles and visivel name in the message. numero
 * writes amounts as ten digits of hundredths once cabe has accepted them, and centesimos does the
 * rounding both of them share.
 */
#include "exports/CampoErp.h"

#include "data/EUserException.h"
#include "exports/Windows1252.h"

#include <QStringList>
#include <cmath>

namespace qv {

namespace {

// The largest value ten digits can hold, in hundredths: 99 999 999.99.
constexpr qint64 kMaiorCentesimos = 9'999'999'999;

bool controle(QChar c) {
  return c.category() == QChar::Other_Control;
}

// The control characters people meet in texts, by name; any other one goes by its code.
struct ControleConhecido {
  char16_t caractere;
  const char* sigla;
  const char* nome;
};
const ControleConhecido kControles[] = {{u'\t', "TAB", "tabulação (TAB)"},
                                        {u'\n', "LF", "quebra de linha (LF)"},
                                        {u'\r', "CR", "retorno de carro (CR)"}};

QString sigla(QChar c) {
  for (const ControleConhecido& k : kControles)
    if (c == k.caractere)
      return QLatin1String(k.sigla);
  // Any other control character goes by its code as four upper-case hex digits, so character 0x1B
  // gives U+001B.
  return QStringLiteral("U+%1").arg(static_cast<int>(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
}

QString nomeControle(QChar c) {
  for (const ControleConhecido& k : kControles)
    if (c == k.caractere)
      return QString::fromUtf8(k.nome);
  return QStringLiteral("controle ") + sigla(c);
}

} // namespace

QByteArray CampoErp::texto(const QVariant& valor, int largura) {
  const QString t = valor.isNull() ? QString() : valor.toString();
  if (const QString c = controles(t); !c.isEmpty())
    throw EUserException(
        QStringLiteral("O texto \"%1\" tem caracteres de controle que o arquivo não comporta (%2).")
            .arg(visivel(t), c));
  const auto bytes = Windows1252::converter(t);
  if (!bytes)
    throw EUserException(QStringLiteral("O texto \"%1\" tem caracteres que o arquivo não comporta (%2).")
                             .arg(t, Windows1252::semEquivalente(t)));
  // Padding before cutting gives exactly largura bytes either way: "AB" at width 4 becomes "AB  "
  // and "ABCDEF" becomes "ABCD".
  return (*bytes + QByteArray(largura, ' ')).left(largura);
}

QString CampoErp::controles(const QString& texto) {
  QStringList nomes;
  // Names are kept in order of first appearance, each only once: "a\tb\tc\n" gives "tabulação
  // (TAB), quebra de linha (LF)".
  for (const QChar c : texto)
    if (controle(c) && !nomes.contains(nomeControle(c)))
      nomes << nomeControle(c);
  return nomes.join(QStringLiteral(", "));
}

QString CampoErp::visivel(const QString& texto) {
  QString r;
  for (const QChar c : texto) {
    if (controle(c))
      r += QLatin1Char('[') + sigla(c) + QLatin1Char(']');
    else
      r += c;
  }
  return r;
}

qint64 CampoErp::centesimos(const QVariant& valor) {
  if (valor.isNull())
    return 0;
  // Through millionths first, so that a stored 1.005 (1.00499... in binary) still rounds up.
  const qint64 milionesimos = std::llround(valor.toDouble() * 1e6);
  const qint64 resto = milionesimos >= 0 ? 5000 : -5000;
  // Adds half a hundredth away from zero and lets integer division truncate. Example: 1.005 gives
  // 1005000 millionths, plus 5000 is 1010000, and divided by 10000 that is 101; -1.005 gives -101.
  return (milionesimos + resto) / 10000;
}

bool CampoErp::cabe(const QVariant& valor) {
  if (!valor.isNull() && !std::isfinite(valor.toDouble()))
    return false;
  // This is checked before centesimos so that the value times 1e6 stays well inside the qint64
  // range of llround. Infinities and NaN were refused above.
  if (!valor.isNull() && std::fabs(valor.toDouble()) >= 1e12)
    return false;
  const qint64 c = centesimos(valor);
  return c >= 0 && c <= kMaiorCentesimos;
}

QByteArray CampoErp::numero(const QVariant& valor) {
  if (!cabe(valor))
    throw EUserException(
        QStringLiteral("O valor %1 não cabe nos 10 dígitos do arquivo.").arg(valor.toDouble(), 0, 'f', 2));
  return QByteArray::number(centesimos(valor)).rightJustified(kLarguraNumero, '0');
}

} // namespace qv
