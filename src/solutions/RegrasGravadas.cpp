#include "solutions/RegrasGravadas.h"

#include "frame/SqlTrace.h"
#include "solutions/ModelInput.h"

#include <QDateTime>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

bool mesmoNumero(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull())
    return a.isNull() == b.isNull();
  const double x = a.toDouble();
  const double y = b.toDouble();
  return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
}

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
                    "select Prod_Id, RelFormProd_Custo, RelFormProd_Moeda, RelFormProd_Restr, RelFormProd_Min, "
                    "RelFormProd_Max, RelFormProd_Opc, RelFormProd_SolInt from RelFormProd where Form_Id = ?",
                    formId);
  int linhas = 0;
  while (q.next()) {
    ++linhas;
    const ModelProd* p = porId.value(q.value(0).toInt());
    if (!p || !mesmoNumero(q.value(1), p->custo) || q.value(2).toInt() != p->moeda ||
        Sql::isTrue(q.value(3)) != p->restr || !mesmoNumero(q.value(4), p->min) ||
        !mesmoNumero(q.value(5), p->max) || Sql::isTrue(q.value(6)) != p->opc ||
        Sql::isTrue(q.value(7)) != p->solInt)
      return false;
  }
  return linhas == static_cast<int>(in.prods.size());
}

bool nutrsIguais(QSqlDatabase db, int formId, const ModelInput& in) {
  QHash<int, const ModelNutr*> porId;
  for (const ModelNutr& n : in.nutrs)
    porId.insert(n.nutrId, &n);
  QSqlQuery q = ler(db,
                    "select Nutr_Id, RelFormNutr_Restr, RelFormNutr_Min, RelFormNutr_Max from RelFormNutr "
                    "where Form_Id = ?",
                    formId);
  int linhas = 0;
  while (q.next()) {
    ++linhas;
    const ModelNutr* n = porId.value(q.value(0).toInt());
    if (!n || Sql::isTrue(q.value(1)) != n->restr || !mesmoNumero(q.value(2), n->min) ||
        !mesmoNumero(q.value(3), n->max))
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
    const auto it = in.composicao.constFind({q.value(0).toInt(), q.value(1).toInt()});
    if (it == in.composicao.constEnd() || !mesmoNumero(q.value(2), it.value()))
      return false;
  }
  return linhas == in.composicao.size();
}

} // namespace

bool RegrasGravadasIguais(QSqlDatabase db, int formId, const ModelInput& lidas, const QVariant& dhuaLido) {
  QSqlQuery q = ler(db, "select Form_DHUA from Form where Form_Id = ?", formId);
  if (!q.next() || q.value(0).toDateTime() != dhuaLido.toDateTime())
    return false;
  return prodsIguais(db, formId, lidas) && nutrsIguais(db, formId, lidas) && conteudosIguais(db, formId, lidas);
}

} // namespace qv
