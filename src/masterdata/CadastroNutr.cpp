/*
 * Configures the nutrient and nutrient-group records, and converts a group's stored colour to and
 * from the text the user types. The nutrient reading joins its group's name. A new nutrient gets
 * both of its flags set to "F", and an opened one bounds its display order.
 */
#include "masterdata/CadastroNutr.h"

#include "data/EUserException.h"

namespace qv {

CadastroNutr::CadastroNutr(QSqlDatabase db)
    : RegistroMestre(
          std::move(db),
          {QStringLiteral("select Nutr.*, GrpNutr_Nome from Nutr inner join GrpNutr on "
                          "(GrpNutr.GrpNutr_Id = Nutr.GrpNutr_Id) where Nutr_Id = :Nutr_Id"),
           QStringLiteral("NUTR"),
           QStringLiteral("NUTR_ID"),
           QStringLiteral("Gen_Nutr"),
           {},
           {QStringLiteral("NUTR_NOME"), QStringLiteral("NUTR_ABREV"), QStringLiteral("NUTR_UNID"),
            QStringLiteral("NUTR_UNIDADUB"), QStringLiteral("NUTR_PADRAO"), QStringLiteral("GRPNUTR_ID")}}) {
  sd().events.OnNewRecord = [](TNDataSet& ds) {
    ds.FieldByName(QStringLiteral("NUTR_OBRIG")).setValue(QStringLiteral("F"));
    ds.FieldByName(QStringLiteral("NUTR_PADRAO")).setValue(QStringLiteral("F"));
  };
}

void CadastroNutr::aposAbrir(TNDataSet& ds) {
  // The bound is the range of a signed 16-bit integer; a composition sorts nutrients left without
  // an order after all others by using 100000 for them.
  ds.FieldByName(QStringLiteral("NUTR_ORDEM")).setRange(0.0, 32767.0);
}

CadastroGrpNutr::CadastroGrpNutr(QSqlDatabase db)
    : RegistroMestre(std::move(db), {QStringLiteral("select * from GrpNutr where GrpNutr_Id = :GrpNutr_Id"),
                                     QStringLiteral("GRPNUTR"),
                                     QStringLiteral("GRPNUTR_ID"),
                                     QStringLiteral("GEN_GRPNUTR"),
                                     {},
                                     {QStringLiteral("GRPNUTR_NOME"), QStringLiteral("GRPNUTR_COR")}}) {}

QString TextoCor(const QVariant& cor) {
  if (cor.isNull() || !cor.isValid())
    return {};
  // Casting to quint32 shows a negative stored value in its two's complement form, so -1 reads
  // "$FFFFFFFF"; six digits are only the minimum width.
  return QStringLiteral("$%1").arg(static_cast<quint32>(cor.toLongLong()), 6, 16, QLatin1Char('0')).toUpper();
}

QVariant CorDoTexto(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty())
    return {};
  bool ok = false;
  const qlonglong v = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
  // The accepted range covers both signed and unsigned 32-bit input; the cast then wraps the upper
  // half, so "$FFFFFFFF" (4294967295) is stored as -1 and TextoCor shows it back as "$FFFFFFFF".
  if (!ok || v < -2147483648LL || v > 0xFFFFFFFFLL)
    throw EUserException(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
  // Stored in a signed 32-bit column.
  return static_cast<int>(static_cast<qint32>(v));
}

} // namespace qv
