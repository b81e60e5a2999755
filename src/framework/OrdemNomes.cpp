/*
 * Compares the accent-stripped texts case-insensitively, and only when those match does a plain,
 * case-sensitive comparison decide.
 */
#include "framework/OrdemNomes.h"

#include "framework/Misc.h"

namespace qv {

int CompararNomes(const QString& a, const QString& b) {
  const int c = RemoverAcentos(a).compare(RemoverAcentos(b), Qt::CaseInsensitive);
  return c != 0 ? c : a.compare(b);
}

} // namespace qv
