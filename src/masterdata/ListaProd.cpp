/*
 * Holds the reading for the raw-material list: raw materials (Tipo 2) together with one heading
 * row (Tipo 1) for each group that has raw materials. A heading carries its group's name as
 * Prod_Nome and has no Prod_Id. The order puts raw materials without a group first and each
 * heading before its group's rows, comparing names without regard to case or accents.
 */
#include "masterdata/ListaProd.h"

namespace qv {

// GrpProd_Id after the names keeps two groups of the same name apart, and the exact-name keys
// after the collated ones fix the order among names that compare equal.
const QString ListaProd::kSql = QStringLiteral(
    "select * from ("
    "select cast(2 as Integer) Tipo, G.GrpProd_Nome, P.GrpProd_Id, P.Prod_Id, P.Prod_Nome, P.Prod_Cod, "
    "P.Prod_Custo, "
    "P.Prod_Moeda, P.Prod_MacroNutr, P.Prod_MicroNutr, F.Forn_RS "
    "from Prod P left join GrpProd G on (G.GrpProd_Id = P.GrpProd_Id) "
    "left join Forn F on (F.Forn_Id = P.Forn_Id) "
    "union all "
    "select cast(1 as Integer), G.GrpProd_Nome, G.GrpProd_Id, cast(null as Integer), G.GrpProd_Nome, "
    "cast(null as varchar(10)), "
    "cast(null as numeric(18,4)), cast(0 as smallint), cast(null as char(1)), cast(null as char(1)), "
    "cast(null as varchar(80)) "
    "from GrpProd G where exists (select 1 from Prod P where P.GrpProd_Id = G.GrpProd_Id)"
    ") L order by L.GrpProd_Nome collate UNICODE_CI_AI nulls first, L.GrpProd_Nome, L.GrpProd_Id, L.Tipo, "
    "L.Prod_Nome collate UNICODE_CI_AI, L.Prod_Nome");

} // namespace qv
