/*
 * Recomputes, in one transaction, the selectivity of active user indices whose figure is zero or
 * unset. It reads those indices grouped by table, skips tables with no row, and runs "set
 * statistics index" on each remaining one before committing. The first database error leaves the
 * method with only a trace line, and the names of recomputed indices are traced only after the
 * commit.
 */
#include "frame/EstatisticasIndices.h"

#include "data/EUserException.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"

#include <QMap>
#include <QStringList>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

void EstatisticasIndices::atualizarVazias(QSqlDatabase db) {
  QStringList feitos;
  try {
    Transaction t(db);
    // Keyed by table, so each table gets one emptiness probe, and tables are visited in name
    // order.
    QMap<QString, QStringList> porTabela;
    {
      QSqlQuery q(db);
      q.setForwardOnly(true);
      Sql::execOrThrow(q, QStringLiteral("select trim(I.RDB$RELATION_NAME), trim(I.RDB$INDEX_NAME) "
                                         "from RDB$INDICES I where coalesce(I.RDB$SYSTEM_FLAG, 0) = 0 "
                                         "and coalesce(I.RDB$INDEX_INACTIVE, 0) = 0 "
                                         "and coalesce(I.RDB$STATISTICS, 0) = 0"));
      while (q.next())
        porTabela[q.value(0).toString()] << q.value(1).toString();
    }
    for (auto it = porTabela.cbegin(); it != porTabela.cend(); ++it) {
      QSqlQuery q(db);
      q.setForwardOnly(true);
      // Fetches at most one row, which is enough to tell an empty table apart.
      Sql::execOrThrow(q, QStringLiteral("select first 1 1 from %1").arg(Sql::quoteIdentifier(it.key())));
      if (!q.next())
        continue; // an empty table's indices have nothing to measure yet
      for (const QString& indice : it.value()) {
        QSqlQuery s(db);
        if (!Sql::execDirect(s, QStringLiteral("set statistics index %1").arg(Sql::quoteIdentifier(indice))))
          throw EDatabaseError(QStringLiteral("Não foi possível recalcular o índice %1.").arg(indice),
                               s.lastError().text());
        feitos << indice;
      }
    }
    // A throw before this line skips the commit and never traces the list in `feitos`.
    t.commit();
  } catch (const EDatabaseError& e) {
    SqlTrace::log(QStringLiteral("-- estatísticas dos índices mantidas: %1 %2").arg(e.message(), e.detail()));
    return;
  }
  if (!feitos.isEmpty())
    SqlTrace::log(QStringLiteral("-- estatísticas recalculadas: %1").arg(feitos.join(QStringLiteral(", "))));
}

} // namespace qv
