#include "solutions/RelFormNutrSel.h"

#include "data/EUserException.h"
#include "frame/SqlTrace.h"

namespace qv {

namespace {

// Every nutrient that belongs to a group, with the solution's requirement when there is
// one, united with one heading row per group (also a group without nutrients).
const char* const kSqlRFN =
    "select N.Nutr_Id, N.Nutr_Nome, N.Nutr_Abrev, cast(2 as Integer) Tipo, N.Nutr_Ordem, GN.GrpNutr_Ordem, "
    "RFN.Form_Id, RFN.RelFormNutr_Qt, RFN.RelFormNutr_Restr, N.Nutr_Obrig "
    "from Nutr N inner join GrpNutr GN on GN.GrpNutr_Id = N.GrpNutr_Id "
    "left join RelFormNutr RFN on (RFN.Nutr_Id = N.Nutr_Id) and (RFN.Form_Id = :Form_Id) "
    "union all "
    "select G.GrpNutr_Id, G.GrpNutr_Nome, '', cast(1 as Integer), G.GrpNutr_Ordem, G.GrpNutr_Ordem, "
    "cast(null as Integer), cast(null as numeric(18,6)), '', '' "
    "from GrpNutr G";

} // namespace

// RelFormNutr_Restr is left to the column's default.
RelFormNutrSel::RelFormNutrSel(QSqlDatabase db, int formId)
    : SelecaoFormulacao(std::move(db), formId, kSqlRFN, "RELFORMNUTR", "FORM_ID; NUTR_ID; RELFORMNUTR_QT",
                        "NUTR_ID") {}

void RelFormNutrSel::Abrir() {
  lerLista({{QStringLiteral("Form_Id"), m_formId}}, {"GRPNUTR_ORDEM", "TIPO", "NUTR_ORDEM"}, "NUTR_NOME");
}

bool RelFormNutrSel::obrigatorio(int row) const {
  return !cabecalho(row) && Sql::isTrue(valor(row, "NUTR_OBRIG"));
}

void RelFormNutrSel::aoMarcar() {
  m_ds->FieldByName(QStringLiteral("RELFORMNUTR_QT")).setValue(0);
  m_ds->FieldByName(QStringLiteral("RELFORMNUTR_RESTR")).setValue(QStringLiteral("F"));
}

void RelFormNutrSel::antesDeDesmarcar(int row) {
  if (obrigatorio(row))
    throw EUserException(QString::fromUtf8(kMsgObrigatorio));
}

} // namespace qv
