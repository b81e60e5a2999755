#pragma once

namespace qv {

class SolverBackend;

// The start of both desktop programs; they differ only in the optimiser they link.
int programMain(int argc, char** argv, SolverBackend& otimizador);

} // namespace qv
