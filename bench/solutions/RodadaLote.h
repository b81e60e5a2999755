#pragma once

// A batch run's items summed and printed against the floor: the solver's own time plus the
// cheapest transaction that stores a solution's results.
#include "solutions/BatchOptimiser.h"
#include "solutions/OptimTimings.h"

#include <vector>

namespace bench {

struct Soma {
  qv::OptimTimings t;
  double ponta = 0;
  int otimas = 0, inviaveis = 0, erros = 0;
};

Soma somar(const std::vector<qv::BatchItem>& itens);

// Prints the run's milliseconds per solution, where they went (steps: what the run does
// besides reading, building, solving, files and storing results), and the ratio to the
// floor; returns that ratio.
double imprimir(const Soma& s, int total, double minima, const char* rodada, const char* comando,
                const char* passos);

} // namespace bench
