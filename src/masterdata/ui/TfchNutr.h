/*
 * Declares the nutrient form, the nutrient-group form, their form classes and the group list. Each
 * form owns the dataset it edits, and the nutrient form also owns the groups its lookup offers.
 * Each form class supplies its key field and opens its list.
 */
#pragma once

#include "framework/NDBControls.h"
#include "framework/NDBLookupComboBox.h"
#include "framework/NdlgFicha.h"
#include "framework/NdlgLista.h"
#include "masterdata/CadastroNutr.h"

#include <memory>

class QLabel;
class QPushButton;

namespace qv {

// The record form of a nutrient.
class TfchNutr : public TNdlgFicha {
  Q_OBJECT
public:
  explicit TfchNutr(const TNContexto& ctx);
  ~TfchNutr() override;
  void PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues) override;

  CadastroNutr& cadastro() { return *m_cad; }
  TNDBEdit *edtNome, *edtAbrev, *edtOrdem;
  TNDBTextCombo *cmbUnid, *cmbUnidAdub;
  TNDBCheckBox *chkObrig, *chkPadrao;
  TNDBLookupComboBox* lkpGrpNutr;
  TNDBMemo* memDesc;

private:
  std::unique_ptr<CadastroNutr> m_cad;
  // The groups offered by lkpGrpNutr; PrepararDataSet opens it before the record is loaded.
  std::unique_ptr<TNSimpleDataSet> m_sdGrp;
};

class TfchNutrClass : public TNFichaClass<TfchNutr> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("Nutr_Id"); }
  void List() const override;
};

// The record form of a nutrient group and its colour.
class TfchGrpNutr : public TNdlgFicha {
  Q_OBJECT
public:
  explicit TfchGrpNutr(const TNContexto& ctx);
  ~TfchGrpNutr() override;

  CadastroGrpNutr& cadastro() { return *m_cad; }
  // Connected to btnCor; it writes the chosen colour into the record.
  void SelecionarCor();
  TNDBEdit *edtNome, *edtCor, *edtOrdem;
  QPushButton* btnCor;
  // Painted by mostrarCor from GRPNUTR_COR, or with the window background when there is no colour.
  QLabel* lblAmostraCor;

private:
  void mostrarCor();
  std::unique_ptr<CadastroGrpNutr> m_cad;
};

class TfchGrpNutrClass : public TNFichaClass<TfchGrpNutr> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("GrpNutr_Id"); }
  void List() const override;
};

// The list of nutrient groups, each colour shown on its own background.
class TlstGrpNutr : public TNdlgLista {
  Q_OBJECT
public:
  explicit TlstGrpNutr(const TNContexto& ctx, QWidget* parent = nullptr);
};

} // namespace qv
