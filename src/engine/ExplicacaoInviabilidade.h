#pragma once

#include "engine/Solver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

class SolverBackend;

// One bound of a model: a row (its right-hand side), or a column's lower or upper bound.
struct MembroModelo {
  enum Tipo : std::uint8_t { Linha, Minimo, Maximo };
  Tipo tipo = Linha;
  std::int32_t indice = 0; // row position or column
  bool operator==(const MembroModelo&) const = default;
};

// What the caller's rules make of a bound.
enum class PapelMembro : std::uint8_t {
  Fixo,     // always holds (a definition, a quantity that cannot be negative): never named
  Conflito, // may be named in a conflict but is never relaxed (the blend's total)
  Flexivel  // may be named and relaxed
};

// The caller's reading of the model's bounds. Empty functions: a column's zero lower bound
// is fixed and every other bound flexible, with one unit of 1 and no rounding.
struct RegrasExplicacao {
  std::function<PapelMembro(const MembroModelo&)> papel;
  // One unit of that bound: a relative violation is violation / max(|bound|, unit).
  std::function<double(const MembroModelo&)> unidade;
  // A proposed bound as the user would type it, never tighter than the value given.
  std::function<double(const MembroModelo&, double)> arredondar;
};

// One relaxed bound of the smallest relaxation.
struct MudancaLimite {
  MembroModelo membro;
  double atual = 0.0;
  double proposto = 0.0;
  double violacaoRelativa = 0.0;
};

struct ResultadoExplicacao {
  // The continuous model has no point meeting every bound; all below is empty otherwise.
  bool inviavel = false;
  std::vector<MembroModelo> conflito; // irreducible: dropping any member makes it feasible
  std::vector<MudancaLimite> mudancas;
  double violacaoTotal = 0.0; // sum of the relative violations of the relaxation
  bool custoConhecido = false;
  double objetivoDepois = 0.0; // the model's objective with the rounded changes applied
  int resolucoes = 0;          // solves spent
};

// Why a model has no solution and the smallest change that gives it one. Every solve goes
// through the back-end interface, so both programs answer with the same code. The
// conflicting set comes from a deletion filter whose checks are elastic solves (always
// feasible: their optimum is zero exactly when the kept bounds can hold together); each
// check also drops every bound whose dual is zero, which keeps the filter to a few solves.
class ExplicacaoInviabilidade {
public:
  // fileBase: path without extension of the work files the back-end leaves.
  ExplicacaoInviabilidade(SolverBackend& backend, std::string fileBase);

  // Reads the model only. Flags Inv, InvMin and InvMax already set on the model (a
  // back-end's own report) are where the filter starts.
  ResultadoExplicacao explicar(const TRestr& restr, const TVarList& vars,
                               const RegrasExplicacao& regras = {});

private:
  struct Elastico;
  class Busca;
  SolverBackend& m_backend;
  std::string m_fileBase;
};

// A copy of the model (variables, rows and results).
void CopiarModelo(const TRestr& restr, const TVarList& vars, TRestr& outRestr, TVarList& outVars);

} // namespace qv
