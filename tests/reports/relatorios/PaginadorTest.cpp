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
  EXPECT_EQ(r.dados.size(), 100u);
  EXPECT_EQ(r.titulosDados, (QStringList{"ITEM", "Valor"}));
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
                               {"$ 0.0000", 5.1, "$ 5,1000"}};
  for (const auto& c : casos)
    EXPECT_EQ(aplicarMascara(QString::fromUtf8(c.padrao), c.valor), QString::fromUtf8(c.esperado)) << c.padrao;
  EXPECT_EQ(aplicarMascara(QStringLiteral("0.00"), QVariant()), QString());
}

} // namespace
