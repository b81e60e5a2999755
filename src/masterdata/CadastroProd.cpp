/*
 * Configures a main-library raw material's record, whose reading is joined to its group's and
 * supplier's names and whose composition rows go along on delete. A new raw material gets its
 * defaults, an opened one has its cost and maximum use bounded, and a save is refused when another
 * raw material already has its code.
 */
#include "masterdata/CadastroProd.h"

#include "data/EUserException.h"
#include "frame/DataServices.h"

namespace qv {

CadastroProd::CadastroProd(QSqlDatabase db)
    : RegistroMestre(std::move(db), {QStringLiteral("select P.*, GrpProd_Nome, Forn_RS from Prod P "
                                                    "left join Forn F on (F.Forn_Id = P.Forn_Id) "
                                                    "left join GrpProd G on (G.GrpProd_Id = P.GrpProd_Id) "
                                                    "where P.Prod_Id = :Prod_Id"),
                                     QStringLiteral("PROD"),
                                     QStringLiteral("PROD_ID"),
                                     QStringLiteral("GEN_Prod"),
                                     {QStringLiteral("RELPRODNUTR.PROD_ID")},
                                     {QStringLiteral("PROD_NOME"), QStringLiteral("PROD_MOEDA"),
                                      QStringLiteral("PROD_USOMAX")}}) {
  sd().events.OnNewRecord = [](TNDataSet& ds) {
    ds.FieldByName(QStringLiteral("PROD_MICRONUTR")).setValue(QStringLiteral("F"));
    ds.FieldByName(QStringLiteral("PROD_MACRONUTR")).setValue(QStringLiteral("F"));
    // Maximum use starts at kUsoMaxMax, the top of the range aposAbrir sets for it.
    ds.FieldByName(QStringLiteral("PROD_USOMAX")).setValue(100);
    // Most of a Brazilian library is bought in reais.
    ds.FieldByName(QStringLiteral("PROD_MOEDA")).setValue(0);
  };
}

void CadastroProd::aposAbrir(TNDataSet& ds) {
  // Cost runs from 0 to kCustoMax and maximum use from 0 to 100, so a negative value is refused as
  // well as an oversized one.
  ds.FieldByName(QStringLiteral("PROD_CUSTO")).setRange(0.0, kCustoMax);
  ds.FieldByName(QStringLiteral("PROD_USOMAX")).setRange(0.0, kUsoMaxMax);
}

void CadastroProd::antesDeGravar(TNDataSet& ds) {
  const QString cod = ds.FieldByName(QStringLiteral("PROD_COD")).AsString().trimmed();
  // As for clients, a code blank after trimming is checked as NULL, together with the raw
  // material's own id.
  if (!DataServices(m_db).check_uq_Prod_Cod(ds.FieldByName(QStringLiteral("PROD_ID")).Value().toInt(),
                                            cod.isEmpty() ? QVariant() : QVariant(cod)))
    throw EUserException(QString::fromUtf8(kMsgCodigoDuplicado));
}

} // namespace qv
