/*
 * Gives each rules test a freshly built demo database, the record-form context built on it and the
 * scripted prompter that context owns, plus helpers that run SQL through Sql::execOrThrow and read
 * results back. Member order matters: m_db is declared first, so it is built before m_contexto,
 * which takes its connection, and m_prompter is a reference into m_contexto. linhasRFN and
 * linhasRFP flatten a solution's rows into strings, in id order, so a test can compare a whole
 * table with one list.
 */
#pragma once

#include "ContextoTeste.h"
#include "DbFixture.h"
#include "data/ScriptedPrompter.h"
#include "frame/SqlTrace.h"
#include "framework/NdlgBaseFicha.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace qv::test {

// A fresh demo database and the context of the record forms, with a scripted prompter.
class RulesTest : public ::testing::Test {
protected:
  const TNContexto& ctx() const { return m_contexto.ctx; }

  QSqlDatabase db() const { return m_db.db(); }
  void exec(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db());
    Sql::execOrThrow(q, sql, values);
  }
  QVariant valor(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db());
    Sql::execOrThrow(q, sql, values);
    return q.next() ? q.value(0) : QVariant();
  }
  int contar(const QString& sql, const QVariantList& values = {}) { return valor(sql, values).toInt(); }
  // Every requirement row of a solution as "nutrient:min:restr", in nutrient order.
  QStringList linhasRFN(int formId) {
    QSqlQuery q(db());
    Sql::execOrThrow(q,
                     QStringLiteral("select Nutr_Id, RelFormNutr_Min, RelFormNutr_Restr, RelFormNutr_Qt "
                                    "from RelFormNutr where Form_Id = ? order by Nutr_Id"),
                     {formId});
    QStringList l;
    while (q.next())
      l << QStringLiteral("%1:%2:%3:%4")
               .arg(q.value(0).toInt())
               .arg(q.value(1).isNull() ? QStringLiteral("-") : QString::number(q.value(1).toDouble()))
               .arg(q.value(2).toString().trimmed())
               .arg(q.value(3).toDouble());
    return l;
  }
  // Every raw-material rule of a solution as "prod:currency:cost:min:max:restr".
  QStringList linhasRFP(int formId) {
    QSqlQuery q(db());
    Sql::execOrThrow(q,
                     QStringLiteral("select Prod_Id, RelFormProd_Moeda, RelFormProd_Custo, RelFormProd_Min, "
                                    "RelFormProd_Max, RelFormProd_Restr from RelFormProd where Form_Id = ? "
                                    "order by Prod_Id"),
                     {formId});
    QStringList l;
    auto num = [](const QVariant& v) {
      return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble());
    };
    while (q.next())
      l << QStringLiteral("%1:%2:%3:%4:%5:%6")
               .arg(q.value(0).toInt())
               .arg(num(q.value(1)), num(q.value(2)), num(q.value(3)), num(q.value(4)),
                    q.value(5).toString().trimmed());
    return l;
  }

  FreshDatabase m_db{true};
  ContextoTeste m_contexto{m_db.db()};
  ScriptedPrompter& m_prompter = m_contexto.prompter;
};

} // namespace qv::test
