// quorvane: the program with the MOSEK-shaped optimiser and the micronutrient solver.
#include "frame/ui/ProgramMain.h"

int main(int argc, char** argv) {
  return qv::programMain(argc, argv, "MOSEK");
}
