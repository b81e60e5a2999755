#pragma once

#include "engine/SolverBackend.h"
#include "solutions/ModelInput.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace qv {

class SolutionDocument;

// A raw material's true inclusion price: the price below which the optimum uses it.
struct PrecoVerdadeiro {
  bool entra = false; // some price (0 or more) makes it enter
  double reais = 0.0; // per tonne; meaningful when entra
  int resolucoes = 0; // solves it took
};

// The inclusion price a raw material left out of a solution shows, when a rule keeps it out.
struct InclusaoMostrada {
  QString regra;          // "mantida fora pela regra …"
  bool calculada = false; // false: the solution has no current optimum to price it against
  PrecoVerdadeiro preco;
  // The figure beside the rule: the price (as the caller formats it), "não entra a nenhum
  // preço", or why there is none.
  QString texto(const QString& precoFormatado) const;
};

// What the optimum of a solution would pay for a raw material it leaves out. The
// optimisation's reduced cost ignores the whole-number, optional-use and incompatibility
// rules, so for a raw material such a rule keeps out the price is found by solving again:
// with the material forced in, the blend's cost is concave and piecewise linear in its
// price (the slope is the quantity used), and the price where that cost meets today's
// optimum is reached exactly by Newton steps, a few solves each.
class PrecoInclusao {
public:
  // The smallest share (Fórmula, %) or quantity (Adubação, kg) that counts as using a raw
  // material without a whole-number step.
  static constexpr double kMinimoForcado = 1e-4;

  // dirTemp: folder of the work files (ending with a separator; empty: the system's).
  PrecoInclusao(ModelInput in, SolverBackend& backend, const QString& dirTemp);

  // The blend's optimum as the rules stand (solved once); none when there is no optimum.
  std::optional<double> custoAtual();
  PrecoVerdadeiro calcular(int prodId);

  struct Resolucao {
    bool otimo = false;
    double custo = 0.0;      // objective of the model (cost of 100 kg, or the total cost)
    double quantidade = 0.0; // the raw material's share or kilograms
  };
  // One solve with the raw material at a price in reais per tonne (its currency set to
  // reais); forcada: it must be used, by the least amount its rules allow.
  Resolucao resolver(int prodId, double precoReais, bool forcada);

  // The rule that keeps raw material prodId out of a blend using usadas (Prod_Id), or empty.
  static QString regra(const ModelInput& in, int prodId, const QSet<int>& usadas);

  // The prices the open solution shows, for its raw materials left out by a rule; a
  // solution without current results gets the rules only.
  static QHash<int, InclusaoMostrada> daSolucao(SolutionDocument& doc, SolverBackend& backend,
                                                const QString& dirTemp);

private:
  int indice(int prodId) const;

  ModelInput m_in;
  SolverBackend& m_backend;
  std::string m_base;
  bool m_baseResolvida = false;
  std::optional<double> m_custoAtual;
};

} // namespace qv
