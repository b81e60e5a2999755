#pragma once

#include "framework/NSQLUpdate.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlDatabase>
#include <memory>

namespace qv {

// Rows of a detail page that the user changes but never adds or removes (adding and
// removing are refused without a word), each saved row written at once by the subclass.
class LinhasDetalhe {
public:
  virtual ~LinhasDetalhe();
  LinhasDetalhe(const LinhasDetalhe&) = delete;
  LinhasDetalhe& operator=(const LinhasDetalhe&) = delete;

  TNSimpleDataSet& sd() const { return *m_ds; }
  // Saves a row still in edit, then closes.
  void Fechar();

protected:
  LinhasDetalhe(QSqlDatabase db, const QString& sql);
  // Reads the rows for these parameters, in one reading transaction.
  void abrir(const QList<QPair<QString, QVariant>>& params);
  // The row whose column holds this id; -1 when none.
  int linhaDe(const QString& campo, int id) const;
  // Changes one value of a row and saves the row (which writes it); a refusal leaves the
  // row as it was and passes on.
  void alterar(int row, const QString& campo, const QVariant& valor);

  QSqlDatabase m_db;
  std::unique_ptr<TNSimpleDataSet> m_ds;
  TNSQLUpdate m_upd;
};

} // namespace qv
