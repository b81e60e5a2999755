#pragma once

#include "engine/SolverBackend.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qv {

// The back-end named "mosek" or "glpk" (case and surrounding blanks ignored), or
// nullptr for any other name.
std::unique_ptr<SolverBackend> makeBackend(const QString& name);

// The names makeBackend accepts.
QStringList backendNames();

} // namespace qv
