/*
 * Keeps one process-wide map from operation to record-form class, filled by registration and read
 * by both deferred openers, which show nothing when their operation has no class.
 */
#include "framework/RecCadOper.h"

#include <map>

namespace qv {

namespace {
std::map<TCadOper, const TNdlgFichaClass*>& registry() {
  static std::map<TCadOper, const TNdlgFichaClass*> r;
  return r;
}
} // namespace

const TNdlgFichaClass* CadOperFicha(TCadOper op) {
  // Only coCli, coProd and coForm can give a form, so any other operation yields null even if
  // something was registered for it.
  if (op != TCadOper::coCli && op != TCadOper::coProd && op != TCadOper::coForm)
    return nullptr;
  const auto it = registry().find(op);
  return it == registry().end() ? nullptr : it->second;
}

void RegistrarCadOperFicha(TCadOper op, const TNdlgFichaClass* cls) {
  // Registering the same operation again replaces the earlier class.
  registry()[op] = cls;
}

TCadRet TRecCadOper_Ficha::Exb() const {
  const TNdlgFichaClass* cls = CadOperFicha(GetCadOper());
  if (!cls)
    return {};
  return cls->exbEdt(m_keyValues, {}, QVariant(), {});
}

TCadRet TRecCadOper_Lista::Exb() const {
  // Without a class the list is not shown, and the result is empty either way.
  if (const TNdlgFichaClass* cls = CadOperFicha(GetCadOper()))
    cls->exbList(QStringLiteral("(%1 in (%2))").arg(m_keyField, m_keyListValues));
  return {};
}

} // namespace qv
