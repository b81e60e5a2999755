/*
 * Builds the slices of a solution's pie charts, each raw material's share of the blend or of the
 * cost in reais, either from the editor's open result dataset or straight from the stored result
 * in the database, plus the titles and legend text the viewers and reports use.
 */
#include "solutions/GraficoSolucao.h"

#include "frame/SqlTrace.h"
#include "framework/NDataSet.h"

#include <QLocale>
#include <QSqlQuery>

namespace qv {

namespace {

// Columns are read by position in fatia's argument order; the row's currency falls back to the
// product's, and the dollar rate is the solution's own.
const char* const kSqlFatias =
    "select P.Prod_Nome, RFP.RelFormProd_Prop, RFP.RelFormProd_CustoTotal, "
    "coalesce(RFP.RelFormProd_Moeda, P.Prod_Moeda), F.Form_CotDolar from RelFormProd RFP "
    "inner join Prod P on P.Prod_Id = RFP.Prod_Id inner join Form F on F.Form_Id = RFP.Form_Id "
    "where (RFP.Form_Id = ?) and (coalesce(RFP.RelFormProd_Prop, 0) > 0) "
    "order by RFP.RelFormProd_Prop desc, P.Prod_Nome";

// The cost of a row in reais: a dollar row converts at the solution's own rate.
FatiaGrafico fatia(TipoGrafico tipo, const QVariant& nome, const QVariant& prop, const QVariant& custoTotal,
                   const QVariant& moeda, double cotDolar) {
  // Currency code 1 converts at cotDolar: a total of 100 at a rate of 5 gives 500; any other code
  // is taken as reais.
  const double custo = custoTotal.toDouble() * (moeda.toInt() == 1 ? cotDolar : 1.0);
  return {nome.toString(), tipo == TipoGrafico::Prop ? prop.toDouble() : custo};
}

} // namespace

double DadosGrafico::total() const {
  double t = 0;
  for (const FatiaGrafico& f : fatias)
    t += f.valor;
  return t;
}

QString TituloGrafico(TipoGrafico tipo) {
  return tipo == TipoGrafico::Prop ? QStringLiteral("Participação das Matérias Primas na Solução")
                                   : QStringLiteral("Participação em Custo das Matérias Primas na Solução");
}

QString NomeGrafico(TipoGrafico tipo) {
  return tipo == TipoGrafico::Prop ? QStringLiteral("Participação das Matérias-Primas na Solução")
                                   : QStringLiteral("Participação em Custo das Matérias-Primas na Solução");
}

QString TextoLegendaGrafico(const FatiaGrafico& fatia, double total) {
  // Example: a slice of 30 in a total of 120 reads "25 % " then its label; a zero or negative
  // total gives 0 %.
  const double pct = total > 0 ? fatia.valor * 100.0 / total : 0.0;
  return QStringLiteral("%1 % %2").arg(QLocale().toString(pct, 'f', 0), fatia.rotulo);
}

DadosGrafico DadosDoResultado(const TNDataSet& resultado, TipoGrafico tipo, double cotDolar) {
  DadosGrafico d{tipo, {}};
  // An inactive dataset gives a chart with no slices.
  if (!resultado.Active())
    return d;
  // Field indexes are found once, outside the row loop.
  const int nome = resultado.fieldIndex(QStringLiteral("PROD_NOME"));
  const int prop = resultado.fieldIndex(QStringLiteral("RELFORMPROD_PROP"));
  const int custo = resultado.fieldIndex(QStringLiteral("RELFORMPROD_CUSTOTOTAL"));
  const int moeda = resultado.fieldIndex(QStringLiteral("RFP_MOEDA"));
  for (int r = 0; r < resultado.RecordCount(); ++r)
    d.fatias.push_back(fatia(tipo, resultado.valueAt(r, nome), resultado.valueAt(r, prop),
                             resultado.valueAt(r, custo), resultado.valueAt(r, moeda), cotDolar));
  return d;
}

DadosGrafico DadosDaSolucao(QSqlDatabase db, int formId, TipoGrafico tipo) {
  DadosGrafico d{tipo, {}};
  QSqlQuery q(db);
  q.setForwardOnly(true);
  Sql::execOrThrow(q, QString::fromLatin1(kSqlFatias), {formId});
  while (q.next())
    d.fatias.push_back(fatia(tipo, q.value(0), q.value(1), q.value(2), q.value(3), q.value(4).toDouble()));
  return d;
}

} // namespace qv
