/*
 * Takes the next key by asking DataServices for the generator's next id.
 */
#include "masterdata/GeradorChave.h"

#include "frame/DataServices.h"

namespace qv {

int proximaChave(QSqlDatabase db, const QString& generator) {
  return DataServices(db).Get_Id(generator);
}

} // namespace qv
