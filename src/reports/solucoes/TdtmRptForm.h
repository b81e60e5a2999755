#pragma once

#include "reports/Relatorio.h"

#include <QList>
#include <QSqlDatabase>

namespace qv {

// The analytic report of one or more stored solutions: each on a page of its own with its
// header block, resulting composition, raw materials, the two pie charts and the
// compositions of the raw materials used. It reads only stored results.
class TdtmRptForm {
public:
  static QString titulo() { return QStringLiteral("Relatório de Soluções Analítico"); }

  // Reads the chosen solutions and everything the report shows of them.
  TdtmRptForm(QSqlDatabase db, const QList<int>& chaves);

  // The report, laid out from what was read.
  Relatorio relatorio() const;

private:
  struct Dados;
  std::shared_ptr<const Dados> m_dados;
};

} // namespace qv
