// quorvane: the program with the MOSEK-shaped optimiser and the micronutrient solver.
#include "engine/mosek/MosekBackend.h"
#include "app/ProgramMain.h"

int main(int argc, char** argv) {
  solver_mosek::MosekBackend otimizador;
  return qv::programMain(argc, argv, otimizador);
}
