/*
 * Configures the raw-material group record: its reading by id, table, key and generator, with the
 * incompatibility pairs on either column listed as going along with a deleted group.
 */
#include "masterdata/CadastroGrpProd.h"

namespace qv {

CadastroGrpProd::CadastroGrpProd(QSqlDatabase db)
    : RegistroMestre(std::move(db),
                     {QStringLiteral("select * from GrpProd where GrpProd_Id = :GrpProd_Id"),
                      QStringLiteral("GRPPROD"),
                      QStringLiteral("GRPPROD_ID"),
                      QStringLiteral("GEN_GRPPROD"),
                      {QStringLiteral("ICPGRPPROD.GRPPROD1_ID"), QStringLiteral("ICPGRPPROD.GRPPROD2_ID")},
                      {QStringLiteral("GRPPROD_NOME")}}) {}

} // namespace qv
