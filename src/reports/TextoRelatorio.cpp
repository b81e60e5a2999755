#include "reports/TextoRelatorio.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Ten characters per inch, as a printer's text; finer when a text needs it to fit.
constexpr double kMmPorCaractere = 2.54;
constexpr double kMinimoMmPorCaractere = 1.0;

// The step of the grid: the widest that still holds every text in its width, so numbers,
// dates and captions stay whole and the columns keep their places.
double passoDaGrade(const RelatorioPaginado& rel) {
  double passo = kMmPorCaractere;
  for (const Pagina& p : rel.paginas)
    for (const ItemPagina& it : p.itens)
      if (it.tipo == ItemPagina::Tipo::Texto && !it.quebra)
        if (const qsizetype n = it.texto.simplified().size(); n > 0)
          passo = std::min(passo, it.ret.width() / static_cast<double>(n));
  return std::max(passo, kMinimoMmPorCaractere);
}

// A wrapping text in lines of at most that many characters, broken between words; a
// word longer than a line stands whole on its own.
QStringList quebrar(const QString& texto, int largura) {
  QStringList linhas;
  QString atual;
  for (const QString& palavra : texto.split(u' ', Qt::SkipEmptyParts)) {
    if (!atual.isEmpty() && atual.size() + 1 + palavra.size() > largura) {
      linhas << atual;
      atual.clear();
    }
    atual += (atual.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
  }
  if (!atual.isEmpty() || linhas.isEmpty())
    linhas << atual;
  return linhas;
}

// Places a text on a line at a column, never over the text before it.
void colocarNaLinha(QString& linha, int col, const QString& texto) {
  col = std::max({col, 0, linha.isEmpty() ? 0 : static_cast<int>(linha.size()) + 1});
  linha = linha.leftJustified(col, u' ') + texto;
}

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
  const double passo = passoDaGrade(rel);
  QStringList paginas;
  for (const Pagina& p : rel.paginas) {
    QStringList linhas;
    for (const LinhaVisual& l : linhasVisuais(p)) {
      QString linha;
      // The further lines of wrapping texts, each at its text's column.
      std::vector<std::pair<int, QStringList>> seguintes;
      for (const ItemPagina* it : l) {
        const QString t = it->texto.simplified();
        const int largura = std::max(1, static_cast<int>(std::floor(it->ret.width() / passo + 1e-6)));
        const QStringList partes = it->quebra ? quebrar(t, largura) : QStringList{t};
        const QString& primeira = partes.front();
        int col = static_cast<int>(std::lround((it->ret.left() - esquerda) / passo));
        if (it->alinhamento & Qt::AlignRight)
          col += largura - static_cast<int>(primeira.size());
        else if (it->alinhamento & Qt::AlignHCenter)
          col += (largura - static_cast<int>(primeira.size())) / 2;
        colocarNaLinha(linha, col, primeira);
        if (partes.size() > 1)
          seguintes.emplace_back(static_cast<int>(linha.size() - primeira.size()), partes.mid(1));
      }
      linhas << linha;
      for (qsizetype k = 0;; ++k) {
        QString seguinte;
        for (const auto& [col, resto] : seguintes)
          if (k < resto.size())
            colocarNaLinha(seguinte, col, resto.at(k));
        if (seguinte.isEmpty())
          break;
        linhas << seguinte;
      }
    }
    paginas << linhas.join(u'\n');
  }
  return paginas.join(QStringLiteral("\n\f")) + u'\n';
}

} // namespace qv
