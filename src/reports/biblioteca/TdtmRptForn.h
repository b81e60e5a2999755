#pragma once

#include "reports/Relatorio.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>

namespace qv {

// The suppliers' registration data, one block each, with (when asked for) the cross table
// of each supplier's raw materials under its block.
class TdtmRptForn {
public:
  // Every supplier (fornId 0) or one; with or without their raw materials, of any group
  // (those without a group under an empty heading, after the others).
  static TdtmRptForn porFornecedor(QSqlDatabase db, bool prod, int fornId, double cotDolar);
  // The chosen suppliers, each with its raw materials of the chosen groups.
  static TdtmRptForn selecao(QSqlDatabase db, const QList<int>& vetForn, const QList<int>& vetGrpProd,
                             double cotDolar);

  QString titulo() const;
  Relatorio relatorio() const;

private:
  TdtmRptForn(QSqlDatabase db, bool prod, const QString& filtroForn, const QString& filtroGrupos, double cotDolar);

  bool m_detProd = false;
  Linhas m_fornecedores;
  QHash<int, Linhas> m_materias; // per supplier
};

} // namespace qv
