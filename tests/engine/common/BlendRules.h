#pragma once

// How the solution optimisation reads the bounds of a generated blend when it explains an
// infeasible one: the raw materials' own limits and the nutrient requirements may give
// way, the blend's total may be named but stays, the rest always holds.

#include "BlendModelGenerator.h"
#include "engine/ExplicacaoInviabilidade.h"

namespace blendgen {

inline qv::RegrasExplicacao Regras(const qv::TRestr& restr, const qv::TVarList& vars) {
  qv::RegrasExplicacao r;
  r.papel = [&restr, &vars](const qv::MembroModelo& m) {
    if (m.tipo == qv::MembroModelo::Linha)
      return restr.Nome[static_cast<std::size_t>(m.indice)] == "SomaP" ? qv::PapelMembro::Conflito
                                                                       : qv::PapelMembro::Fixo;
    const qv::TVar& v = vars[m.indice];
    const bool prod = v.Nome().rfind("P", 0) == 0, nutr = v.Nome().rfind("N", 0) == 0;
    const double livre = prod ? kCap : kNoMax;
    const bool limite = m.tipo == qv::MembroModelo::Minimo ? v.Min > 0.0 : v.Max < livre;
    return (prod || nutr) && limite ? qv::PapelMembro::Flexivel : qv::PapelMembro::Fixo;
  };
  return r;
}

} // namespace blendgen
