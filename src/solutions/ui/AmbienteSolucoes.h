#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace qv {

class SolverBackend;

// What the solution windows need from the program: its connection, the optimiser it
// links, the temporary folder of the model files and the configured exchange rate.
// Set once at start (the tests set their own).
struct AmbienteSolucoes {
  std::function<QSqlDatabase()> conexao;
  SolverBackend* otimizador = nullptr;
  QString dirTemp;
  std::function<double()> cotDolar;
};

AmbienteSolucoes& Solucoes();

} // namespace qv
