/*
 * Builds two composition reports from their nutrient rows. TdtmRptProd covers the main library and
 * TdtmRptCliProd one client's library with that client's costs. Each constructor first checks its
 * choices, then builds an id-list filter. It runs the query through composicao::consultar and adds
 * CUSTOREAL. The library report also adds the ordered group and nutrient headings. Each
 * relatorio() places the cross table in the summary band of the shared page.
 */
#include "reports/biblioteca/TdtmRptProd.h"

#include "data/CodeTables.h"
#include "data/EUserException.h"
#include "framework/Misc.h"
#include "reports/TabelaCruzada.h"
#include "reports/biblioteca/TabelaComposicao.h"

#include <QSqlQuery>

namespace qv {

namespace {

// Reads the order columns and the nutrient unit for the ordered headings. The supplier is a left
// join, so a material without a supplier keeps its rows.
const QString kSqlRPN = QStringLiteral(
    "/* não remover os comentários */\r\n"
    "select RPN.*, F.Forn_RS, P.Prod_Nome, P.Prod_Custo, P.Prod_Moeda, N.Nutr_Ordem, N.Nutr_Nome, N.Nutr_Abrev,\r\n"
    "  N.Nutr_Unid, GP.GrpProd_Nome, GN.GrpNutr_Ordem, GN.GrpNutr_Nome\r\n"
    "from RelProdNutr RPN\r\n"
    "inner join Prod P on P.Prod_Id = RPN.Prod_Id\r\n"
    "inner join Nutr N on N.Nutr_Id = RPN.Nutr_Id\r\n"
    "left join GrpProd GP on GP.GrpProd_Id = P.GrpProd_Id\r\n"
    "left join GrpNutr GN on GN.GrpNutr_Id = N.GrpNutr_Id\r\n"
    "left join Forn F on F.Forn_Id = P.Forn_Id\r\n"
    "/*filtro_inicio*//*filtro_fim*/");

// The cost comes from the client's own material row. The inner join drops any nutrient row without
// a matching RelCliProd row.
const QString kSqlRCPN = QStringLiteral(
    "/* não remover os comentários */\r\n"
    "select RCPN.*, P.Prod_Nome, RCP.RelCliProd_Custo, RCP.RelCliProd_Moeda, N.Nutr_Nome, N.Nutr_Abrev,\r\n"
    "  GP.GrpProd_Nome, GN.GrpNutr_Nome\r\n"
    "from RelCliProdNutr RCPN\r\n"
    "inner join RelCliProd RCP on (RCP.Cli_Id = RCPN.Cli_Id) and (RCP.Prod_Id = RCPN.Prod_Id)\r\n"
    "inner join Prod P on P.Prod_Id = RCPN.Prod_Id\r\n"
    "inner join Nutr N on N.Nutr_Id = RCPN.Nutr_Id\r\n"
    "left join GrpProd GP on GP.GrpProd_Id = P.GrpProd_Id\r\n"
    "left join GrpNutr GN on GN.GrpNutr_Id = N.GrpNutr_Id\r\n"
    "/*filtro_inicio*//*filtro_fim*/");

QString ordem(const QVariant& v) {
  // Pads to 10 digits so that text order follows numeric order: 3 gives "0000000003", and null
  // gives "0000000000". A number longer than 10 digits keeps only its last 10.
  return (QStringLiteral("0000000000") + (v.isNull() ? QString() : QString::number(v.toLongLong()))).right(10);
}

// The ordered headings: group and nutrient preceded by their order, cut at 40 and 30
// characters like the fields that hold them.
Linhas comCabecalhosOrdenados(const Linhas& l) {
  Linhas r(l.colunas() + QStringList{"GRPNUTR_ORDEMNOME", "NUTR_ORDEMABREV"});
  for (int i = 0; i < l.quantidade(); ++i) {
    // For example, order 2 and name "Minerais" give "0000000002|Minerais".
    const QString grupo = ordem(l.valor(i, "GRPNUTR_ORDEM")) + u'|' + l.valor(i, "GRPNUTR_NOME").toString();
    // The abbreviation is followed by the unit's text from the nutrient-unit code table, in
    // parentheses.
    const QString nutr = ordem(l.valor(i, "NUTR_ORDEM")) + u'|' + l.valor(i, "NUTR_ABREV").toString() +
                         QStringLiteral(" (") + codeToText(codes::unidNutr(), l.valor(i, "NUTR_UNID")) + u')';
    // The 11-character order prefix counts towards the cut. That leaves 29 characters for the
    // group name and 19 for the nutrient with its unit.
    r.adicionar(l.linha(i) + QVariantList{grupo.left(40), nutr.left(30)});
  }
  return r;
}

void exigir(bool ok, const char* oque) {
  if (!ok)
    throw EUserException(QStringLiteral("Para preparar a listagem, é necessário adicionar %1.").arg(QLatin1String(oque)));
}

} // namespace

QString TdtmRptProd::nome() {
  return composicao::nomeBiblioteca();
}

TdtmRptProd::TdtmRptProd(QSqlDatabase db, const QList<int>& vetAlim, const QList<int>& vetNutr, double cotDolar) {
  // Materials are checked first. When both lists are empty, the message names the materials.
  exigir(!vetAlim.isEmpty(), "matérias-primas");
  exigir(!vetNutr.isEmpty(), "nutrientes");
  // For materials {1,2} and nutrient {9} this gives "where (RPN.Prod_Id in (1,2)) and (RPN.Nutr_Id
  // in (9))".
  const QString filtro = QStringLiteral("\r\nwhere\r\n(RPN.Prod_Id in (") + JuntarInteiros(vetAlim, ",") +
                         QStringLiteral("))\r\n and (RPN.Nutr_Id in (") + JuntarInteiros(vetNutr, ",") +
                         QStringLiteral("))");
  // CUSTOREAL is added first, then the ordered headings. The two legend-cut columns are used as
  // the table's column dimensions.
  m_linhas = comCabecalhosOrdenados(
      composicao::comCustoReal(composicao::consultar(db, kSqlRPN, filtro), "PROD_CUSTO", "PROD_MOEDA", cotDolar));
}

Relatorio TdtmRptProd::relatorio() const {
  Relatorio r = composicao::pagina(QStringLiteral("Composição Nutricional das Matérias-Primas"),
                                   QStringLiteral("Composição Nutricional das Matérias-Primas"));
  // The viewer's name replaces the page title set by pagina.
  r.nome = nome();
  r.resumo.altura = 2;
  // The table sits 1 mm into a 2 mm summary band. Its values use the "#,00" mask.
  r.resumo.elementos = {composicao::elementoTabela(
      composicao::tabela(m_linhas, {"GRPNUTR_ORDEMNOME", "NUTR_ORDEMABREV"},
                         {"GRPPROD_NOME", "PROD_NOME", "FORN_RS", "CUSTOREAL"}, "RELPRODNUTR_QT", "#,00"),
      1)};
  return r;
}

TdtmRptCliProd::TdtmRptCliProd(QSqlDatabase db, int cliId, const QList<int>& vetNutr, double cotDolar) {
  exigir(!vetNutr.isEmpty(), "nutrientes");
  QSqlQuery q(db);
  // The client id is bound, not pasted into the statement.
  q.prepare(QStringLiteral("select Cli_Id, Cli_Nome from Cli where Cli_Id = ?"));
  q.addBindValue(cliId);
  // A failed query and an unknown client raise the same message.
  if (!q.exec() || !q.next())
    throw EUserException(QStringLiteral("Para preparar a listagem, é necessário selecionar um cliente."));
  m_cliente = q.value(1).toString();
  // For client 4 and nutrients {9,11} this gives "where (RCPN.Cli_Id = 4) and (RCPN.Nutr_Id in
  // (9,11))".
  const QString filtro = QStringLiteral("\r\nwhere\r\n(RCPN.Cli_Id = ") + QString::number(cliId) +
                         QStringLiteral(")\r\n and (RCPN.Nutr_Id in (") + JuntarInteiros(vetNutr, ",") +
                         QStringLiteral("))");
  m_linhas = composicao::comCustoReal(composicao::consultar(db, kSqlRCPN, filtro), "RELCLIPROD_CUSTO",
                                      "RELCLIPROD_MOEDA", cotDolar);
}

Relatorio TdtmRptCliProd::relatorio() const {
  Relatorio r = composicao::pagina(QStringLiteral("Composição Nutricional das Matérias-Primas"),
                                   QStringLiteral("Composição Nutricional das Matérias-Primas do Cliente"));
  r.nome = composicao::nomeBiblioteca();
  // A one-row Linhas, so the detail band, and with it the client's name, appears once.
  Linhas cli(QStringList{"CLI_NOME"});
  cli.adicionar({m_cliente});
  r.linhas = cli;
  r.detalhe.altura = 8;
  r.detalhe.elementos = {Elemento::rotulo({0, 1, 18, 6}, QStringLiteral("Cliente"), QFont(QStringLiteral("Arial"), 10)),
                         Elemento::campo({18, 1, 200, 6}, QStringLiteral("CLI_NOME"))};
  r.resumo.altura = 2;
  // The headings are not ordered here, and values are plain numbers because no pattern is given.
  r.resumo.elementos = {composicao::elementoTabela(
      composicao::tabela(m_linhas, {"GRPNUTR_NOME", "NUTR_ABREV"}, {"GRPPROD_NOME", "PROD_NOME", "CUSTOREAL"},
                         "RELCLIPRODNUTR_QT"),
      1)};
  return r;
}

} // namespace qv
