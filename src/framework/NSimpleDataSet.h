#pragma once

#include "framework/NDataSet.h"
#include "framework/NProvider.h"

#include <QSqlDatabase>
#include <memory>

namespace qv {

// The in-memory dataset most forms use: its own statement and provider on a connection.
// Opening runs the statement with its bound parameters and keeps the rows in memory;
// ApplyUpdates writes the pending changes back through the provider.
class TNSimpleDataSet : public TNDataSet {
  Q_OBJECT
public:
  explicit TNSimpleDataSet(QSqlDatabase db = {}, QObject* parent = nullptr);
  ~TNSimpleDataSet() override;

  TNProvider& DataSetProvider() const { return *m_provider; }
  void setConnection(QSqlDatabase db) { m_provider->Connection = std::move(db); }
  QSqlDatabase Connection() const { return m_provider->Connection; }
  void setCommandText(const QString& sql) { m_provider->CommandText = sql; }
  TNParams& Params() const { return m_provider->Params; }

protected:
  void doOpen() override;
  TNProvider* ownProvider() const override { return m_provider.get(); }

private:
  void defineFields(const class QSqlRecord& rec, QVector<int>& columnOf);
  void markKeyFields();

  std::unique_ptr<TNProvider> m_provider;
  // Where each field's column sits in the result of the statement last opened: asking the
  // driver for the columns costs one catalogue query per NUMERIC column, and a statement's
  // columns do not change while the program runs.
  QString m_columnsSql;
  QVector<int> m_columnOf;
  // The statement as prepared for the last open: reopened in the same transaction (a
  // prepared statement belongs to the transaction it was prepared in), it runs again
  // without another prepare.
  struct Preparada {
    std::unique_ptr<class QSqlQuery> query;
    QString sql;
    QString conexao;
    quint64 transacao = 0;
  };
  Preparada m_preparada;
};

} // namespace qv
