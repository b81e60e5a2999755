/*
 * Declares the raw-material group form and its form class. The form owns its master dataset, its
 * incompatible-groups dataset and the boolean dictionary field for ICP; the class supplies
 * GrpProd_Id as the key and the list.
 */
#pragma once

#include "framework/NDBControls.h"
#include "framework/NDBGrid.h"
#include "framework/NdlgFicha.h"
#include "masterdata/CadastroGrpProd.h"
#include "masterdata/GruposIncompativeis.h"

#include <memory>

namespace qv {

class TNDBDicField;

// The record form of a raw-material group, with the groups it cannot be blended with.
class TfchGrpProd : public TNdlgFichaPags {
  Q_OBJECT
public:
  explicit TfchGrpProd(const TNContexto& ctx);
  ~TfchGrpProd() override;

  CadastroGrpProd& cadastro() { return *m_cad; }
  GruposIncompativeis& incompativeis() { return *m_icp; }
  bool PodeMudarPagina(bool allowed) override;

  QWidget* tsIcp;
  TNDBEdit* edtNome;
  TNDBMemo* memObs;
  TNDBGrid* grdIcp;
  TNDataSetModel* mdlIcp;

private:
  void paginaMostrada();

  std::unique_ptr<CadastroGrpProd> m_cad;
  std::unique_ptr<GruposIncompativeis> m_icp;
  std::unique_ptr<TNDBDicField> m_dicIcp;
  // Set and cleared only by paginaMostrada; true while the pairs dataset is open.
  bool m_icpAberto = false;
};

class TfchGrpProdClass : public TNFichaClass<TfchGrpProd> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("GrpProd_Id"); }
  void List() const override;
};

} // namespace qv
