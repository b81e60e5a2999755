#pragma once

#include "framework/NDataSet.h"

#include <functional>
#include <vector>

namespace qv {

// An order over whole-number columns (NULL before any value) and then a name compared
// without accents or case, so that "Ácido bórico" sorts among the A's. The columns are
// looked up once: every posted row re-sorts the view.
std::function<bool(const TNRecord&, const TNRecord&)>
OrdemNumerosNome(const TNDataSet& ds, const std::vector<const char*>& numeros, const char* nome);

} // namespace qv
