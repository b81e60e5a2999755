/*
 * Solution listings. One query reads the solutions sorted by client and name. Depending on
 * Conteudo, a second query reads either their raw materials or the shared nutrient rows, and both
 * are mapped to the same four columns so that one sub-report layout serves either. The detail rows
 * are split by FORM_ID into a shared Dados, and relatorio gives each solution a header block
 * followed by a sub-report of its rows under column headings.
 */
#include "reports/solucoes/TdtmRptLstForm.h"

#include "data/CodeTables.h"
#include "reports/Formato.h"
#include "reports/solucoes/BlocosSolucao.h"
#include "solutions/SolutionViews.h"

namespace qv {

namespace {

// Sorted by client name and then by solution name; no page break per solution is set.
const QString kSqlSolucoes = QStringLiteral(
    "select F.FORM_ID, F.FORM_NOME, F.FORM_CUSTO, F.FORM_TIPO, F.FORM_QT, C.Cli_Nome\r\n"
    "from FORM F\r\n"
    "left join Cli C on C.Cli_Id = F.Cli_Id\r\n"
    "/*filtro_inicio*//*filtro_fim*/\r\n"
    "order by C.Cli_Nome, F.Form_Nome");

// Only rows with a positive proportion, the largest first within each solution.
const QString kSqlMaterias = QStringLiteral(
    "select RFP.Form_Id, P.Prod_Nome, RFP.RELFORMPROD_QT, RFP.RELFORMPROD_PROP\r\n"
    "from RelFormProd RFP\r\n"
    "inner join Prod P on P.Prod_Id = RFP.Prod_Id\r\n"
    "/*filtro_inicio*//*filtro_fim*/\r\n"
    "and (RFP.RelFormProd_Prop > 0)\r\n"
    "order by RFP.Form_Id, RFP.RelFormProd_Prop desc, P.Prod_Nome");

using blocos::Coluna;
// Both contents share these columns, with NOME holding either the raw-material name or the
// nutrient name, so one daSolucao call and one layout fit either.
const QStringList kColLinhas{"FORM_ID", "NOME", "QUANTIDADE", "PROPORCAO"};
// Both layouts span 0 to 190 and right-align the two numeric columns.
const QList<Coluna> kColunasProd{{0, 110, QStringLiteral("Matéria-Prima"), "NOME"},
                                 {110, 45, QStringLiteral("Quantidade"), "QUANTIDADE", true},
                                 {155, 35, QStringLiteral("Proporção"), "PROPORCAO", true}};
const QList<Coluna> kColunasNutr{{0, 90, QStringLiteral("Nutriente"), "NOME"},
                                 {90, 50, QStringLiteral("Quantidade"), "QUANTIDADE", true},
                                 {140, 50, QStringLiteral("Proporção"), "PROPORCAO", true}};

} // namespace

struct TdtmRptLstForm::Dados {
  Linhas solucoes;
  QHash<int, Linhas> linhas;
};

// The solutions query always runs, and only one of the two detail queries runs, chosen by
// conteudo. A failure in any of them throws from the constructor.
TdtmRptLstForm::TdtmRptLstForm(QSqlDatabase db, const QList<int>& chaves, Conteudo conteudo)
    : m_conteudo(conteudo) {
  auto d = std::make_shared<Dados>();
  d->solucoes = blocos::derivar(blocos::consultar(db, kSqlSolucoes, chaves),
                                {"FORM_ID", "FORM_NOME", "CUSTO", "TIPO", "QUANT", "CLI_NOME"},
                                [](const Linhas& o, int i) {
                                  return QVariantList{o.valor(i, "FORM_ID"), o.valor(i, "FORM_NOME"),
                                                      aplicarMascara(QStringLiteral("$ 0.00"), o.valor(i, "FORM_CUSTO")),
                                                      codeToText(codes::tipoForm(), o.valor(i, "FORM_TIPO")),
                                                      aplicarMascara(QStringLiteral("0.00"), o.valor(i, "FORM_QT")),
                                                      o.valor(i, "CLI_NOME")};
                                });
  if (conteudo == Conteudo::MateriasPrimas)
    d->linhas = blocos::porSolucao(blocos::derivar(
        blocos::consultar(db, kSqlMaterias, chaves, "RFP.Form_Id"), kColLinhas, [](const Linhas& o, int i) {
          return QVariantList{o.valor(i, "FORM_ID"), o.valor(i, "PROD_NOME"),
                              aplicarMascara(QStringLiteral("0.00 Kg"), o.valor(i, "RELFORMPROD_QT")),
                              aplicarMascara(QStringLiteral("0.0%"), o.valor(i, "RELFORMPROD_PROP"))};
        }));
  else
    d->linhas = blocos::porSolucao(blocos::derivar(
        blocos::consultar(db, blocos::sqlNutrientes(), chaves, "RFN.Form_Id"), kColLinhas, [](const Linhas& o, int i) {
          return QVariantList{o.valor(i, "FORM_ID"), o.valor(i, "NUTR_NOME"),
                              TextoQuantidade(o.valor(i, "RELFORMNUTR_QT"), o.valor(i, "NUTR_UNIDADUB").toInt()),
                              TextoConteudo(o.valor(i, "RELFORMNUTR_PROP"), o.valor(i, "NUTR_UNID").toInt())};
        }));
  m_dados = std::move(d);
}

QString TdtmRptLstForm::titulo() const {
  return m_conteudo == Conteudo::MateriasPrimas ? QStringLiteral("Listagem de Soluções e Matérias-Primas")
                                                : QStringLiteral("Listagem de Soluções e Composição Nutricional");
}

// Differs from titulo only in the raw-material text, which is written without the hyphen.
QString TdtmRptLstForm::legenda() const {
  return m_conteudo == Conteudo::MateriasPrimas ? QStringLiteral("Listagem de Soluções e Matérias Primas")
                                                : QStringLiteral("Listagem de Soluções e Composição Nutricional");
}

Relatorio TdtmRptLstForm::relatorio() const {
  Relatorio r;
  r.nome = titulo();
  r.linhas = m_dados->solucoes;
  r.titulo = blocos::titulo(titulo());
  r.rodapePagina = blocos::rodape(titulo());
  Banda& d = r.detalhe;
  d.juntos = true;
  // A block 15 high: a rule at 3, then two rows of pairs at 4 and 9.
  d.altura = 15;
  d.elementos.push_back(Elemento::linha({0, 3, 190, 0}));
  blocos::par(d, 0, 4, 15, 95, QStringLiteral("Solução:"), "FORM_NOME");
  blocos::par(d, 113, 4, 12, 65, QStringLiteral("Custo:"), "CUSTO");
  blocos::par(d, 0, 9, 15, 40, QStringLiteral("Tipo:"), "TIPO");
  blocos::par(d, 58, 9, 12, 40, QStringLiteral("Quant:"), "QUANT");
  blocos::par(d, 113, 9, 15, 62, QStringLiteral("Cliente:"), "CLI_NOME");
  // The layout is chosen once here and captured by value in the builder below.
  const QList<Coluna> colunas = m_conteudo == Conteudo::MateriasPrimas ? kColunasProd : kColunasNutr;
  const std::shared_ptr<const Dados> dados = m_dados;
  // For each solution row, the builder makes a sub-report of that solution's rows, headed by a
  // 7-high band with the column headings at 0.5. A solution without rows gets an empty set with
  // the same columns.
  d.elementos.push_back(Elemento::subRelatorio(
      [dados, colunas](const Linhas& solucao) {
        auto s = std::make_shared<Relatorio>();
        s->linhas = blocos::daSolucao(dados->linhas, solucao, kColLinhas);
        s->titulo.altura = 7;
        blocos::cabecalhos(s->titulo, 0.5, colunas);
        s->detalhe = blocos::linha(colunas);
        return std::shared_ptr<const Relatorio>(std::move(s));
      },
      false));
  return r;
}

} // namespace qv
