/*
 * Reads from the database what the client solution sheet shows, then builds and writes the sheet.
 * The queries that abrir runs take the client id as their only parameter, and abrir puts the
 * filter of the chosen solution ids between the statement's markers, on the column named for that
 * statement. solucoes runs two more queries for each solution through lerItens, one for its
 * raw-material quantities and one for its nutrients. montarPadrao and montarOsvik join these lists
 * into a sheet.
 */
#include "exports/PlanilhaSolucoesCliente.h"

#include "data/EUserException.h"
#include "exports/ExportacaoErp.h"
#include "exports/NomeArquivo.h"
#include "frame/SqlTrace.h"

#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

// The filter on Form_Id goes between the markers, ahead of the ordering.
const QString kSqlSolucoes = QStringLiteral(
    "select Form_Id, Form_Nome, Form_Cod, Form_OtimizStatus, Form_Custo, Form_Preco, Form_Prods_Margem,\n"
    "  Form_Prods_Acresc, Form_Prods_Moeda, Form_CotDolar\n"
    "from Form where Cli_Id = ?\n"
    "/*filtro_inicio*/ /*não remover*/ /*filtro_fim*/\n"
    "order by Form_Nome");

// Only the client's library: a raw material it lacks gets no column.
const QString kSqlProdutos =
    QStringLiteral("select P.Prod_Id, P.Prod_Nome, RCP.RelCliProd_Custo, RCP.RelCliProd_Moeda,\n"
                   "  count(*) as ct, sum(RFP.RelFormProd_Prop) as soma\n"
                   "from RelCliProd RCP\n"
                   "join Prod P on P.Prod_Id = RCP.Prod_Id\n"
                   "join RelFormProd RFP on RFP.Prod_Id = RCP.Prod_Id\n"
                   "join Form F on F.Form_Id = RFP.Form_Id and F.Cli_Id = RCP.Cli_Id\n"
                   "where RCP.Cli_Id = ? and RFP.RelFormProd_Prop > 0\n"
                   "/*filtro_inicio*/ /*não remover*/ /*filtro_fim*/\n"
                   "group by P.Prod_Id, P.Prod_Nome, RCP.RelCliProd_Custo, RCP.RelCliProd_Moeda\n"
                   "order by 5 desc, 6 desc, 2");

// Only nutrients with a positive proportion in some chosen solution of the client get a column.
const QString kSqlNutrientes = QStringLiteral("select N.Nutr_Id, N.Nutr_Nome, N.Nutr_Unid from Nutr N\n"
                                              "where N.Nutr_Id in (select RFN.Nutr_Id from RelFormNutr RFN\n"
                                              "  join Form F on F.Form_Id = RFN.Form_Id\n"
                                              "  where F.Cli_Id = ? and RFN.RelFormNutr_Prop > 0\n"
                                              "/*filtro_inicio*/ /*não remover*/ /*filtro_fim*/)\n"
                                              "order by N.Nutr_Ordem, N.Nutr_Nome");

// The value of the currency columns that marks an amount in dollars; any other value, or NULL, is
// taken as reais.
constexpr int kMoedaDolar = 1;

} // namespace

PlanilhaSolucoesCliente::PlanilhaSolucoesCliente(QSqlDatabase db, int cliId, QList<int> formIds,
                                                 double cotDolar)
    : m_db(std::move(db)), m_cliId(cliId), m_formIds(std::move(formIds)), m_cotDolar(cotDolar) {}

QString PlanilhaSolucoesCliente::nomeArquivo(const QString& cliNome) {
  return QStringLiteral("Soluções do cliente - %1.xlsx").arg(semCaracteresProibidos(cliNome));
}

PlanilhaSolucoesCliente::Cliente PlanilhaSolucoesCliente::cliente() const {
  QSqlQuery q(m_db);
  // Throws when the id has no row, so neither layout builds a sheet without a client.
  Sql::execOrThrow(q, QStringLiteral("select Cli_Nome, Cli_RS from Cli where Cli_Id = ?"), {m_cliId});
  if (!q.next())
    throw EUserException(QStringLiteral("Cliente %1 não encontrado.").arg(m_cliId));
  return {q.value(0).toString(), q.value(1).toString()};
}

