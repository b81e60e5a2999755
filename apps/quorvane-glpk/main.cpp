// quorvane-glpk: the program with the GLPK optimiser.
#include "engine/gusek/GusekBackend.h"
#include "app/ProgramMain.h"

int main(int argc, char** argv) {
  solver_gusek::GusekBackend otimizador;
  return qv::programMain(argc, argv, otimizador);
}
