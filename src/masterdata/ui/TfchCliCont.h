/*
 * Declares the contact form, which owns its record helper and the dataset of clients behind its
 * lookup, and the form class keyed by CliCont_Id.
 */
#pragma once

#include "framework/NDBControls.h"
#include "framework/NDBLookupComboBox.h"
#include "framework/NdlgFicha.h"

#include <memory>

namespace qv {

class CadastroCliCont;

// A contact person of a client.
class TfchCliCont : public TNdlgFicha {
  Q_OBJECT
public:
  explicit TfchCliCont(const TNContexto& ctx);
  ~TfchCliCont() override;

  // The clients dataset is opened here, ahead of the base preparation.
  void PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues) override;

  TNDBEdit* edtNome;
  TNDBLookupComboBox* lkpCli;

private:
  std::unique_ptr<CadastroCliCont> m_cad;
  // This is owned here, not by the lookup.
  std::unique_ptr<TNSimpleDataSet> m_sdCli;
};

class TfchCliContClass : public TNFichaClass<TfchCliCont> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("CliCont_Id"); }
};

} // namespace qv
