/*
 * Builds a one-group report straight from a query on the demo database and lays it out with
 * Paginador. It writes the result with the first export format to a .pdf file, then reads that
 * file back through pdftotext. The check passes when every detail name, one chart abbreviation and
 * the chart title are found in the extracted text. The group footer carries a pie chart drawn from
 * each group's own rows.
 */
#include "DbFixture.h"
#include "Ferramentas.h"
#include "reports/ExportadorRelatorio.h"
#include "reports/GraficoRelatorio.h"
#include "reports/Paginador.h"

#include <QPieSeries>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The demo library's nutrients by group, read from the database, with a pie chart of
// each group's nutrients under it, written to PDF.
TEST(RelatorioDoBancoTest, NutrientesPorGrupoComGrafico) {
  test::FreshDatabase base(true);
  QSqlQuery q(base.db());
  // The order by keeps each group's nutrients next to each other, which grouping on the group-name
  // column needs. The left join keeps nutrients that have no group; their group name comes back
  // null.
  ASSERT_TRUE(q.exec(QStringLiteral("select GN.GrpNutr_Nome, N.Nutr_Nome, N.Nutr_Abrev from Nutr N "
                                    "left join GrpNutr GN on GN.GrpNutr_Id = N.GrpNutr_Id "
                                    "order by GN.GrpNutr_Ordem, GN.GrpNutr_Id, N.Nutr_Ordem, N.Nutr_Id")));
  Relatorio r;
  r.nome = QStringLiteral("Nutrientes");
  r.linhas = Linhas::deConsulta(q);
  // More than three rows, so the group, detail and footer bands all have something to lay out.
  ASSERT_GT(r.linhas.quantidade(), 3);
  Grupo g;
  g.coluna = QStringLiteral("GRPNUTR_NOME");
  g.cabecalho.altura = 7;
  g.cabecalho.elementos = {Elemento::rotulo({0, 1, 40, 5}, QStringLiteral("Grupo de Nutrientes:")),
                           Elemento::campo({40, 1, 100, 5}, QStringLiteral("GRPNUTR_NOME"))};
  Elemento grafico;
  grafico.tipo = Elemento::Tipo::Desenho;
  grafico.ret = QRectF(0, 0, 120, 70);
  grafico.desenho = desenhoDeGrafico([](const Linhas& dados) {
    // addSeries hands the series to the chart, which owns it from then on. Every nutrient gets
    // weight 1, so the pie shows one equal slice per nutrient of the group, labelled with its
    // abbreviation.
    auto serie = new QPieSeries;
    for (int i = 0; i < dados.quantidade(); ++i)
      serie->append(dados.valor(i, QStringLiteral("NUTR_ABREV")).toString(), 1);
    auto c = std::make_unique<QChart>();
    c->addSeries(serie);
    c->setTitle(QStringLiteral("Nutrientes do grupo"));
    return c;
  });
  // The 72 mm footer holds the 70 mm tall drawing placed at y 0, with 2 mm to spare.
  g.rodape.altura = 72;
  g.rodape.elementos = {grafico};
  r.grupos = {g};
  r.detalhe.altura = 5;
  r.detalhe.elementos = {Elemento::campo({5, 0, 100, 5}, QStringLiteral("NUTR_NOME"))};
  const RelatorioPaginado pags = Paginador().paginar(r);
  QTemporaryDir pasta;
  const QString pdf = pasta.filePath(QStringLiteral("nutrientes.pdf"));
  ExportadorRelatorio().gravar(pags, TRecTipoArq::formatos().front(), pdf);
  teste::guardarAmostras({pdf});
  // The "-" argument makes pdftotext write to standard output, which rodar captures.
  const QString texto = teste::rodar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  for (int i = 0; i < r.linhas.quantidade(); ++i)
    EXPECT_TRUE(texto.contains(r.linhas.valor(i, QStringLiteral("NUTR_NOME")).toString()));
  // Abbreviations come only from the chart's slices, not from the detail band, so finding one
  // shows the chart reached the PDF.
  EXPECT_TRUE(texto.contains(r.linhas.valor(0, QStringLiteral("NUTR_ABREV")).toString()));
  EXPECT_TRUE(texto.contains(QStringLiteral("Nutrientes do grupo")));
}

} // namespace
