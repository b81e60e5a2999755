#pragma once

#include "solutions/ModelInput.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

class SolverBackend;
class SolutionDocument;

// One bound of a solution's rules the smallest relaxation moves, as the editor holds it.
struct AlteracaoProposta {
  enum Alvo { MinNutriente, MaxNutriente, MinMateria, MaxMateria };
  Alvo alvo = MinNutriente;
  int id = 0;            // Nutr_Id or Prod_Id
  double atual = 0.0;    // the bound today
  double proposto = 0.0; // as it would be typed (rounded so that it loosens)
  double violacaoRelativa = 0.0;
  QString frase; // "Reduzir o mínimo de K2O de 30,00 % para 26,40 %"
};

// Why a solution has no blend: the rules that cannot hold together and the smallest
// change of its limits that gives it one, in the solution's own names and units.
struct ExplicacaoInviavel {
  bool inviavel = false;       // the limits alone cannot hold; all below is empty otherwise
  bool regrasInteiras = false; // the solution has whole-number, optional or group rules
  QStringList conflito;        // one line per rule of the irreducible conflict
  std::vector<AlteracaoProposta> alteracoes;
  double violacaoTotal = 0.0;
  bool custoConhecido = false;
  double custoDepois = 0.0; // the blend's cost (the solution's cost column) after the changes
  QString custoTexto;       // "Custo da mistura após a mudança: R$ 1.234,56"
  int resolucoes = 0;

  // The plain-Portuguese text of quorvane-cli; empty when feasible.
  QString texto() const;
  // Its lines up to the proposed changes: the conflict and the heading of the changes.
  QString cabecalho() const;
  QJsonObject json() const;
};

// Builds the explanation of a solution from what the optimisation reads; reads only.
class ExplicacaoSolucao {
public:
  // dirTemp: folder of the work files (ending with a separator).
  static ExplicacaoInviavel explicar(const ModelInput& in, SolverBackend& backend, const QString& dirTemp);
  // The explanation of the open solution (its rules as the editor holds them).
  static ExplicacaoInviavel explicar(const SolutionDocument& doc, SolverBackend& backend,
                                     const QString& dirTemp);
  // Puts the proposed bound in the rule row of the open solution, as typed in the editor;
  // nothing is optimised. False when the solution has no such row.
  static bool aplicar(SolutionDocument& doc, const AlteracaoProposta& a);
  // What is said of an infeasible solution whose limits alone can hold: its whole-number
  // rules stop it, or (without such rules) its limits changed since it was optimised.
  static QString semConflito(const ExplicacaoInviavel& e);
};

} // namespace qv
