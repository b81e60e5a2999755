#pragma once

#include "framework/NSimpleDataSet.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

namespace qv {

// One row of a register as its record form edits it: read with the names of what it
// refers to, a new key from the register's generator when first saved, only the table's
// own columns written, and a delete that takes along the child rows the schema does not
// cascade, in the same transaction (a refused delete keeps them all).
class RegistroMestre {
public:
  struct Definicao {
    QString sql;        // one row, with the key as parameter
    QString tabela;     // the table written
    QString chave;      // key column, also the parameter's name
    QString gerador;    // generator of new keys
    QStringList filhos; // "TABELA.COLUNA" rows deleted with the row (by key)
    QStringList obrigatorios;
    // A form's own checks before the row is saved (throw to refuse), and its field rules
    // once the row is read; both optional, beside the subclass hooks below.
    std::function<void(TNDataSet&)> conferir = {};
    std::function<void(TNDataSet&)> aposAbrir = {};
  };

  RegistroMestre(QSqlDatabase db, Definicao def);
  virtual ~RegistroMestre();
  RegistroMestre(const RegistroMestre&) = delete;
  RegistroMestre& operator=(const RegistroMestre&) = delete;

  TNSimpleDataSet& sd() const { return *m_ds; }
  // Null until the row was saved once.
  QVariant chave() const;

protected:
  // A subclass's checks before the row is saved (after the key is taken); throw to refuse.
  virtual void antesDeGravar(TNDataSet& ds) { Q_UNUSED(ds); }
  // A subclass's field rules (ranges, read-only columns) once the row is read.
  virtual void aposAbrir(TNDataSet& ds) { Q_UNUSED(ds); }
  QSqlDatabase m_db;

private:
  void gravar(const TNDelta& delta, UpdateKind kind, bool& applied);

  Definicao m_def;
  std::unique_ptr<TNSimpleDataSet> m_ds;
  QStringList m_colunas;
};

} // namespace qv
