/*
 * Builds a solution's summary from the open document, both as formatted text and as JSON. coletar
 * reads the product rows once into LinhaProd values. It splits them into used raw materials, with
 * positive proportion and sorted by proportion descending, and sensitivity entries. A sensitivity
 * entry is an unused row with a positive inclusion cost or an entry in the inclusao map, and these
 * are sorted by name in descending, case-insensitive order. Both builders share that collection,
 * while the form and nutrient rows are read directly. When a rule entry is present, it takes the
 * place of the stored inclusion cost.
 */
#include "solutions/SolutionSummary.h"

#include "data/CodeTables.h"
#include "solutions/DocRows.h"
#include "solutions/PriceMath.h"
#include "solutions/SolutionDocument.h"
#include "solutions/SolutionViews.h"

#include <QJsonArray>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <vector>

namespace qv {

using namespace rows;

namespace {

// Holds one product row as the summary shows it. inclusao and exclusao come from the shadow and
// marginal cost columns, and custoTotalReais is converted with the form's rate.
struct LinhaProd {
  int prodId = 0;
  QString nome;
  int moeda = 0;
  double custo = 0, qt = 0, prop = 0, custoTotalReais = 0, inclusao = 0, exclusao = 0;
  std::optional<InclusaoMostrada> regra; // a rule keeps it out: its price found by solving again

