#pragma once

#include "masterdata/RegistroMestre.h"

namespace qv {

// A raw-material group; deleting it takes its incompatibility pairs along (a group that
// still has raw materials is refused by the database).
class CadastroGrpProd : public RegistroMestre {
public:
  explicit CadastroGrpProd(QSqlDatabase db);
};

} // namespace qv
