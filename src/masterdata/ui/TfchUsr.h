/*
 * Declares the user record form and its class object. The form exposes its widgets, the master
 * dataset and the solutions page as public pointers, while the owned company dataset and the
 * confirmation refill stay private. TfchUsrClass keys records by Usr_Id and lists users with
 * kSqlLista.
 */
#pragma once

#include "framework/NDBControls.h"
#include "framework/NDBLookupComboBox.h"
#include "framework/NdlgFicha.h"

#include <memory>

namespace qv {

class PaginaDependente;

// The user, a technician who signs solutions, with the solutions they signed.
class TfchUsr : public TNdlgFichaPags {
  Q_OBJECT
public:
  explicit TfchUsr(const TNContexto& ctx);
  ~TfchUsr() override;

  void PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues) override;

  TNSimpleDataSet* sdUsr;
  TNDBEdit *edtNome, *edtLogin, *edtSenha;
  QLineEdit* edtConfSenha;
  TNDBLookupComboBox* lkpEmp;
  TNDBCheckBox* chkPadrao;
  PaginaDependente* pgForm;

private:
  void confirmacaoDaSenhaGravada();
  std::unique_ptr<TNSimpleDataSet> m_sdEmp;
};

class TfchUsrClass : public TNFichaClass<TfchUsr> {
public:
  using TNFichaClass::TNFichaClass;
  static const QString kSqlLista;
  QString DefaultKeyFields() const override { return QStringLiteral("Usr_Id"); }
  void List() const override;
};

} // namespace qv
