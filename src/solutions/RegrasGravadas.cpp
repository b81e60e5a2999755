/*
 * Checks whether the database still holds, for one solution, exactly the rules in the ModelInput a
 * model was built from. RegrasGravadasIguais reads the row's FORM_DHUA first, then chains the
 * option, raw-material, nutrient, content and incompatible-pair checks with &&, so the first
 * mismatch ends the reading. Each per-table check reads the rows once and looks each one up in the
 * input by its key. It also counts the rows, so a rule that is only in the input counts as a
 * difference, just as a changed or extra database row does. Numbers compare with a relative
 * tolerance, and NULL matches only NULL.
 */
#include "solutions/RegrasGravadas.h"

#include "frame/SqlTrace.h"
#include "solutions/ModelInput.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

namespace {

// A NULL on either side matches only another NULL. Otherwise the gap may be up to 1e-9 times the
// larger of 1 and |y|. So 1000 and 1000.0000005 match (tolerance 1e-6), while 0 and 2e-9 do not
// (tolerance 1e-9).
bool mesmoNumero(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull())
    return a.isNull() == b.isNull();
  const double x = a.toDouble();
  const double y = b.toDouble();
  return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
}

// Forward-only because every check walks its rows once. formId is the single positional parameter,
// and execOrThrow raises when the query fails.
QSqlQuery ler(QSqlDatabase db, const char* sql, int formId) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  Sql::execOrThrow(q, QString::fromLatin1(sql), {formId});
  return q;
}

bool prodsIguais(QSqlDatabase db, int formId, const ModelInput& in) {
  QHash<int, const ModelProd*> porId;
  for (const ModelProd& p : in.prods)
    porId.insert(p.prodId, &p);
  QSqlQuery q = ler(db,
                    "select R.Prod_Id, R.RelFormProd_Custo, R.RelFormProd_Moeda, R.RelFormProd_Restr, "
                    "R.RelFormProd_Min, R.RelFormProd_Max, R.RelFormProd_Opc, R.RelFormProd_SolInt, P.GrpProd_Id "
                    "from RelFormProd R inner join Prod P on P.Prod_Id = R.Prod_Id where R.Form_Id = ?",
                    formId);
  int linhas = 0;
  while (q.next()) {
    ++linhas;
    // A database row whose raw material is not in the input gives a null pointer, which counts as
    // a difference.
    const ModelProd* p = porId.value(q.value(0).toInt());
    if (!p || !mesmoNumero(q.value(1), p->custo) || q.value(2).toInt() != p->moeda ||
        Sql::isTrue(q.value(3)) != p->restr || !mesmoNumero(q.value(4), p->min) ||
        !mesmoNumero(q.value(5), p->max) || Sql::isTrue(q.value(6)) != p->opc ||
        Sql::isTrue(q.value(7)) != p->solInt || !mesmoNumero(q.value(8), p->grpProdId))
      return false;
  }
  // The lookups catch changed and extra database rows. The count catches an input rule that the
  // database no longer has.
  return linhas == static_cast<int>(in.prods.size());
}

bool nutrsIguais(QSqlDatabase db, int formId, const ModelInput& in) {
  QHash<int, const ModelNutr*> porId;
  for (const ModelNutr& n : in.nutrs)
    porId.insert(n.nutrId, &n);
  QSqlQuery q = ler(db,
                    "select R.Nutr_Id, R.RelFormNutr_Restr, R.RelFormNutr_Min, R.RelFormNutr_Max, N.Nutr_Unid, "
                    "N.Nutr_UnidAdub from RelFormNutr R inner join Nutr N on N.Nutr_Id = R.Nutr_Id "
                    "where R.Form_Id = ?",
                    formId);
  int linhas = 0;
  while (q.next()) {
    ++linhas;
    const ModelNutr* n = porId.value(q.value(0).toInt());
    if (!n || Sql::isTrue(q.value(1)) != n->restr || !mesmoNumero(q.value(2), n->min) ||
        !mesmoNumero(q.value(3), n->max) || q.value(4).toInt() != n->unid || q.value(5).toInt() != n->unidAdub)
      return false;
  }
  return linhas == static_cast<int>(in.nutrs.size());
}

