#pragma once

#include "framework/NDBControls.h"
#include "framework/NdlgFicha.h"
#include "framework/NdlgLista.h"

class QPushButton;

namespace qv {

class PaginaDependente;

// The user's own firm, shown on reports and in the main window, with its users.
class TfchEmp : public TNdlgFichaPags {
  Q_OBJECT
public:
  explicit TfchEmp(const TNContexto& ctx);

  TNSimpleDataSet* sdEmp;
  TNDBEdit* edtLogo;
  QPushButton* btnProcurar;
  PaginaDependente* pgUsr;

  // Chooses the logo's picture file; the record is put into edit to take it.
  void ProcurarLogo();
};

class TfchEmpClass : public TNFichaClass<TfchEmp> {
public:
  using TNFichaClass::TNFichaClass;
  QString DefaultKeyFields() const override { return QStringLiteral("Emp_Id"); }
  void List() const override;
};

// The list of companies: a second company is refused.
class TlstEmp : public TNdlgLista {
  Q_OBJECT
public:
  static const QString kSql;
  explicit TlstEmp(const TNContexto& ctx, QWidget* parent = nullptr);
  void Preparar(const TNdlgFichaClass* ficha);
};

} // namespace qv
