#pragma once

#include "framework/NDBControls.h"
#include "framework/NdlgFicha.h"

#include <QSqlDatabase>

// A small client editor built on the framework, as the real editors are.
class TfchCliTeste : public qv::TNdlgFicha {
  Q_OBJECT
public:
  explicit TfchCliTeste(const qv::TNContexto& ctx);
  qv::TNSimpleDataSet* sdCli;
  qv::TNDBEdit* edtNome;
  qv::TNDBEdit* edtRS;
};

class TfchCliTesteClass : public qv::TNFichaClass<TfchCliTeste> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("Cli_Id"); }
};

// The same form without a default key.
class TfchSemChave : public qv::TNFichaClass<TfchCliTeste> {
public:
  using TNFichaClass::TNFichaClass;
};
