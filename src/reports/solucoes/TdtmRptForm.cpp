/*
 * Analytic solution report. The constructor runs four queries once for all chosen keys: the
 * solutions with their client, their raw materials, the shared nutrient query, and the nutrients
 * of each raw material. It turns these into display columns and splits the detail sets by FORM_ID
 * into a shared Dados. relatorio then puts one solution on each page: a header block of
 * caption-value pairs, followed by four sub-reports that each take their solution's rows from
 * Dados through daSolucao. Dollar costs are converted with each solution's own rate, and the pie
 * charts and their text legends are drawn from the same raw-material rows.
 */
#include "reports/solucoes/TdtmRptForm.h"

#include "data/CodeTables.h"
#include "reports/Formato.h"
#include "reports/GraficoRelatorio.h"
#include "reports/solucoes/BlocosSolucao.h"
#include "solutions/SolutionViews.h"
#include "solutions/ui/GraficoPizza.h"

#include <QChart>
#include <QDateTime>
#include <QLegend>
#include <QPainter>
#include <tuple>

namespace qv {

namespace {

// No order clause, so the solutions come in the database's order. The report breaks pages on
// FORM_ID.
const QString kSqlSolucoes = QStringLiteral(
    "select F.*, C.Cli_Nome, C.Cli_RS\r\n"
    "from Form F\r\n"
    "left join Cli C on C.Cli_Id = F.Cli_Id\r\n"
    "/*filtro_inicio*//*filtro_fim*/");

// Form is joined only for its dollar rate, so each raw-material row carries what emReais needs.
// Within a solution, the largest proportion comes first.
const QString kSqlMaterias = QStringLiteral(
    "select RFP.Form_Id, P.Prod_Nome, RFP.RelFormProd_Qt, RFP.RelFormProd_Prop, RFP.RelFormProd_Custo,\r\n"
    "  RFP.RelFormProd_CustoTotal, RFP.RelFormProd_Moeda, F.Form_CotDolar\r\n"
    "from RelFormProd RFP\r\n"
    "inner join Prod P on P.Prod_Id = RFP.Prod_Id\r\n"
    "inner join Form F on F.Form_Id = RFP.Form_Id\r\n"
    "/*filtro_inicio*//*filtro_fim*/\r\n"
    "and (RFP.RelFormProd_Prop > 0)\r\n"
    "order by RFP.Form_Id, RFP.RelFormProd_Prop desc, P.Prod_Nome");

// The join condition keeps only raw materials with a positive proportion in the solution. The sort
// by product, then group and nutrient order, is what the two grouping levels in relatorio break
// on.
const QString kSqlComposicoes = QStringLiteral(
    "select RFP.Form_Id, P.Prod_Id, P.Prod_Nome, GN.GrpNutr_Nome, GN.GrpNutr_Ordem, N.Nutr_Nome, N.Nutr_Abrev,\r\n"
    "  N.Nutr_Ordem, N.Nutr_Unid, N.Nutr_UnidAdub, RFPN.RelFormProdNutr_Qt\r\n"
    "from RelFormProdNutr RFPN\r\n"
    "inner join RelFormProd RFP on (RFP.Form_Id = RFPN.Form_Id) and (RFP.Prod_Id = RFPN.Prod_Id)\r\n"
    "  and (RFP.RelFormProd_Prop > 0)\r\n"
    "inner join Prod P on P.Prod_Id = RFP.Prod_Id\r\n"
    "inner join Nutr N on N.Nutr_Id = RFPN.Nutr_Id\r\n"
    "left join GrpNutr GN on GN.GrpNutr_Id = N.GrpNutr_Id\r\n"
    "/*filtro_inicio*//*filtro_fim*/\r\n"
    "order by RFP.Form_Id, P.Prod_Nome, P.Prod_Id, GN.GrpNutr_Ordem, GN.GrpNutr_Id, N.Nutr_Ordem, N.Nutr_Nome");

// A value read as QByteArray is decoded as UTF-8; anything else goes through toString.
QString texto(const QVariant& v) {
  return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

// Costs in reais: a dollar cost goes through the solution's own rate.
double emReais(const QVariant& valor, const QVariant& moeda, const QVariant& cotDolar) {
  // Currency code 1 is multiplied by the rate, while any other code, or a null one, is taken as it
  // is. For example, 2.5 with code 1 and a rate of 5.0 gives 12.5.
  return moeda.toInt() == 1 && !moeda.isNull() ? valor.toDouble() * cotDolar.toDouble() : valor.toDouble();
}

// The values returned below follow this column list one for one, and the header block reads them
// by name.
Linhas solucoes(const Linhas& l) {
  return blocos::derivar(
      l, {"FORM_ID", "FORM_NOME", "TIPO", "CADASTRO", "CLI_NOME", "CLI_RS", "STATUS", "CUSTO", "QUANTIDADE", "DOLAR",
          "OBS"},
      [](const Linhas& o, int i) {
        const auto v = [&](const char* c) { return o.valor(i, QString::fromLatin1(c)); };
        const QVariant qt = v("FORM_QT");
        const bool adubacao = v("FORM_TIPO").toInt() == tfAdub;
        // For the tfAdub type the quantity is shown in tonnes: 2500 becomes 2.5 before the "0.00"
        // mask and " t" is added. Other types get " %", and a null quantity stays empty.
        const QString quantidade =
            qt.isNull() ? QString()
                        : (adubacao ? aplicarMascara(QStringLiteral("0.00"), qt.toDouble() / 1000.0) + QStringLiteral(" t")
                                    : aplicarMascara(QStringLiteral("0.00"), qt) + QStringLiteral(" %"));
        return QVariantList{v("FORM_ID"),
                            v("FORM_NOME"),
                            codeToText(codes::tipoForm(), v("FORM_TIPO")),
                            v("FORM_DATACAD").toDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                            v("CLI_NOME"),
                            v("CLI_RS"),
                            codeToText(codes::otimizStatus(), v("FORM_OTIMIZSTATUS")),
                            aplicarMascara(QStringLiteral("$ 0.00"), v("FORM_CUSTO")),
                            quantidade,
                            aplicarMascara(QStringLiteral("$ 0.0000"), v("FORM_COTDOLAR")),
                            texto(v("FORM_OBS"))};
      });
}

// Column lists of the derived detail sets. daSolucao also uses them for the empty set of a
// solution that has no rows.
const QStringList kColNutr{"FORM_ID", "NUTR_NOME", "QUANTIDADE", "PROPORCAO"};
// PROP and CUSTO keep the raw proportion and the cost in reais as numbers for the charts, beside
// their formatted text.
const QStringList kColProd{"FORM_ID", "PROD_NOME", "QUANTIDADE", "PROPORCAO", "CUSTO_T", "CUSTO_TOTAL", "PROP", "CUSTO"};
const QStringList kColComp{"FORM_ID", "PROD_ID", "PROD_NOME", "GRPNUTR_NOME", "NUTR_NOME", "PROPNUTR"};

Linhas nutrientes(const Linhas& l) {
  return blocos::derivar(l, kColNutr, [](const Linhas& o, int i) {
    return QVariantList{o.valor(i, "FORM_ID"), o.valor(i, "NUTR_NOME"),
                        TextoQuantidade(o.valor(i, "RELFORMNUTR_QT"), o.valor(i, "NUTR_UNIDADUB").toInt()),
                        TextoConteudo(o.valor(i, "RELFORMNUTR_PROP"), o.valor(i, "NUTR_UNID").toInt())};
  });
}

Linhas materias(const Linhas& l) {
  return blocos::derivar(l, kColProd, [](const Linhas& o, int i) {
    const QVariant moeda = o.valor(i, "RELFORMPROD_MOEDA");
    const QVariant cot = o.valor(i, "FORM_COTDOLAR");
    // The unit cost and the total cost go through the same code and rate before formatting. The
    // numeric total is what the cost chart uses.
    const double custoT = emReais(o.valor(i, "RELFORMPROD_CUSTO"), moeda, cot);
    const double total = emReais(o.valor(i, "RELFORMPROD_CUSTOTOTAL"), moeda, cot);
    return QVariantList{o.valor(i, "FORM_ID"),
                        o.valor(i, "PROD_NOME"),
                        aplicarMascara(QStringLiteral("0.00 Kg"), o.valor(i, "RELFORMPROD_QT")),
                        aplicarMascara(QStringLiteral("0.0%"), o.valor(i, "RELFORMPROD_PROP")),
                        TextoMoeda(custoT, 0),
                        TextoMoeda(total, 0),
                        o.valor(i, "RELFORMPROD_PROP").toDouble(),
                        total};
  });
}

Linhas composicoes(const Linhas& l) {
  return blocos::derivar(l, kColComp, [](const Linhas& o, int i) {
    return QVariantList{o.valor(i, "FORM_ID"), o.valor(i, "PROD_ID"), o.valor(i, "PROD_NOME"),
                        o.valor(i, "GRPNUTR_NOME"), o.valor(i, "NUTR_NOME"),
                        TextoConteudo(o.valor(i, "RELFORMPRODNUTR_QT"), o.valor(i, "NUTR_UNID").toInt())};
  });
}

using blocos::Coluna;
// Each list spans 0 to 190, the width of the rules, and marks numeric columns to the right.
const QList<Coluna> kColunasNutr{{0, 90, QStringLiteral("Nutriente"), "NUTR_NOME"},
                                 {90, 50, QStringLiteral("Quantidade"), "QUANTIDADE", true},
                                 {140, 50, QStringLiteral("Proporção"), "PROPORCAO", true}};
const QList<Coluna> kColunasProd{{0, 70, QStringLiteral("Matéria-Prima"), "PROD_NOME"},
                                 {70, 30, QStringLiteral("Quantidade"), "QUANTIDADE", true},
                                 {100, 20, QStringLiteral("Proporção"), "PROPORCAO", true},
                                 {120, 35, QStringLiteral("Custo"), "CUSTO_T", true},
                                 {155, 35, QStringLiteral("Custo Total"), "CUSTO_TOTAL", true}};
// Indented by 5 under the raw-material heading, and ending at 140.
const QList<Coluna> kColunasComp{{5, 85, QStringLiteral("Nutriente"), "NUTR_NOME"},
                                 {90, 50, QStringLiteral("Proporção"), "PROPNUTR", true}};

// With no columns the band holds only the caption and is 8 high. With columns it is 14 high, with
// the headings at 7.5 and their rule at 13.
Banda cabecalhoBloco(const QString& titulo, const QList<Coluna>& colunas) {
  Banda b;
  b.altura = colunas.isEmpty() ? 8 : 14;
  b.elementos.push_back(Elemento::rotulo({0, 1, 190, 6}, titulo, blocos::fonteSecao()));
  if (!colunas.isEmpty())
    blocos::cabecalhos(b, 7.5, colunas);
  return b;
}

// Slice i comes from row i, named by the raw material and sized by PROP or CUSTO depending on the
// chart type.
std::unique_ptr<QChart> grafico(const Linhas& l, TipoGrafico tipo) {
  DadosGrafico d;
  d.tipo = tipo;
  for (int i = 0; i < l.quantidade(); ++i)
    d.fatias.push_back({l.valor(i, "PROD_NOME").toString(),
                        l.valor(i, tipo == TipoGrafico::Prop ? "PROP" : "CUSTO").toDouble()});
  std::unique_ptr<QChart> c = CriarGrafico(d);
  // The report names each chart above it and lists its legend under it, as text: in half a
  // page the chart's own legend would cut the names short.
  c->setTitle(QString());
  c->legend()->hide();
  return c;
}

// The chart legends: each raw material's share of the blend and of the cost, with its colour.
Linhas legendas(const Linhas& l) {
  // Totals over the whole solution, passed to TextoLegendaGrafico with each row's own value so
  // every legend text relates to its chart's total.
  double prop = 0, custo = 0;
  for (int i = 0; i < l.quantidade(); ++i) {
    prop += l.valor(i, "PROP").toDouble();
    custo += l.valor(i, "CUSTO").toDouble();
  }
  return blocos::derivar(l, l.colunas() + QStringList{"ORDEM", "LEGENDA_PROP", "LEGENDA_CUSTO"},
                         [&](const Linhas& o, int i) {
                           const QString nome = o.valor(i, "PROD_NOME").toString();
                           // Each row keeps all its columns and gains its index as ORDEM plus the
                           // two legend texts, matching the column list given to derivar.
                           return o.linha(i) + QVariantList{
                                                   i, TextoLegendaGrafico({nome, o.valor(i, "PROP").toDouble()}, prop),
                                                   TextoLegendaGrafico({nome, o.valor(i, "CUSTO").toDouble()}, custo)};
                         });
}

const QString kGraficoProp = QStringLiteral("Composição de Matérias-Primas da Solução (por níveis de inclusão)");
const QString kGraficoCusto = QStringLiteral("Composição de Matérias-Primas da Solução (por custo)");

// Two charts side by side, at x 0 and 97, each 93 wide: a wrapping caption up to 10 high, then an
// 81-square pie inset by 6 and starting at 12, inside the band's 94.
Banda graficos() {
  Banda b;
  b.altura = 94;
  const QFont f(QStringLiteral("Arial"), 9, QFont::Bold);
  for (const auto& [x, texto, tipo] : {std::tuple{0.0, kGraficoProp, TipoGrafico::Prop},
                                       std::tuple{97.0, kGraficoCusto, TipoGrafico::Custo}}) {
    Elemento titulo = Elemento::rotulo({x, 1, 93, 10}, texto, f, Qt::AlignHCenter | Qt::AlignVCenter);
    titulo.quebra = true;
    b.elementos.push_back(std::move(titulo));
    Elemento pizza;
    pizza.tipo = Elemento::Tipo::Desenho;
    pizza.ret = QRectF(x + 6, 12, 81, 81);
    // desenhoDeGrafico turns the chart builder into the element's drawing, and each element
    // captures only its chart type.
    pizza.desenho = desenhoDeGrafico([tipo](const Linhas& l) { return grafico(l, tipo); });
    b.elementos.push_back(std::move(pizza));
  }
  return b;
}

// One legend line per raw material covers both charts. Each side has a 2.5 colour square from
// CorFatia of the row's ORDEM, then the legend text at x + 10.
Banda linhaLegenda() {
  Banda b;
  b.altura = 4.5;
  for (const auto& [x, coluna, titulo] :
       {std::tuple{0.0, "LEGENDA_PROP", kGraficoProp}, std::tuple{97.0, "LEGENDA_CUSTO", kGraficoCusto}}) {
    Elemento cor;
    cor.tipo = Elemento::Tipo::Desenho;
    cor.ret = QRectF(x + 6, 1, 2.5, 2.5);
    cor.desenho = [](QPainter& p, const QRectF& r, const Linhas& l) {
      p.fillRect(r, CorFatia(l.valor(0, "ORDEM").toInt()));
    };
    b.elementos.push_back(std::move(cor));
    Elemento legenda = blocos::campo({x + 10, 0, 83, 4.5}, QString::fromLatin1(coluna));
    legenda.titulo = titulo; // in a spreadsheet, under its chart's caption
    b.elementos.push_back(std::move(legenda));
  }
  return b;
}

} // namespace

// Held through a shared pointer to const so the sub-report builders can keep the data after
// relatorio returns.
struct TdtmRptForm::Dados {
  Linhas solucoes;
  QHash<int, Linhas> nutrientes;
  QHash<int, Linhas> materias;
  QHash<int, Linhas> composicoes;
};

// The queries run in this order. Any failure throws out of the constructor before m_dados is set.
TdtmRptForm::TdtmRptForm(QSqlDatabase db, const QList<int>& chaves) {
  auto d = std::make_shared<Dados>();
  d->solucoes = solucoes(blocos::consultar(db, kSqlSolucoes, chaves));
  d->materias = blocos::porSolucao(materias(blocos::consultar(db, kSqlMaterias, chaves, "RFP.Form_Id")));
  d->nutrientes = blocos::porSolucao(nutrientes(blocos::consultar(db, blocos::sqlNutrientes(), chaves, "RFN.Form_Id")));
  d->composicoes = blocos::porSolucao(composicoes(blocos::consultar(db, kSqlComposicoes, chaves, "RFP.Form_Id")));
  m_dados = std::move(d);
}

// Each call builds a new Relatorio, and the read data are shared with it through m_dados.
Relatorio TdtmRptForm::relatorio() const {
  Relatorio r;
  r.nome = titulo();
  r.linhas = m_dados->solucoes;
  r.titulo = blocos::titulo(titulo());
  r.rodapePagina = blocos::rodape(titulo());
  // Breaking on FORM_ID with novaPagina starts each solution on a page of its own.
  Grupo porSolucao;
  porSolucao.coluna = QStringLiteral("FORM_ID");
  porSolucao.novaPagina = true;
  r.grupos = {porSolucao};

  Banda& d = r.detalhe;
  // Three rows of pairs at y 1, 7 and 13, with the wrapping observations at 19. The band is 25
  // high with a rule at its top.
  blocos::par(d, 0, 1, 17, 78, QStringLiteral("Solução:"), "FORM_NOME");
  blocos::par(d, 96, 1, 10, 44, QStringLiteral("Tipo:"), "TIPO");
  blocos::par(d, 150, 1, 17, 23, QStringLiteral("Cadastro:"), "CADASTRO");
  blocos::par(d, 0, 7, 17, 78, QStringLiteral("Cliente:"), "CLI_NOME");
  blocos::par(d, 96, 7, 23, 71, QStringLiteral("Razão Social:"), "CLI_RS");
  blocos::par(d, 0, 13, 17, 40, QStringLiteral("Status:"), "STATUS");
  blocos::par(d, 58, 13, 12, 26, QStringLiteral("Custo:"), "CUSTO");
  blocos::par(d, 96, 13, 20, 34, QStringLiteral("Quantidade:"), "QUANTIDADE");
  blocos::par(d, 150, 13, 12, 28, QStringLiteral("Dolar:"), "DOLAR");
  blocos::par(d, 0, 19, 23, 167, QStringLiteral("Observações:"), "OBS", true);
  d.altura = 25;
  d.elementos.push_back(Elemento::linha({0, 0, 190, 0}));

  const std::shared_ptr<const Dados> dados = m_dados;
  // sub makes a sub-report element whose builder takes the current solution row and fetches that
  // solution's rows from the chosen Dados member through the pointer to member. montar then sets
  // the titles, bands and groups.
  const auto sub = [dados](const QHash<int, Linhas> Dados::*parte, const QStringList& colunas,
                           std::function<void(Relatorio&)> montar) {
    return Elemento::subRelatorio(
        [dados, parte, colunas, montar](const Linhas& solucao) {
          auto s = std::make_shared<Relatorio>();
          s->linhas = blocos::daSolucao((*dados).*parte, solucao, colunas);
          montar(*s);
          return std::shared_ptr<const Relatorio>(std::move(s));
        },
        true, 3);
  };
  d.elementos.push_back(sub(&Dados::nutrientes, kColNutr, [](Relatorio& s) {
    s.titulo = cabecalhoBloco(QStringLiteral("Composição Nutricional da Solução"), kColunasNutr);
    s.detalhe = blocos::linha(kColunasNutr);
  }));
  d.elementos.push_back(sub(&Dados::materias, kColProd, [](Relatorio& s) {
    s.titulo = cabecalhoBloco(QStringLiteral("Composição de Matérias-Primas da Solução"), kColunasProd);
    s.detalhe = blocos::linha(kColunasProd);
  }));
  // The chart block is built outside sub because its rows are the raw materials extended by
  // legendas, not a Dados member as it is stored.
  d.elementos.push_back(Elemento::subRelatorio(
      [dados](const Linhas& solucao) {
        auto s = std::make_shared<Relatorio>();
        s->linhas = legendas(blocos::daSolucao(dados->materias, solucao, kColProd));
        s->titulo = graficos();
        s->detalhe = linhaLegenda();
        return std::shared_ptr<const Relatorio>(std::move(s));
      },
      true, 3));
  // The raw-material nutrients break first on PROD_ID, each group headed by the raw material's
  // name and the column headings. A second level breaks on GRPNUTR_NOME, but its header is built
  // hidden.
  d.elementos.push_back(sub(&Dados::composicoes, kColComp, [](Relatorio& s) {
    s.titulo = cabecalhoBloco(QStringLiteral("Composição Nutricional das Matérias-Primas da Solução"), {});
    Grupo prod;
    prod.coluna = QStringLiteral("PROD_ID");
    prod.cabecalho.altura = 12;
    blocos::par(prod.cabecalho, 0, 1, 27, 163, QStringLiteral("Matéria-Prima:"), "PROD_NOME");
    blocos::cabecalhos(prod.cabecalho, 6, kColunasComp);
    Grupo grupoNutr;
    grupoNutr.coluna = QStringLiteral("GRPNUTR_NOME");
    grupoNutr.cabecalho.altura = 5;
    blocos::par(grupoNutr.cabecalho, 5, 0, 40, 100, QStringLiteral("Grupo de Nutrientes:"), "GRPNUTR_NOME");
    grupoNutr.cabecalho.visivel = false;
    s.grupos = {prod, grupoNutr};
    s.detalhe = blocos::linha(kColunasComp);
  }));
  return r;
}

} // namespace qv
