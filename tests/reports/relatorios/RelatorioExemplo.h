/*
 * Builds an in-memory sales report that needs no database, used by the paginator and preview
 * tests. Its rows cover two regions, each with two cities and itensPorCidade items. The report has
 * title, page header and page footer bands, two nested groups with sums, a drawing per city, and a
 * summary with a grand total and a cross table. The tests depend on its exact numbers. With the
 * default 25 items, each Nordeste city sums 3,250, the Sul region 6,550 and all rows 13,050.
 */
#pragma once

#include "reports/Relatorio.h"
#include "reports/TabelaCruzada.h"

#include <QPainter>

namespace qv::teste {

// A two-group report of sales by region and city, long enough for several pages, with
// totals per group and overall, a drawing per city and a cross table at the end.
inline Relatorio relatorioExemplo(int itensPorCidade = 25) {
  Relatorio r;
  r.nome = QStringLiteral("Vendas por Região");
  Linhas l(QStringList{"REGIAO", "CIDADE", "ITEM", "VALOR"});
  const QStringList regioes{"Nordeste", "Sul"};
  const QStringList cidades{"Maceió", "Recife", "Curitiba", "Pelotas"};
  // Rows are added in region, city, item order, so each group's rows are contiguous. Each value is
  // 10 × item number plus the region index. Sul values are therefore 1 higher than Nordeste's:
  // item 25 in Sul is 10 × 25 + 1 = 251.
  for (int g = 0; g < 2; ++g)
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < itensPorCidade; ++i)
        l.adicionar({regioes[g], cidades[g * 2 + c], QStringLiteral("Adubação %1").arg(i + 1), 10.0 * (i + 1) + g});
  r.linhas = l;
  const QFont titulo(QStringLiteral("Arial"), 16, QFont::Bold);
  r.titulo.altura = 12;
  r.titulo.elementos = {Elemento::rotulo({0, 0, 190, 10}, QStringLiteral("Relatório de Vendas"), titulo)};
  r.cabecalhoPagina.altura = 6;
  r.cabecalhoPagina.elementos = {Elemento::rotulo({0, 0, 100, 5}, QStringLiteral("Quorvane")),
                                 Elemento::rotulo({100, 0, 90, 5}, QStringLiteral("{datahora}"), QFont("Arial", 8),
                                                  Qt::AlignRight | Qt::AlignVCenter)};
  r.rodapePagina.altura = 6;
  // {pagina} and {paginas} are replaced per page. The paginator test expects "Página p de n" on
  // every page.
  r.rodapePagina.elementos = {Elemento::linha({0, 0, 190, 0}),
                              Elemento::rotulo({0, 1, 190, 5}, QStringLiteral("Página {pagina} de {paginas}"),
                                               QFont("Arial", 8), Qt::AlignRight | Qt::AlignVCenter)};
  Grupo regiao;
  regiao.coluna = QStringLiteral("REGIAO");
  // Each region after the first starts on a fresh page. The paginator test checks that the Sul
  // page shows no Nordeste.
  regiao.novaPagina = true;
  regiao.cabecalho.altura = 8;
  regiao.cabecalho.elementos = {Elemento::rotulo({0, 1, 25, 6}, QStringLiteral("Região:"), QFont("Arial", 11, QFont::Bold)),
                                Elemento::campo({25, 1, 80, 6}, QStringLiteral("REGIAO"))};
  regiao.rodape.altura = 7;
  regiao.rodape.elementos = {Elemento::rotulo({0, 1, 60, 5}, QStringLiteral("Total da região")),
                             Elemento::soma({140, 1, 50, 5}, QStringLiteral("VALOR"), QStringLiteral("#,0.00"))};
  Grupo cidade;
  cidade.coluna = QStringLiteral("CIDADE");
  cidade.cabecalho.altura = 7;
  cidade.cabecalho.elementos = {Elemento::rotulo({5, 1, 20, 5}, QStringLiteral("Cidade:")),
                                Elemento::campo({25, 1, 80, 5}, QStringLiteral("CIDADE"))};
  // The 30 mm footer fits the label at y 1 and the drawing from y 7 to 29 (7 + 22).
  cidade.rodape.altura = 30;
  Elemento desenho;
  desenho.tipo = Elemento::Tipo::Desenho;
  desenho.ret = QRectF(5, 7, 40, 22);
  desenho.desenho = [](QPainter& p, const QRectF& ret, const Linhas& dados) {
    // The drawing receives the city's rows: green when it has any, red when empty.
    p.setBrush(dados.quantidade() > 0 ? Qt::darkGreen : Qt::red);
    p.drawEllipse(ret);
  };
  cidade.rodape.elementos = {Elemento::rotulo({5, 1, 60, 5}, QStringLiteral("Total da cidade")),
                             Elemento::soma({140, 1, 50, 5}, QStringLiteral("VALOR"), QStringLiteral("#,0.00")),
                             desenho};
  r.grupos = {regiao, cidade};
  r.detalhe.altura = 5;
  r.detalhe.elementos = {Elemento::campo({10, 0, 100, 5}, QStringLiteral("ITEM")),
                         Elemento::campo({140, 0, 50, 5}, QStringLiteral("VALOR"), QStringLiteral("#,0.00"),
                                         Qt::AlignRight | Qt::AlignVCenter)};
  // Only this field gets an explicit caption. The ITEM field falls back to its column name, giving
  // the captions {"ITEM", "Valor"} that the paginator test expects.
  r.detalhe.elementos[1].titulo = QStringLiteral("Valor");
  auto tabela = std::make_shared<TabelaCruzada>();
  tabela->linhas = l;
  // Region and city across give two heading rows; item down gives one row per item, 25 by default.
  tabela->dimColunas = {"REGIAO", "CIDADE"};
  tabela->dimLinhas = {"ITEM"};
  tabela->valor = QStringLiteral("VALOR");
  // "#,00" rounds to a whole number with at least two digits. For example, 12345.6 gives "12.346",
  // 45.6 gives "46" and 7 gives "07".
  tabela->formato = mascara(QStringLiteral("#,00"));
  tabela->nomeDimensao = [](const QString&) { return QStringLiteral("Produto"); };
  // Rows 0 and 1 are the two heading rows. From row 2 on, even rows are shaded light grey and odd
  // rows stay white.
  tabela->corCelula = [](int, int lin) { return lin >= 2 && lin % 2 == 0 ? QColor(242, 242, 242) : QColor(Qt::white); };
  Elemento cruzada;
  cruzada.tipo = Elemento::Tipo::Tabela;
  cruzada.ret = QRectF(0, 8, 190, 0);
  cruzada.tabela = tabela;
  r.resumo.altura = 8;
  r.resumo.elementos = {Elemento::rotulo({0, 1, 60, 5}, QStringLiteral("Total geral")),
                        Elemento::soma({140, 1, 50, 5}, QStringLiteral("VALOR"), QStringLiteral("#,0.00")), cruzada};
  return r;
}

} // namespace qv::teste
