/*
 * Holds the program's single AmbienteSolucoes, built on the first call and returned by reference
 * to every caller.
 */
#include "solutions/ui/AmbienteSolucoes.h"

namespace qv {

AmbienteSolucoes& Solucoes() {
  static AmbienteSolucoes ambiente;
  return ambiente;
}

} // namespace qv
