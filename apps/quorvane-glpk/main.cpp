// quorvane-glpk: the program with the GLPK optimiser.
#include "frame/ui/ProgramMain.h"

int main(int argc, char** argv) {
  return qv::programMain(argc, argv, "GLPK");
}
