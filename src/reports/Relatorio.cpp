/*
 * Factory helpers for report elements: each sets the kind and the fields that kind uses, and the
 * rest keep their defaults.
 */
#include "reports/Relatorio.h"

namespace qv {

Elemento Elemento::rotulo(QRectF r, QString t, QFont f, Qt::Alignment a) {
  Elemento e;
  e.tipo = Tipo::Texto;
  e.ret = r;
  e.texto = std::move(t);
  e.fonte = f;
  e.alinhamento = a;
  return e;
}

Elemento Elemento::campo(QRectF r, QString coluna, QString mascaraNum, Qt::Alignment a) {
  Elemento e;
  e.tipo = Tipo::Campo;
  e.ret = r;
  e.coluna = std::move(coluna);
  // An empty mask leaves formato at its default.
  if (!mascaraNum.isEmpty())
    e.formato = mascara(mascaraNum);
  e.alinhamento = a;
  return e;
}

Elemento Elemento::soma(QRectF r, QString coluna, QString mascaraNum, Qt::Alignment a) {
  Elemento e = campo(r, std::move(coluna), std::move(mascaraNum), a);
  e.tipo = Tipo::Soma;
  return e;
}

Elemento Elemento::linha(QRectF r) {
  Elemento e;
  e.tipo = Tipo::Linha;
  e.ret = r;
  return e;
}

Elemento Elemento::subRelatorio(FabricaSubRelatorio f, bool juntos, double espaco) {
  Elemento e;
  e.tipo = Tipo::SubRelatorio;
  // A sub-report has no rectangle of its own; the top holds the spacing above it.
  e.ret = QRectF(0, espaco, 0, 0);
  e.sub = std::move(f);
  e.juntos = juntos;
  return e;
}

} // namespace qv
