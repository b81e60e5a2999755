#pragma once

#include "framework/NSimpleDataSet.h"
#include "solutions/PrecoInclusao.h"

#include <QSqlDatabase>
#include <memory>

namespace qv {

class SolutionDocument;

// Content and quantity texts: "#,###,##0.00" followed by the unit.
QString TextoConteudo(const QVariant& value, int unidNutr);
QString TextoQuantidade(const QVariant& value, int unidAdub);
// The shared money format of a currency code: "R$", "US$", or "$" for any other code.
QString TextoMoeda(const QVariant& value, const QVariant& moeda);

// The editor's secondary rows of one solution, each open only while its page shows:
// the composition of the current raw material (written at once), the result rows with
// one column per nutrient present, and the sensitivity rows.
class SolutionViews {
public:
  SolutionViews(QSqlDatabase db, SolutionDocument& doc);
  ~SolutionViews();

  // Composition of one raw material in the solution; every nutrient is listed. A value
  // typed as 0 or left empty removes the row; a value where there was none inserts it.
  void AbrirComposicao(int prodId);
  void FecharComposicao();
  TNSimpleDataSet& sdRFPN() { return *m_sdRFPN; }

  // Results: the raw materials used (with "Nutr_<id>" columns), the resulting
  // composition, and the raw materials left out that have an inclusion cost.
  void AbrirResultados();
  void FecharResultados();
  TNSimpleDataSet& sdSolRFP() { return *m_sdSolRFP; }
  TNSimpleDataSet& sdSolRFN() { return *m_sdSolRFN; }
  // inclusao: the raw materials a rule keeps out (PrecoInclusao::daSolucao), listed with
  // their price and rule whatever the optimisation stored for them.
  void AbrirSensibilidade(const QHash<int, InclusaoMostrada>& inclusao);
  void FecharSensibilidade();
  TNSimpleDataSet& sdAnlRFP() { return *m_sdAnlRFP; }
  // The nutrient columns of the result list, in order (field names).
  const QStringList& colunasNutr() const { return m_colunasNutr; }

private:
  void gravarComposicao(TNDataSet& ds);
  void criarColunasNutr();

  QSqlDatabase m_db;
  SolutionDocument& m_doc;
  std::unique_ptr<TNSimpleDataSet> m_sdRFPN, m_sdSolRFP, m_sdSolRFN, m_sdAnlRFP;
  QHash<std::pair<int, int>, double> m_compSol;
  QHash<int, InclusaoMostrada> m_inclusao;
  QStringList m_colunasNutr;
};

} // namespace qv
