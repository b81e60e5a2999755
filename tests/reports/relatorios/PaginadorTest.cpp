#include "Ferramentas.h"
#include "RelatorioExemplo.h"
#include "reports/Formato.h"
#include "reports/Paginador.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::teste;

namespace {

class PaginadorTest : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
};

TEST_F(PaginadorTest, GruposQuebramPaginasRepetemCabecalhosESomam) {
  const RelatorioPaginado r = Paginador().paginar(teste::relatorioExemplo());
  ASSERT_GE(r.quantidade(), 4);
  const int n = r.quantidade();
  // Every page has its header and its footer with the page count filled in.
  for (int p = 0; p < n; ++p) {
    const QStringList t = textosDaPagina(r, p);
    EXPECT_TRUE(t.contains(QStringLiteral("Quorvane"))) << p;
    EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(n))) << p;
  }
  // The second region starts a page of its own; the first continues over a page with
  // its header repeated.
  int paginaSul = -1;
  for (int p = 0; p < n && paginaSul < 0; ++p)
    if (textosDaPagina(r, p).contains(QStringLiteral("Sul")))
      paginaSul = p;
  ASSERT_GT(paginaSul, 0);
  EXPECT_FALSE(textosDaPagina(r, paginaSul).contains(QStringLiteral("Nordeste")));
  EXPECT_TRUE(textosDaPagina(r, 0).contains(QStringLiteral("Nordeste")));
  EXPECT_EQ(textosDaPagina(r, 1).count(QStringLiteral("Nordeste")), 1);
  EXPECT_EQ(textosDaPagina(r, paginaSul).count(QStringLiteral("Sul")), 1);
  EXPECT_TRUE(textosDaPagina(r, 0).contains(QStringLiteral("Relatório de Vendas")));
  EXPECT_FALSE(textosDaPagina(r, 1).contains(QStringLiteral("Relatório de Vendas")));
  QStringList todos;
  for (int p = 0; p < n; ++p)
    todos << textosDaPagina(r, p);
  EXPECT_EQ(todos.count(QStringLiteral("Total da cidade")), 4);
  EXPECT_TRUE(todos.contains(QStringLiteral("3.250,00")));  // Maceió
  EXPECT_TRUE(todos.contains(QStringLiteral("6.550,00")));  // Sul
  EXPECT_TRUE(todos.contains(QStringLiteral("13.050,00"))); // total
  // Every value shown, under its caption, in the order shown: the region, the city, its
  // items, the city's total... the overall total and the cross table last.
  using Titulos = std::vector<QStringList>;
  ASSERT_GE(r.dados.size(), 6u);
  EXPECT_EQ(r.dados[0].titulos, Titulos{{"Região"}});
  EXPECT_EQ(r.dados[0].linhas, Titulos{{"Nordeste"}});
  EXPECT_EQ(r.dados[1].titulos, Titulos{{"Cidade"}});
  EXPECT_EQ(r.dados[1].linhas, Titulos{{"Maceió"}});
  EXPECT_EQ(r.dados[2].titulos, (Titulos{{"ITEM", "Valor"}}));
  ASSERT_EQ(r.dados[2].linhas.size(), 25u);
  EXPECT_EQ(r.dados[2].linhas.front(), (QStringList{"Adubação 1", "10,00"}));
  EXPECT_EQ(r.dados[3].titulos, Titulos{{"Total da cidade"}});
  EXPECT_EQ(r.dados[3].linhas, Titulos{{"3.250,00"}});
  const BlocoDados& total = r.dados[r.dados.size() - 2];
  EXPECT_EQ(total.titulos, Titulos{{"Total geral"}});
  EXPECT_EQ(total.linhas, Titulos{{"13.050,00"}});
  const BlocoDados& tabela = r.dados.back();
  ASSERT_EQ(tabela.titulos.size(), 2u);
  EXPECT_EQ(tabela.titulos[1].mid(0, 3), (QStringList{"Produto", "Maceió", "Recife"}));
  EXPECT_EQ(tabela.linhas.size(), 25u);
  // The region's header drawn again on the next page adds nothing.
  int regioes = 0;
  for (const BlocoDados& b : r.dados)
    regioes += b.titulos == Titulos{{"Região"}} ? static_cast<int>(b.linhas.size()) : 0;
  EXPECT_EQ(regioes, 2);
}

TEST_F(PaginadorTest, NadaSaiDaAreaDaPagina) {
  const RelatorioPaginado r = Paginador().paginar(teste::relatorioExemplo());
  const QRectF folha(QPointF(0, 0), r.tamanhoMm());
  const QRectF area = r.pagina.paintRect(QPageLayout::Millimeter);
  for (const Pagina& p : r.paginas)
    for (const ItemPagina& it : p.itens) {
      EXPECT_TRUE(it.ret.left() >= 0 && it.ret.top() >= 0 && it.ret.right() <= folha.right() &&
                  it.ret.bottom() <= folha.bottom())
          << it.texto.toStdString();
      EXPECT_LE(it.ret.bottom(), area.bottom() + 0.01) << it.texto.toStdString();
    }
}

