#include "masterdata/RegrasEmpresa.h"

#include "frame/SqlTrace.h"

#include <QSqlQuery>

namespace qv {

const QString RegrasEmpresa::kApenasUma = QStringLiteral("Apenas uma única empresa pode ser cadastrada.");

// Counted in the database rather than in the list, whose filter may hide the company.
bool RegrasEmpresa::podeIncluir() const {
  QSqlQuery q(m_db);
  Sql::execOrThrow(q, QStringLiteral("select count(*) from Emp"));
  return q.next() && q.value(0).toInt() == 0;
}

} // namespace qv
