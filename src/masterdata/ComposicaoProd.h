#pragma once

#include "masterdata/LinhasDetalhe.h"

#include <QStringList>

namespace qv {

// The nutrient composition of one raw material: every nutrient is a row, in display
// order, whether the raw material has a quantity of it or not. Each saved row is written
// at once in its own transaction: a quantity where there was none inserts, a changed one
// updates, a cleared one deletes and an unchanged one writes nothing. Rows can be neither
// added nor removed.
class ComposicaoProd : public LinhasDetalhe {
public:
  static constexpr double kQtMax = 1e9;

  // Where a composition is kept: the table, the keys of its owner (each also the name of a
  // parameter of the reading) and the quantity column. NUTR_ID completes the key.
  struct Tabela {
    QString tabela;
    QStringList dono;
    QString qt;
  };

  explicit ComposicaoProd(QSqlDatabase db);

  void Abrir(int prodId);
  TNSimpleDataSet& sdRPN() const { return sd(); }
  int prodId() const { return m_prodId; }
  // The row of a nutrient; -1 when it is not listed.
  int linhaNutr(int nutrId) const { return linhaDe(QStringLiteral("NUTR_ID1"), nutrId); }
  // Types a quantity into a row (NULL clears it) and saves the row.
  void definirQt(int row, const QVariant& qt);
  UpdateKind ultimaGravacao() const { return m_ultimaGravacao; }

protected:
  ComposicaoProd(QSqlDatabase db, const Tabela& t);
  // Before a row is saved: a quantity gets the row's keys.
  virtual void antesDeGravar(TNDataSet& ds);
  // In the write's transaction, after the row is written.
  virtual void aposGravar() {}

  int m_prodId = 0;
  const QString m_qt;

private:
  void gravar(const TNDelta& delta, bool& applied);

  UpdateKind m_ultimaGravacao = UpdateKind::Modify;
};

} // namespace qv
