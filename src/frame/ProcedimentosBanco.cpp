#include "frame/ProcedimentosBanco.h"

#include "frame/SqlTrace.h"

#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <mutex>

namespace qv {

namespace {

struct Lidos {
  QVariant conexao; // the engine's handle of the opening they were read on
  QSet<QString> nomes;
};

std::mutex g_mutex;
QHash<QString, Lidos>& cache() {
  static QHash<QString, Lidos> c;
  return c;
}

} // namespace

bool ProcedimentosBanco::existe(const QSqlDatabase& db, const QString& nome) {
  if (!db.isOpen() || !db.driver())
    return false;
  // A connection closed and opened again (restore, conversion) gets a new handle.
  const QVariant handle = db.driver()->handle();
  const std::lock_guard lock(g_mutex);
  auto it = cache().find(db.connectionName());
  if (it == cache().end() || it->conexao != handle) {
    Lidos lidos{handle, {}};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (Sql::exec(q, QStringLiteral("select trim(rdb$procedure_name) from rdb$procedures "
                                    "where rdb$procedure_name starting with 'QV_'")))
      while (q.next())
        lidos.nomes.insert(q.value(0).toString().toUpper());
    it = cache().insert(db.connectionName(), lidos);
  }
  return it->nomes.contains(nome.toUpper());
}

void ProcedimentosBanco::esquecer() {
  const std::lock_guard lock(g_mutex);
  cache().clear();
}

} // namespace qv
