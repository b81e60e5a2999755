#pragma once

#include "framework/NDBControls.h"
#include "framework/NdlgFicha.h"

#include <QSqlDatabase>

// The record form the solution-list tests open: a solution's name.
class TfchFormTeste : public qv::TNdlgFicha {
  Q_OBJECT
public:
  explicit TfchFormTeste(const qv::TNContexto& ctx);
  qv::TNSimpleDataSet* sdForm;
  qv::TNDBEdit* edtNome;
};

class TfchFormTesteClass : public qv::TNFichaClass<TfchFormTeste> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("Form_Id"); }
};
