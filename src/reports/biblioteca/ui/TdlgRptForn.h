#pragma once

#include "reports/biblioteca/ui/TdlgRptDuasPaginas.h"

#include <QList>

class QTreeWidget;

namespace qv {

// "Relatório de Fornecedores e Matérias-Primas": suppliers, then raw-material groups, each
// ticked in a list where one click on the box toggles it.
class TdlgRptForn : public TdlgRptDuasPaginas {
  Q_OBJECT
public:
  explicit TdlgRptForn(const TNContexto& ctx, QWidget* parent = nullptr);
  static void Exb(const TNContexto& ctx, QWidget* parent = nullptr);

  QTreeWidget *grdForn, *grdGrpProd;
  QList<int> vetSelForn, vetSelGrpProd;

  // The keys of the ticked rows of a list.
  static QList<int> marcados(const QTreeWidget* grade);

protected:
  void showEvent(QShowEvent* e) override;
  bool conferir() override;

private:
  bool m_aberto = false;
};

} // namespace qv
