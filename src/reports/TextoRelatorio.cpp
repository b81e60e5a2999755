#include "reports/TextoRelatorio.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr double kMmPorCaractere = 2.54;

} // namespace

std::vector<LinhaVisual> linhasVisuais(const Pagina& pagina) {
  std::vector<const ItemPagina*> textos;
  for (const ItemPagina& it : pagina.itens)
    if (it.tipo == ItemPagina::Tipo::Texto && !it.texto.trimmed().isEmpty())
      textos.push_back(&it);
  std::stable_sort(textos.begin(), textos.end(),
                   [](const ItemPagina* a, const ItemPagina* b) { return a->ret.top() < b->ret.top(); });
  std::vector<LinhaVisual> linhas;
  for (const ItemPagina* it : textos) {
    if (linhas.empty() || it->ret.top() - linhas.back().front()->ret.top() > 0.5)
      linhas.emplace_back();
    linhas.back().push_back(it);
  }
  for (LinhaVisual& l : linhas)
    std::stable_sort(l.begin(), l.end(),
                     [](const ItemPagina* a, const ItemPagina* b) { return a->ret.left() < b->ret.left(); });
  return linhas;
}

QString textoSimples(const RelatorioPaginado& rel) {
  QStringList saida;
  for (const Pagina& p : rel.paginas) {
    for (const LinhaVisual& l : linhasVisuais(p)) {
      QStringList partes;
      for (const ItemPagina* it : l)
        partes << it->texto.simplified();
      saida << partes.join(u'\t');
    }
    saida << QString();
  }
  return saida.join(u'\n');
}

QString textoColunado(const RelatorioPaginado& rel) {
  const double esquerda = rel.pagina.margins(QPageLayout::Millimeter).left();
  QStringList paginas;
  for (const Pagina& p : rel.paginas) {
    QStringList linhas;
    for (const LinhaVisual& l : linhasVisuais(p)) {
      QString linha;
      for (const ItemPagina* it : l) {
        const QString t = it->texto.simplified();
        const int largura = std::max(1, static_cast<int>(std::floor(it->ret.width() / kMmPorCaractere)));
        const QString cabe = t.left(largura);
        int col = static_cast<int>(std::lround((it->ret.left() - esquerda) / kMmPorCaractere));
        if (it->alinhamento & Qt::AlignRight)
          col += largura - static_cast<int>(cabe.size());
        else if (it->alinhamento & Qt::AlignHCenter)
          col += (largura - static_cast<int>(cabe.size())) / 2;
        // A text never overwrites the one before it on the line.
        col = std::max({col, 0, linha.isEmpty() ? 0 : static_cast<int>(linha.size()) + 1});
        linha = linha.leftJustified(col, u' ') + cabe;
      }
      linhas << linha;
    }
    paginas << linhas.join(u'\n');
  }
  return paginas.join(QStringLiteral("\n\f")) + u'\n';
}

} // namespace qv
