#pragma once

#include "framework/NdlgFicha.h"
#include "framework/NdlgLista.h"

class QPushButton;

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
  explicit TlstForn(const TNContexto& ctx, QWidget* parent = nullptr);
  void Preparar(const TNdlgFichaClass* ficha);
  void AtualizarBotoes() override;

  // The current supplier's report with its raw materials.
  QPushButton* btnRelatorio;
};

} // namespace qv
