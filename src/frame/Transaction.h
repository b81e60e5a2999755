#pragma once

#include <QSqlDatabase>

namespace qv {

// A database transaction as an object: it rolls back in its destructor unless commit()
// was called. A Transaction made while another is open on the same connection joins it,
// and only the outermost one commits, so an operation that commits once can be made of
// steps that would each commit on their own.
class Transaction {
public:
  explicit Transaction(QSqlDatabase db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Throws EDatabaseError when the engine refuses the commit.
  void commit();
  bool outermost() const { return m_outermost; }

  // Whether a transaction object is open on this connection.
  static bool isOpen(const QSqlDatabase& db);
  // A number that tells the outermost transaction open on this connection from any other
  // (0 when none is open): a statement prepared in one may be reused while it stays open.
  static quint64 serial(const QSqlDatabase& db);

private:
  QSqlDatabase m_db;
  bool m_outermost = false;
  bool m_done = false;
};

} // namespace qv
