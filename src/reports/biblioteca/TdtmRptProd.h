#pragma once

#include "reports/Relatorio.h"

#include <QList>
#include <QSqlDatabase>

namespace qv {

// The main library's nutrient contents as a cross table: the chosen raw materials (with
// group, supplier and cost in reais) against the chosen nutrients by group and order.
class TdtmRptProd {
public:
  // Neither list may be empty; the rate turns dollar costs into reais.
  TdtmRptProd(QSqlDatabase db, const QList<int>& vetAlim, const QList<int>& vetNutr, double cotDolar);
  Relatorio relatorio() const;
  static QString nome();

private:
  Linhas m_linhas;
};

// One client's own library against the chosen nutrients.
class TdtmRptCliProd {
public:
  TdtmRptCliProd(QSqlDatabase db, int cliId, const QList<int>& vetNutr, double cotDolar);
  Relatorio relatorio() const;

private:
  QString m_cliente;
  Linhas m_linhas;
};

} // namespace qv
