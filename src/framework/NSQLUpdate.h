#pragma once

#include "framework/NDelta.h"
#include "framework/NProvider.h"

#include <QSqlDatabase>
#include <functional>
#include <vector>

namespace qv {

class TNSimpleDataSet;

struct TNSqlParam {
  QString name;
  QVariant value; // a NULL of the column's type for a NULL value
};

// Writes one pending row to one table with a generated INSERT, UPDATE or DELETE; the
// table and column names come from the program, the values are always bound.
class TNSQLUpdate {
public:
  TNSQLUpdate() = default;

  // The source whose fields carry the provider flags; setting one clears the other.
  void SetDataSetProvider(TNProvider* provider);
  void SetSimpleDataSet(TNSimpleDataSet* ds);

  QString FieldNames() const { return m_fieldNames; }
  void setFieldNames(const QString& names);
  QString TableName;
  std::function<void(TNSQLUpdate&)> BeforeExecute, AfterExecute;

  QSqlDatabase SQLConnection() const;
  TNDataSet* DataSet() const;
  TNUpdateMode UpdateMode() const;
  const QString& SQL() const { return m_sql; }
  const QList<TNSqlParam>& Params() const { return m_params; }
  UpdateKind LastUpdateKind() const { return m_kind; }
  int RowsAffected() const { return m_rowsAffected; }

  void Apply(UpdateKind kind, const TNDelta& delta);
  // Builds the statement and its parameters without executing (what Apply would send).
  void Build(UpdateKind kind, const TNDelta& delta);

private:
  int flagsOf(const QString& name) const;
  void buildInsert(const TNDelta& delta);
  void buildDelete(const TNDelta& delta);
  void buildModify(const TNDelta& delta);
  bool inWhere(const TNDeltaField& f, int flags, bool changedCounts) const;
  void TrocarNulosWhere();
  void execute();

  TNProvider* m_provider = nullptr;
  TNSimpleDataSet* m_simple = nullptr;
  QString m_fieldNames;
  QString m_sql;
  QList<TNSqlParam> m_params;
  UpdateKind m_kind = UpdateKind::Modify;
  int m_rowsAffected = 0;
};

// Applies one or several components for one row, in reverse order for deletions, inside
// one transaction when asked (joining one already open on the connection).
void AplicarNSQLUpdate(UpdateKind kind, const TNDelta& delta, TNSQLUpdate& update, bool useTransaction);
void AplicarNSQLUpdates(UpdateKind kind, const TNDelta& delta, const std::vector<TNSQLUpdate*>& updates,
                        bool useTransaction);

// 0 unchanged, 1 modified, 2 NULL to a value (insert), 3 a value to NULL (delete).
int ClassificarAlteracao(const TNDeltaField& field);
// The new value when there is one, else the old value.
QVariant ValorAtual(const TNDeltaField& field);

} // namespace qv
