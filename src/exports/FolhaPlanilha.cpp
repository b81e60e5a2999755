/*
 * Builds cells of each kind and finds cells by column within a row. The factories set only the
 * kind, value and decimals, leaving every look field at its default for the chained setters. A
 * row's columns come from adding up the spans of the cells before, each span counted as at least
 * 1.
 */
#include "exports/FolhaPlanilha.h"

#include <algorithm>

namespace qv {

namespace {

CelulaPlanilha de(CelulaPlanilha::Tipo tipo, QVariant valor, int decimais = CelulaPlanilha::kGeral) {
  CelulaPlanilha c;
  c.tipo = tipo;
  c.valor = std::move(valor);
  c.decimais = decimais;
  return c;
}

} // namespace

CelulaPlanilha CelulaPlanilha::texto(const QString& t) {
  return de(Tipo::Texto, t);
}

CelulaPlanilha CelulaPlanilha::numero(double v, int decimais) {
  return de(Tipo::Numero, v, decimais);
}

CelulaPlanilha CelulaPlanilha::moeda(double v, const QString& simbolo, int decimais, bool milhar) {
  CelulaPlanilha c = de(Tipo::Moeda, v, decimais);
  c.simbolo = simbolo;
  c.milhar = milhar;
  return c;
}

CelulaPlanilha CelulaPlanilha::percentual(double v, int decimais) {
  return de(Tipo::Percentual, v, decimais);
}

CelulaPlanilha CelulaPlanilha::data(const QDate& d) {
  return de(Tipo::Data, d);
}

CelulaPlanilha CelulaPlanilha::hora(const QTime& t) {
  return de(Tipo::Hora, t);
}

// Only kind, value and decimals change, so borders and background set on a blank placeholder stay.
void CelulaPlanilha::tornarNumero(double v, int decimaisNumero) {
  tipo = Tipo::Numero;
  valor = v;
  decimais = decimaisNumero;
}

// With spans 3, 1, 1, coluna(2) is 3 + 1 = 4; an i past the end stops at the last cell, so
// coluna(size) is the column after it.
int LinhaPlanilha::coluna(size_t i) const {
  int c = 0;
  for (size_t k = 0; k < i && k < celulas.size(); ++k)
    c += std::max(1, celulas[k].colSpan);
  return c;
}

// Null when the column falls inside a span or past the end: with spans 3, 1, column 1 gives null
// and column 3 the second cell.
CelulaPlanilha* LinhaPlanilha::celulaNaColuna(int coluna) {
  int c = 0;
  for (CelulaPlanilha& cel : celulas) {
    if (c == coluna)
      return &cel;
    c += std::max(1, cel.colSpan);
  }
  return nullptr;
}

} // namespace qv
