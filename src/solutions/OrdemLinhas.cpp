#include "solutions/OrdemLinhas.h"

#include "framework/Misc.h"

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
    const QString na = a.value(colNome).toString(), nb = b.value(colNome).toString();
    const int c = RemoverAcentos(na).compare(RemoverAcentos(nb), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : na < nb;
  };
}

} // namespace qv
