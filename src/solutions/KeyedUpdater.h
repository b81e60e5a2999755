#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace qv {

class TNDelta;
struct TNDeltaField;
class TNSimpleDataSet;

// Writes the modified rows of a dataset to one table, located by key, naming only the
// changed columns it may write. Each distinct statement is prepared once and reused,
// so a run over many rows costs one prepare per shape, not one per row.
class KeyedUpdater {
public:
  KeyedUpdater(QSqlDatabase db, QString table, QStringList keyFields, QStringList writable);
  KeyedUpdater(const KeyedUpdater&) = delete;
  KeyedUpdater& operator=(const KeyedUpdater&) = delete;

  // Makes this object write the dataset's modifications (insertions and deletions stay
  // with the dataset's own provider).
  void attach(TNSimpleDataSet& ds);
  // Writes one modification inside a transaction that joins an open one.
  void write(const TNDelta& delta);
  // A prepared statement belongs to the transaction it was prepared in: the owner calls
  // this when it starts a new one.
  void novaTransacao() { m_cache.clear(); }
  // When the rows were read in the transaction that writes them, every writable column
  // holds what is stored: a changed row may then be written whole, by one statement
  // that serves every row (prepared once, not once per set of changed columns). Rows
  // read earlier keep naming only their changed columns, so that another user's change
  // to a column this program did not touch is not overwritten.
  void setLinhasDaTransacao(bool on) { m_linhasDaTransacao = on; }

private:
  // The statement that sets the writable columns whose bits are on.
  QSqlQuery& statement(quint64 colunas);
  const TNDeltaField* campo(const TNDelta& delta, int coluna);

  QSqlDatabase m_db;
  QString m_table;
  QStringList m_keys;
  QStringList m_writable;
  std::map<quint64, std::unique_ptr<QSqlQuery>> m_cache;
  std::vector<int> m_posicao; // where each writable column was last found in a change
  bool m_linhasDaTransacao = false;
};

} // namespace qv
