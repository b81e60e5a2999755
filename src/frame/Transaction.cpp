/*
 * Nests Transaction objects by keeping a depth, a doomed flag and a serial as dynamic properties
 * on the connection's driver. Only the object made at depth zero starts and ends the real
 * transaction. An inner object destroyed without commit dooms the transaction, so the outer commit
 * throws.
 */
#include "frame/Transaction.h"

#include "data/EUserException.h"
#include "frame/SqlTrace.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

namespace qv {

namespace {

// The nesting depth lives on the connection's driver, so it belongs to that connection
// and dies with it.
const char* const kDepth = "qvTransactionDepth";
// Set when an inner step gave up: the outer transaction must not commit half the work.
const char* const kDoomed = "qvTransactionDoomed";
const char* const kSerial = "qvTransactionSerial";

int depth(const QSqlDatabase& db) {
  return db.driver() ? db.driver()->property(kDepth).toInt() : 0;
}
void setDepth(const QSqlDatabase& db, int d) {
  if (db.driver())
    db.driver()->setProperty(kDepth, d);
}

} // namespace

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db)) {
  const int d = depth(m_db);
  m_outermost = d == 0;
  if (m_outermost) {
    if (!m_db.transaction())
      throw EDatabaseError(QStringLiteral("Não foi possível iniciar a transação."), m_db.lastError().text());
    SqlTrace::log(QStringLiteral("START TRANSACTION"));
    static quint64 proxima = 0;
    // The static counter is pre-incremented, so a real transaction never gets 0, which serial()
    // keeps for the case where none is open.
    m_db.driver()->setProperty(kSerial, ++proxima);
  }
  setDepth(m_db, d + 1);
}

Transaction::~Transaction() {
  if (m_done)
    return;
  setDepth(m_db, depth(m_db) - 1);
  if (m_outermost) {
    m_db.rollback();
    // The doomed flag is cleared here, so the next transaction on this connection starts clean.
    m_db.driver()->setProperty(kDoomed, false);
    SqlTrace::log(QStringLiteral("ROLLBACK"));
  } else if (m_db.driver()) {
    m_db.driver()->setProperty(kDoomed, true);
  }
}

void Transaction::commit() {
  if (m_done)
    return;
  if (m_outermost) {
    if (m_db.driver()->property(kDoomed).toBool())
      throw EDatabaseError(
          QStringLiteral("A transação não foi confirmada porque uma de suas etapas falhou."));
    if (!m_db.commit())
      throw EDatabaseError(QStringLiteral("Não foi possível confirmar a transação."),
                           m_db.lastError().text());
    SqlTrace::log(QStringLiteral("COMMIT"));
  }
  // This is reached only after a successful commit, so a refused or doomed commit still rolls back
  // in the destructor.
  m_done = true;
  setDepth(m_db, depth(m_db) - 1);
}

bool Transaction::isOpen(const QSqlDatabase& db) {
  return depth(db) > 0;
}

quint64 Transaction::serial(const QSqlDatabase& db) {
  return isOpen(db) ? db.driver()->property(kSerial).toULongLong() : 0;
}

} // namespace qv
