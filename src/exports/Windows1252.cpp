#include "exports/Windows1252.h"

#include "data/EUserException.h"

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace qv {

namespace {

struct FecharIconv {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

} // namespace

std::optional<QByteArray> Windows1252::converter(const QString& texto) {
  const iconv_t aberto = iconv_open("WINDOWS-1252", "UTF-8");
  if (aberto == reinterpret_cast<iconv_t>(-1))
    throw EUserException(QStringLiteral("A conversão para Windows-1252 não está disponível neste sistema."));
  const std::unique_ptr<void, FecharIconv> cd(aberto);
  QByteArray entrada = texto.toUtf8();
  // Every character of Windows-1252 is one byte, never more than its UTF-8 form.
  QByteArray saida(entrada.size(), '\0');
  char* in = entrada.data();
  size_t inLeft = static_cast<size_t>(entrada.size());
  char* out = saida.data();
  size_t outLeft = static_cast<size_t>(saida.size());
  if (iconv(static_cast<iconv_t>(cd.get()), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1))
    return std::nullopt;
  saida.truncate(saida.size() - static_cast<qsizetype>(outLeft));
  return saida;
}

QString Windows1252::semEquivalente(const QString& texto) {
  QString faltam;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    // A character outside the Basic Plane is a pair of UTF-16 units: test it whole.
    const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
    const QString c = texto.mid(i, n);
    if (!converter(c) && !faltam.contains(c))
      faltam += c;
    i += n - 1;
  }
  return faltam;
}

} // namespace qv
