#pragma once

#include "framework/NDBControls.h"
#include "framework/NdlgFicha.h"

#include <QSqlDatabase>

// The record form the list tests open: a client's name.
class TfchCliLista : public qv::TNdlgFicha {
  Q_OBJECT
public:
  explicit TfchCliLista(const qv::TNContexto& ctx);
  qv::TNSimpleDataSet* sdCli;
  qv::TNDBEdit* edtNome;
};

class TfchCliListaClass : public qv::TNFichaClass<TfchCliLista> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("Cli_Id"); }
};