bool conteudosIguais(QSqlDatabase db, int formId, const ModelInput& in) {
  QSqlQuery q = ler(db, "select Prod_Id, Nutr_Id, RelFormProdNutr_Qt from RelFormProdNutr where Form_Id = ?",
                    formId);
  int linhas = 0;
  while (q.next()) {
    ++linhas;
    // Contents are keyed by the (raw material, nutrient) pair.
    const auto it = in.composicao.constFind({q.value(0).toInt(), q.value(1).toInt()});
    if (it == in.composicao.constEnd() || !mesmoNumero(q.value(2), it.value()))
      return false;
  }
  return linhas == in.composicao.size();
}

// The solution's own options: its type, rate, the switches of the rules and the tolerance.
bool formIguais(QSqlDatabase db, int formId, const ModelForm& f) {
  QSqlQuery q = ler(db,
                    "select Form_Tipo, Form_CotDolar, Form_RestrProd, Form_RestrProdOpc, Form_RestrProdInt, "
                    "Form_RestrICP, Form_TolNutr, coalesce(Form_TolNutr_MinMax, 0) from Form where Form_Id = ?",
                    formId);
  // A missing Form row makes q.next() false and the answer false. The coalesce lets a NULL
  // tolerance match a 0 in the input.
  return q.next() && q.value(0).toInt() == f.tipo && mesmoNumero(q.value(1), f.cotDolar) &&
         Sql::isTrue(q.value(2)) == f.restrProd && Sql::isTrue(q.value(3)) == f.restrProdOpc &&
         Sql::isTrue(q.value(4)) == f.restrProdInt && Sql::isTrue(q.value(5)) == f.restrIcp &&
         Sql::isTrue(q.value(6)) == f.tolNutr && mesmoNumero(q.value(7), f.tolMinMax);
}

// The incompatible pairs of the groups the solution's raw materials belong to.
bool icpIguais(QSqlDatabase db, int formId, const ModelInput& in) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // Only the pairs that touch a group of one of the solution's raw materials are read, each only
  // once.
  Sql::execOrThrow(q,
                   QStringLiteral("select distinct I.GrpProd1_Id, I.GrpProd2_Id from IcpGrpProd I where "
                                  "exists (select 1 from RelFormProd R inner join Prod P on P.Prod_Id = R.Prod_Id "
                                  "where R.Form_Id = ? and P.GrpProd_Id in (I.GrpProd1_Id, I.GrpProd2_Id))"),
                   {formId});
  std::vector<std::pair<int, int>> gravados;
  while (q.next())
    gravados.emplace_back(q.value(0).toInt(), q.value(1).toInt());
  std::vector<std::pair<int, int>> lidos = in.icp;
  // Sorting both sides makes their order irrelevant. A pair repeated in the input still differs,
  // because the database side is distinct.
  std::sort(gravados.begin(), gravados.end());
  std::sort(lidos.begin(), lidos.end());
  return gravados == lidos;
}

} // namespace

bool RegrasGravadasIguais(QSqlDatabase db, int formId, const ModelInput& lidas, const QVariant& dhuaLido) {
  QSqlQuery q = ler(db, "select Form_DHUA from Form where Form_Id = ?", formId);
  // A missing row or a changed timestamp rejects at once, without reading any rule.
  if (!q.next() || q.value(0).toDateTime() != dhuaLido.toDateTime())
    return false;
  return formIguais(db, formId, lidas.form) && prodsIguais(db, formId, lidas) && nutrsIguais(db, formId, lidas) &&
         conteudosIguais(db, formId, lidas) && icpIguais(db, formId, lidas);
}

} // namespace qv
