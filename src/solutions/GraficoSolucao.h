#pragma once

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace qv {

class TNDataSet;

// The two pie charts of a solution's result: each raw material's share of the blend, or
// its share of the cost.
enum class TipoGrafico { Prop, Custo };

struct FatiaGrafico {
  QString rotulo;   // the raw material's name
  double valor = 0; // percent of the blend, or total cost in reais
};

// What a result chart shows, with no drawing in it: the viewer and the reports draw it.
struct DadosGrafico {
  TipoGrafico tipo = TipoGrafico::Prop;
  std::vector<FatiaGrafico> fatias; // largest share first
  double total() const;
};

// The chart's title, and the name proposed when it is saved.
QString TituloGrafico(TipoGrafico tipo);
QString NomeGrafico(TipoGrafico tipo);
// One legend line: the slice's percentage of the whole followed by its label.
QString TextoLegendaGrafico(const FatiaGrafico& fatia, double total);

// From the editor's open list of result raw materials (rows with PROD_NOME,
// RELFORMPROD_PROP, RELFORMPROD_CUSTOTOTAL and RFP_MOEDA), in the list's order.
DadosGrafico DadosDoResultado(const TNDataSet& resultado, TipoGrafico tipo, double cotDolar);
// Straight from the stored result of one solution: raw materials with a positive share,
// largest first (name as tie-break).
DadosGrafico DadosDaSolucao(QSqlDatabase db, int formId, TipoGrafico tipo);

} // namespace qv
