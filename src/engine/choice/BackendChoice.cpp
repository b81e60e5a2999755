/*
 * Maps a name to a new MOSEK or GLPK back-end object; backendNames lists the two keys makeBackend
 * compares against after trimming and lowercasing.
 */
#include "engine/choice/BackendChoice.h"

#include "engine/gusek/GusekBackend.h"
#include "engine/mosek/MosekBackend.h"

namespace qv {

std::unique_ptr<SolverBackend> makeBackend(const QString& name) {
  const QString key = name.trimmed().toLower();
  if (key == QLatin1String("mosek"))
    return std::make_unique<solver_mosek::MosekBackend>();
  if (key == QLatin1String("glpk"))
    return std::make_unique<solver_gusek::GusekBackend>();
  return nullptr;
}

QStringList backendNames() {
  return {QStringLiteral("mosek"), QStringLiteral("glpk")};
}

} // namespace qv