  // With a rule, the text is built by InclusaoMostrada from its price in reais; otherwise it is
  // the stored inclusion cost.
  QString textoInclusao() const {
    return regra ? regra->texto(TextoMoeda(regra->preco.reais, 0)) : TextoMoeda(inclusao, 0);
  }
  // Without a rule, the value is the stored inclusion cost. With one, it is the price only when
  // that price was calculated and makes the product enter; otherwise it is null.
  QJsonValue valorInclusao() const {
    if (!regra)
      return inclusao;
    return regra->calculada && regra->preco.entra ? QJsonValue(regra->preco.reais) : QJsonValue();
  }
  // Whether some price makes it enter; unknown (null) for a rule without a current optimum.
  QJsonValue entra() const {
    if (!regra)
      return true;
    return regra->calculada ? QJsonValue(regra->preco.entra) : QJsonValue();
  }
};

struct Dados {
  std::vector<LinhaProd> usadas;
  std::vector<LinhaProd> sensibilidade;
};

Dados coletar(SolutionDocument& doc, const QHash<int, InclusaoMostrada>& inclusao) {
  const TNDataSet& p = doc.cdsRFP();
  const double cot = cur(doc.sdForm(), "FORM_COTDOLAR").toDouble();
  Dados d;
  for (int r = 0; r < p.RecordCount(); ++r) {
    if (!ehProd(p, r))
      continue;
    LinhaProd l;
    l.prodId = inteiro(p, r, "PROD_ID");
    l.nome = val(p, r, "PROD_NOME").toString();
    l.moeda = inteiro(p, r, "RELFORMPROD_MOEDA");
    l.custo = num(p, r, "RELFORMPROD_CUSTO");
    l.qt = num(p, r, "RELFORMPROD_QT");
    l.prop = num(p, r, "RELFORMPROD_PROP");
    l.custoTotalReais = preco::custoReais(num(p, r, "RELFORMPROD_CUSTOTOTAL"), l.moeda, cot);
    l.inclusao = num(p, r, "RELFORMPROD_CUSTOSOMBRA");
    l.exclusao = num(p, r, "RELFORMPROD_CUSTOMARG");
    const auto regra = inclusao.constFind(l.prodId);
    // A rule is attached only to a row with no proportion, so a used raw material never shows a
    // rule's figure.
    if (l.prop <= 0 && regra != inclusao.cend())
      l.regra = *regra;
    if (l.prop > 0)
      d.usadas.push_back(l);
    else if (l.inclusao > 0 || l.regra)
      d.sensibilidade.push_back(l);
  }
  // stable_sort keeps the dataset order among rows with equal proportions or equal names.
  std::stable_sort(d.usadas.begin(), d.usadas.end(), [](auto& a, auto& b) { return a.prop > b.prop; });
  std::stable_sort(d.sensibilidade.begin(), d.sensibilidade.end(),
                   [](auto& a, auto& b) { return a.nome.compare(b.nome, Qt::CaseInsensitive) > 0; });
  return d;
}

// Formats with two decimals in the current locale, using its decimal separator.
QString n2(double v) {
  return QLocale().toString(v, 'f', 2);
}

} // namespace

QString ResumoTexto(SolutionDocument& doc, const QHash<int, InclusaoMostrada>& inclusao) {
  const TNDataSet& f = doc.sdForm();
  const int tipo = doc.tipo();
  const Dados d = coletar(doc, inclusao);
  // Only type 0 labels cost and price per ton. Its quantity is printed in percent, while type 1
  // divides FORM_QT by 1000 to print tons.
  const QString porTon = tipo == 0 ? QStringLiteral(" / ton") : QString();
  QString s;
  s += QStringLiteral("Solução %1: %2 (%3), cliente %4\n")
           .arg(doc.formId())
           .arg(cur(f, "FORM_NOME").toString(), codeToText(codes::tipoForm(), tipo),
                cur(f, "CLI_NOME").toString());
  s += QStringLiteral("Otimização: %1\n").arg(codeToText(codes::otimizStatus(), cur(f, "FORM_OTIMIZSTATUS")));
  s += QStringLiteral("Custo: %1%2   Preço: %3%2   Quantidade: %4\n")
           .arg(TextoMoeda(cur(f, "FORM_CUSTO").toDouble(), 0), porTon,
                TextoMoeda(cur(f, "FORM_PRECO").toDouble(), 0),
                tipo == 0 ? n2(cur(f, "FORM_QT").toDouble()) + QStringLiteral(" %")
                          : n2(cur(f, "FORM_QT").toDouble() / 1000.0) + QStringLiteral(" ton"));
  s += QStringLiteral("\nMatérias-primas:\n");
  for (const LinhaProd& l : d.usadas)
    s += QStringLiteral("  %1  %2 Kg  %3 %  %4\n")
             .arg(l.nome.leftJustified(40), n2(l.qt).rightJustified(12), n2(l.prop).rightJustified(7),
                  TextoMoeda(l.custoTotalReais, 0).rightJustified(16));
  s += tipo == 0 ? QStringLiteral("\nComposição nutricional (Qt/t, Prop):\n")
                 : QStringLiteral("\nComposição nutricional (Qt, Prop):\n");
  const TNDataSet& n = doc.sdRFN();
  for (int k = 0; k < n.RecordCount(); ++k)
    s += QStringLiteral("  %1  %2 %3  %4 %5\n")
             .arg(val(n, k, "NUTR_ABREV").toString().leftJustified(10),
                  n2(num(n, k, "RELFORMNUTR_QT")).rightJustified(12),
                  codeToText(codes::unidAdub(), val(n, k, "NUTR_UNIDADUB")).leftJustified(3),
                  n2(num(n, k, "RELFORMNUTR_PROP")).rightJustified(10),
                  codeToText(codes::unidNutr(), val(n, k, "NUTR_UNID")));
  s += QStringLiteral("\nAnálise de Sensibilidade:\n");
  if (d.sensibilidade.empty())
    s += QStringLiteral("  (nenhuma)\n");
  // Rule texts are left unpadded, while plain inclusion costs are right-justified to 14
  // characters.
  for (const LinhaProd& l : d.sensibilidade)
    s += QStringLiteral("  %1  Custo %2  Inclusão %3\n")
             .arg(l.nome.leftJustified(40), TextoMoeda(l.custo, l.moeda).rightJustified(14),
                  l.regra ? l.textoInclusao() : l.textoInclusao().rightJustified(14));
  return s;
}

// Gives the same data as ResumoTexto but as raw numbers. The status is given both as a code and as
// text, and the sensitivity entries also carry the rule, whether the product enters, and whether
// the figure was re-solved.
QJsonObject ResumoJson(SolutionDocument& doc, const QHash<int, InclusaoMostrada>& inclusao) {
  const TNDataSet& f = doc.sdForm();
  const Dados d = coletar(doc, inclusao);
  QJsonObject o;
  o["form_id"] = doc.formId();
  o["nome"] = cur(f, "FORM_NOME").toString();
  o["cliente"] = cur(f, "CLI_NOME").toString();
  o["tipo"] = doc.tipo();
  o["status"] = doc.status();
  o["status_texto"] = codeToText(codes::otimizStatus(), cur(f, "FORM_OTIMIZSTATUS"));
  o["custo"] = cur(f, "FORM_CUSTO").toDouble();
  o["preco"] = cur(f, "FORM_PRECO").toDouble();
  o["quantidade"] = cur(f, "FORM_QT").toDouble();
  o["cotacao"] = cur(f, "FORM_COTDOLAR").toDouble();
  QJsonArray prods;
  for (const LinhaProd& l : d.usadas)
    prods.append(QJsonObject{{"nome", l.nome},
                             {"quant_kg", l.qt},
                             {"prop", l.prop},
                             {"custo", l.custo},
                             {"moeda", l.moeda},
                             {"custo_total_reais", l.custoTotalReais},
                             {"exclusao", l.exclusao}});
  o["materias_primas"] = prods;
  QJsonArray nutrs;
  const TNDataSet& n = doc.sdRFN();
  for (int k = 0; k < n.RecordCount(); ++k)
    nutrs.append(QJsonObject{{"nutr_id", inteiro(n, k, "NUTR_ID")},
                             {"abrev", val(n, k, "NUTR_ABREV").toString()},
                             {"qt", num(n, k, "RELFORMNUTR_QT")},
                             {"prop", num(n, k, "RELFORMNUTR_PROP")}});
  o["nutrientes"] = nutrs;
  QJsonArray sens;
  for (const LinhaProd& l : d.sensibilidade)
    sens.append(QJsonObject{{"prod_id", l.prodId},
                            {"nome", l.nome},
                            {"custo", l.custo},
                            {"moeda", l.moeda},
                            {"inclusao", l.valorInclusao()},
                            {"inclusao_texto", l.textoInclusao()},
                            // Re-solved for a raw material a rule keeps out; the optimisation's own figure otherwise.
                            {"inclusao_recalculada", l.regra && l.regra->calculada},
                            {"entra", l.entra()},
                            {"regra", l.regra ? QJsonValue(l.regra->regra) : QJsonValue()}});
  o["sensibilidade"] = sens;
  return o;
}

} // namespace qv
