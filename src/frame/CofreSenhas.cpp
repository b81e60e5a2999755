#include "frame/CofreSenhas.h"

namespace qv::CofreSenhas {

bool disponivel() {
  return false;
}

std::optional<QString> ler(const QString&) {
  return std::nullopt;
}

bool gravar(const QString&, const QString&) {
  return false;
}

} // namespace qv::CofreSenhas
