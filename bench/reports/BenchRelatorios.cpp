// bench_relatorios [N] [FILE.pdf]: lays out a report of N solutions, one page each
// (header block, nutrient and raw-material lines, two pie charts), writes it to PDF and
// prints pages per second with the time of the layout and of the painting.
#include "BenchClock.h"
#include "reports/ExportadorRelatorio.h"
#include "reports/Paginador.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <cstdio>

using namespace qv;

namespace {

void pizza(QPainter& p, const QRectF& r, const Linhas& dados) {
  double total = 0;
  for (int i = 0; i < dados.quantidade(); ++i)
    total += dados.valor(i, QStringLiteral("PROP")).toDouble();
  const QRectF c(r.left(), r.top(), std::min(r.width(), r.height()), std::min(r.width(), r.height()));
  int inicio = 0;
  for (int i = 0; i < dados.quantidade() && total > 0; ++i) {
    const int arco = qRound(dados.valor(i, QStringLiteral("PROP")).toDouble() / total * 5760);
    p.setBrush(QColor::fromHsv((i * 37) % 360, 160, 220));
    p.drawPie(c, inicio, arco);
    inicio += arco;
  }
}

Relatorio relatorio(int solucoes) {
  Relatorio r;
  r.nome = QStringLiteral("Relatório de Soluções Analítico");
  Linhas l(QStringList{"FORM_ID", "FORM_NOME", "PROD_NOME", "QT", "PROP"});
  for (int s = 0; s < solucoes; ++s)
    for (int i = 0; i < 30; ++i)
      l.adicionar({s, QStringLiteral("Solução %1").arg(s + 1), QStringLiteral("Matéria-prima %1").arg(i + 1),
                   1000.0 / (i + 1), 100.0 / (i + 1)});
  r.linhas = l;
  r.cabecalhoPagina.altura = 8;
  r.cabecalhoPagina.elementos = {Elemento::rotulo({0, 0, 150, 7}, r.nome, QFont("Arial", 14, QFont::Bold)),
                                 Elemento::rotulo({150, 0, 40, 7}, QStringLiteral("{datahora}"), QFont("Arial", 8))};
  r.rodapePagina.altura = 6;
  r.rodapePagina.elementos = {Elemento::rotulo({0, 0, 190, 5}, QStringLiteral("Página {pagina} de {paginas}"),
                                               QFont("Arial", 8), Qt::AlignRight | Qt::AlignVCenter)};
  Grupo g;
  g.coluna = QStringLiteral("FORM_ID");
  g.novaPagina = true;
  g.cabecalho.altura = 10;
  g.cabecalho.elementos = {Elemento::rotulo({0, 2, 25, 6}, QStringLiteral("Solução:")),
                           Elemento::campo({25, 2, 100, 6}, QStringLiteral("FORM_NOME"))};
  Elemento graf;
  graf.tipo = Elemento::Tipo::Desenho;
  graf.ret = QRectF(0, 2, 90, 60);
  graf.desenho = pizza;
  Elemento graf2 = graf;
  graf2.ret = QRectF(100, 2, 90, 60);
  g.rodape.altura = 64;
  g.rodape.elementos = {graf, graf2};
  r.grupos = {g};
  r.detalhe.altura = 5;
  r.detalhe.elementos = {Elemento::campo({0, 0, 100, 5}, QStringLiteral("PROD_NOME")),
                         Elemento::campo({100, 0, 40, 5}, QStringLiteral("QT"), QStringLiteral("0.00 Kg"),
                                         Qt::AlignRight | Qt::AlignVCenter),
                         Elemento::campo({150, 0, 40, 5}, QStringLiteral("PROP"), QStringLiteral("0.0%"),
                                         Qt::AlignRight | Qt::AlignVCenter)};
  return r;
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  const QString saida = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::temp().filePath("bench_relatorios.pdf");
  const Relatorio rel = relatorio(n);
  const double t0 = bench::NowMs(false);
  const RelatorioPaginado pags = Paginador().paginar(rel);
  const double t1 = bench::NowMs(false);
  ExportadorRelatorio().gravar(pags, TRecTipoArq::formatos().front(), saida);
  const double t2 = bench::NowMs(false);
  std::printf("%d soluções, %d páginas, %s (%lld bytes)\n", n, pags.quantidade(), qPrintable(saida),
              static_cast<long long>(QFileInfo(saida).size()));
  std::printf("layout %.0f ms, pintura em PDF %.0f ms, total %.0f ms: %.1f páginas/s\n", t1 - t0, t2 - t1, t2 - t0,
              pags.quantidade() / ((t2 - t0) / 1000.0));
  return 0;
}
