#pragma once

#include "framework/NdlgFicha.h"
#include "framework/NdlgLista.h"

namespace qv {

class PaginaDependente;

// The supplier of raw materials, with the raw materials that name it.
class TfchForn : public TNdlgFichaPags {
  Q_OBJECT
public:
  explicit TfchForn(const TNContexto& ctx);

  TNSimpleDataSet* sdForn;
  PaginaDependente* pgProd;
};

class TfchFornClass : public TNFichaClass<TfchForn> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("Forn_Id"); }
  void List() const override;
};

// The list of suppliers.
class TlstForn : public TNdlgLista {
  Q_OBJECT
public:
  static const QString kSql;
  using TNdlgLista::TNdlgLista;
  void Preparar(const TNdlgFichaClass* ficha);
};

} // namespace qv
