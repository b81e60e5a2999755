/*
 * Builds a row comparator: integer columns compared in the given order, then the name column.
 * Field indexes are resolved once and captured by value in the returned lambda.
 */
#include "solutions/OrdemLinhas.h"

#include "framework/OrdemNomes.h"

namespace qv {

std::function<bool(const TNRecord&, const TNRecord&)>
OrdemNumerosNome(const TNDataSet& ds, const std::vector<const char*>& numeros, const char* nome) {
  std::vector<int> cols;
  for (const char* n : numeros)
    cols.push_back(ds.fieldIndex(QLatin1String(n)));
  const int colNome = ds.fieldIndex(QLatin1String(nome));
  return [cols, colNome](const TNRecord& a, const TNRecord& b) {
    for (const int c : cols) {
      const QVariant va = a.value(c), vb = b.value(c);
      if (va.isNull() != vb.isNull())
        return va.isNull();
      if (!va.isNull() && va.toLongLong() != vb.toLongLong())
        return va.toLongLong() < vb.toLongLong();
    }
    // Only when every number ties does CompararNomes decide.
    return CompararNomes(a.value(colNome).toString(), b.value(colNome).toString()) < 0;
  };
}

} // namespace qv