TEST_F(PaginadorTest, TabelaCruzadaComCabecalhosEmCadaPagina) {
  const RelatorioPaginado r = Paginador().paginar(teste::relatorioExemplo());
  // The table has two heading rows (region, city) and 25 product rows; the "Produto"
  // heading comes from the dimension-name hook, values with the "#,00" pattern.
  int cabecalhos = 0;
  for (int p = 0; p < r.quantidade(); ++p)
    cabecalhos += textosDaPagina(r, p).count(QStringLiteral("Produto"));
  EXPECT_GE(cabecalhos, 1);
  QStringList ultima = textosDaPagina(r, r.quantidade() - 1);
  EXPECT_TRUE(ultima.contains(QStringLiteral("Produto")));
  EXPECT_TRUE(ultima.contains(QStringLiteral("251"))); // Adubação 25 in the south: 25 × 10 + 1
}

struct CasoMascara {
  const char* padrao;
  double valor;
  const char* esperado;
};

TEST_F(PaginadorTest, Mascaras) {
  const CasoMascara casos[] = {{"0.00", 2500, "2500,00"},   {"#,0.00", 2500, "2.500,00"}, {"$ 0.00", 12.5, "$ 12,50"},
                               {"0.0%", 37.25, "37,3%"},     {"#,00", 12345.6, "12.346"},  {"0.00 Kg", 3, "3,00 Kg"},
                               {"$ 0.0000", 5.1, "$ 5,1000"}, {"#,00", 45.6, "46"},      {"#,00", 0.3, "00"},
                               {"#,00", 7, "07"}};
  for (const auto& c : casos)
    EXPECT_EQ(aplicarMascara(QString::fromUtf8(c.padrao), c.valor), QString::fromUtf8(c.esperado)) << c.padrao;
  EXPECT_EQ(aplicarMascara(QStringLiteral("0.00"), QVariant()), QString());
}

} // namespace

namespace {

// Blocks of lines laid out as sub-reports under one detail row each.
Relatorio blocos(const QList<int>& linhasPorBloco, bool juntos) {
  Relatorio r;
  Linhas raiz(QStringList{"BLOCO", "LINHAS"});
  for (int b = 0; b < linhasPorBloco.size(); ++b)
    raiz.adicionar({QStringLiteral("Bloco %1").arg(b + 1), linhasPorBloco.at(b)});
  r.linhas = raiz;
  r.rodapePagina.altura = 6;
  r.rodapePagina.elementos = {Elemento::rotulo({0, 1, 190, 5}, QStringLiteral("Página {pagina}"))};
  r.detalhe.altura = 6;
  r.detalhe.elementos = {Elemento::campo({0, 0, 100, 6}, QStringLiteral("BLOCO")),
                         Elemento::subRelatorio(
                             [](const Linhas& linha) {
                               auto s = std::make_shared<Relatorio>();
                               const QString bloco = linha.valor(0, "BLOCO").toString();
                               s->linhas = Linhas(QStringList{"TEXTO"});
                               for (int i = 0; i < linha.valor(0, "LINHAS").toInt(); ++i)
                                 s->linhas.adicionar({QStringLiteral("%1 linha %2").arg(bloco).arg(i + 1)});
                               s->titulo.altura = 5;
                               s->titulo.elementos = {Elemento::rotulo({0, 0, 100, 5}, bloco + " cabeçalho")};
                               s->detalhe.altura = 5;
                               s->detalhe.elementos = {Elemento::campo({5, 0, 100, 5}, QStringLiteral("TEXTO"))};
                               return std::shared_ptr<const Relatorio>(std::move(s));
                             },
                             juntos, 2)};
  return r;
}

// The page a text is drawn on, -1 when nowhere.
int paginaDe(const RelatorioPaginado& r, const QString& texto) {
  for (int p = 0; p < r.quantidade(); ++p)
    if (textosDaPagina(r, p).contains(texto))
      return p;
  return -1;
}

} // namespace

TEST_F(PaginadorTest, SubRelatoriosFicamJuntosQuandoCabemNumaPagina) {
  struct Caso {
    QList<int> linhas;
    bool juntos;
    int blocoObservado;      // 1-based
    int paginaDoCabecalho;   // where that block's heading lands
    int paginaDaUltimaLinha; // and its last line
  };
  const Caso casos[] = {
      {{20, 20, 20}, true, 3, 1, 1},  // does not fit after two blocks: moves whole to page 2
      {{20, 20, 20}, false, 3, 0, 1}, // without keeping together it starts where it is
      {{20, 80}, true, 2, 0, 1},      // taller than a page: runs on from where it is
      {{0, 3}, true, 2, 0, 0},        // an empty block keeps its heading
  };
  for (const Caso& c : casos) {
    const RelatorioPaginado r = Paginador().paginar(blocos(c.linhas, c.juntos));
    const int b = c.blocoObservado;
    const QString bloco = QStringLiteral("Bloco %1").arg(b);
    EXPECT_EQ(paginaDe(r, bloco + " cabeçalho"), c.paginaDoCabecalho) << b << c.juntos;
    EXPECT_EQ(paginaDe(r, bloco + QStringLiteral(" linha %1").arg(c.linhas.at(b - 1))), c.paginaDaUltimaLinha)
        << b << c.juntos;
    EXPECT_EQ(paginaDe(r, QStringLiteral("Bloco 1 cabeçalho")), 0);
    // The page footer is on every page, also under a block that ran on.
    for (int p = 0; p < r.quantidade(); ++p)
      EXPECT_TRUE(textosDaPagina(r, p).contains(QStringLiteral("Página %1").arg(p + 1))) << p;
  }
}
