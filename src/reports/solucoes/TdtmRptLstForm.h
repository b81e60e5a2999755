#pragma once

#include "reports/Relatorio.h"

#include <QList>
#include <QSqlDatabase>
#include <memory>

namespace qv {

// A listing of stored solutions ordered by client and name, each as one block kept on a
// page: its header line and either its raw materials or its nutrient composition.
class TdtmRptLstForm {
public:
  enum class Conteudo { MateriasPrimas, Nutrientes };

  TdtmRptLstForm(QSqlDatabase db, const QList<int>& chaves, Conteudo conteudo);

  // The title printed on the report, and the preview's caption.
  QString titulo() const;
  QString legenda() const;
  Relatorio relatorio() const;

private:
  struct Dados;
  Conteudo m_conteudo;
  std::shared_ptr<const Dados> m_dados;
};

// The listing with each solution's raw materials.
class TdtmRptLstForm_Prod : public TdtmRptLstForm {
public:
  TdtmRptLstForm_Prod(QSqlDatabase db, const QList<int>& chaves)
      : TdtmRptLstForm(std::move(db), chaves, Conteudo::MateriasPrimas) {}
};

// The listing with each solution's nutrient composition.
class TdtmRptLstForm_Nutr : public TdtmRptLstForm {
public:
  TdtmRptLstForm_Nutr(QSqlDatabase db, const QList<int>& chaves)
      : TdtmRptLstForm(std::move(db), chaves, Conteudo::Nutrientes) {}
};

} // namespace qv
