/*
 * Declares the GLPK back-end with fixed prefix, name and caption strings; it overrides the
 * controlled resolverModelo, while the using declaration keeps the base class's other
 * resolverModelo overloads visible.
 */
#pragma once

#include "engine/SolverBackend.h"

namespace solver_gusek {

// The GLPK back-end behind the common back-end interface.
class GusekBackend final : public qv::SolverBackend {
public:
  std::string filePrefix() const override { return "gsk"; }
  std::string name() const override { return "GLPK"; }
  std::string caption() const override { return "GUSEK"; }
  using SolverBackend::resolverModelo;
  qv::SolveOutcome resolverModelo(qv::TRestr& restr, qv::TVarList& vars, const std::string& fileBase,
                                  const qv::SolveControl& controle) override;
};

} // namespace solver_gusek
