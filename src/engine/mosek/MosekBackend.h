#pragma once

#include "engine/SolverBackend.h"

namespace solver_mosek {

// The MOSEK back-end behind the common back-end interface; each solve runs in an
// environment of its own.
class MosekBackend final : public qv::SolverBackend {
public:
  std::string filePrefix() const override { return "msk"; }
  std::string name() const override { return "MOSEK"; }
  using SolverBackend::resolverModelo;
  qv::SolveOutcome resolverModelo(qv::TRestr& restr, qv::TVarList& vars, const std::string& fileBase,
                                  const qv::SolveControl& controle) override;
};

} // namespace solver_mosek