QList<PlanilhaSolucoesCliente::Solucao> PlanilhaSolucoesCliente::solucoes() const {
  QSqlQuery q = abrir(kSqlSolucoes, QStringLiteral("Form_Id"));
  QList<Solucao> r;
  while (q.next()) {
    Solucao s;
    s.formId = q.value(0).toInt();
    s.nome = q.value(1).toString();
    s.cod = q.value(2).toString();
    s.status = q.value(3);
    s.custo = Sql::numeric(q.value(4), 4);
    s.preco = Sql::numeric(q.value(5), 4);
    s.margem = q.value(6);
    const QVariant acresc = Sql::numeric(q.value(7), 4);
    const bool emDolar = !q.value(8).isNull() && q.value(8).toInt() == kMoedaDolar;
    // A NULL rate counts as 1, which leaves an amount in reais unchanged. An increase of 50 in
    // reais at a rate of 5 gives 50 / 5 = 10 US$; an increase already in dollars is taken as is.
    const double cot = q.value(9).isNull() ? 1.0 : q.value(9).toDouble();
    // A rate of 0 cannot turn reais into dollars: the cell stays empty.
    if (!acresc.isNull() && (emDolar || cot != 0))
      s.acrescimoDolar = emDolar ? acresc.toDouble() : acresc.toDouble() / cot;
    // Each solution costs two more queries, run while q is still open on the solution list.
    lerItens(s);
    r << s;
  }
  return r;
}

QSqlQuery PlanilhaSolucoesCliente::abrir(const QString& sql, const QString& coluna) const {
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  Sql::execOrThrow(q, ExportacaoErp::comFiltro(sql, ExportacaoErp::filtro(coluna, m_formIds)), {m_cliId});
  return q;
}

void PlanilhaSolucoesCliente::lerItens(Solucao& s) const {
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  Sql::execOrThrow(q,
                   QStringLiteral("select Prod_Id, RelFormProd_Qt from RelFormProd "
                                  "where Form_Id = ? and RelFormProd_Qt > 0"),
                   {s.formId});
  while (q.next())
    s.quantidades[q.value(0).toInt()] = Sql::numeric(q.value(1), 6).toDouble();
  Sql::execOrThrow(q,
                   QStringLiteral("select Nutr_Id, RelFormNutr_Prop, RelFormNutr_Min, RelFormNutr_Restr "
                                  "from RelFormNutr where Form_Id = ? and RelFormNutr_Qt > 0"),
                   {s.formId});
  // A nutrient counts as guaranteed only when its restriction flag is true and its minimum is
  // above 0.
  while (q.next())
    s.nutrientes[q.value(0).toInt()] = {Sql::numeric(q.value(1), 6).toDouble(),
                                        Sql::isTrue(q.value(3)) && q.value(2).toDouble() > 0};
}

QList<PlanilhaSolucoesCliente::ColunaProd> PlanilhaSolucoesCliente::colunasProd() const {
  // ct counts the chosen solutions using the raw material with a positive proportion and soma adds
  // those proportions; "order by 5 desc, 6 desc, 2" sorts by ct, then soma, then name.
  QSqlQuery q = abrir(kSqlProdutos, QStringLiteral("F.Form_Id"));
  QList<ColunaProd> r;
  while (q.next()) {
    ColunaProd c{q.value(0).toInt(), q.value(1).toString(), {}, q.value(4).toInt(), q.value(5).toDouble()};
    const QVariant custo = Sql::numeric(q.value(2), 4);
    const bool emDolar = !q.value(3).isNull() && q.value(3).toInt() == kMoedaDolar;
    // A cost in dollars is multiplied by the settings' rate, so 100 US$ at 5.2 gives 520 R$; with
    // a non-finite rate it stays NULL, as does a NULL cost.
    if (!custo.isNull() && (!emDolar || std::isfinite(m_cotDolar)))
      c.custoReal = emDolar ? custo.toDouble() * m_cotDolar : custo.toDouble();
    r << c;
  }
  return r;
}

QList<PlanilhaSolucoesCliente::ColunaNutr> PlanilhaSolucoesCliente::colunasNutr() const {
  QSqlQuery q = abrir(kSqlNutrientes, QStringLiteral("F.Form_Id"));
  QList<ColunaNutr> r;
  while (q.next())
    r << ColunaNutr{q.value(0).toInt(), q.value(1).toString(), q.value(2)};
  return r;
}

FolhaPlanilha PlanilhaSolucoesCliente::montar(Layout layout) const {
  // Any layout other than Osvik takes the standard one.
  return layout == Layout::Osvik ? montarOsvik() : montarPadrao();
}

void PlanilhaSolucoesCliente::gravar(Layout layout, const QString& caminho,
                                     const GravadorPlanilha& gravador) const {
  // Nothing is read for a file that could not take the sheet.
  GravadorPlanilha::conferirExtensao(caminho);
  gravador.gravar(montar(layout), caminho);
}

} // namespace qv
