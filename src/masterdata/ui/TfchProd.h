#pragma once

#include "framework/NDBControls.h"
#include "framework/NDBGrid.h"
#include "framework/NDBLookupComboBox.h"
#include "framework/NdlgFicha.h"
#include "masterdata/CadastroProd.h"
#include "masterdata/ComposicaoProd.h"

#include <functional>
#include <memory>

class QPushButton;

namespace qv {

// The record form of a raw material of the main library: its data and, on the second
// page, its nutrient composition, written row by row.
class TfchProd : public TNdlgFichaPags {
  Q_OBJECT
public:
  explicit TfchProd(const TNContexto& ctx);
  ~TfchProd() override;

  CadastroProd& cadastro() { return *m_cad; }
  ComposicaoProd& composicao() { return *m_comp; }

  void PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues) override;
  // Writes a converted value into the current nutrient row, only while the composition
  // page is the one shown; false when it was dropped.
  bool CopiarParaComposicao(const QVariant& valor);
  void ConversorUnidades();

  QWidget* tsComposicao;
  TNDBEdit *edtNome, *edtCod, *edtCusto, *edtUsoMax;
  TNDBLookupComboBox *lkpForn, *lkpGrp;
  TNDBTextCombo* cmbMoeda;
  TNDBCheckBox *chkMacro, *chkMicro;
  TNDBMemo* memObs;
  TNDBGrid* grdComposicao;
  TNDataSetModel* mdlComposicao;
  QPushButton* btnConversor;

private:
  void formatarMestre(TNDataSet& ds);
  void formatarComposicao(TNDataSet& ds);
  void paginaMostrada();

  std::unique_ptr<CadastroProd> m_cad;
  std::unique_ptr<ComposicaoProd> m_comp;
  std::unique_ptr<TNSimpleDataSet> m_sdForn, m_sdGrp;
  bool m_composicaoAberta = false;
};

class TfchProdClass : public TNFichaClass<TfchProd> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("Prod_Id"); }
  void List() const override;
};

} // namespace qv
