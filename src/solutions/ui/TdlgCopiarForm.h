#pragma once

#include "framework/TNContexto.h"
#include "solutions/SolutionCopier.h"

#include <QDialog>
#include <QSqlDatabase>
#include <exception>
#include <memory>

class QLineEdit;
class QPushButton;

namespace qv {

class TNDataSource;
class TNDBEdit;
class TNDBLookupComboBox;
class TNSimpleDataSet;

// "Clonar Formulação": copies one solution under a new name, for its client or another.
// The rules live in SolutionCopier; the window shows the origin and edits the destination.
class TdlgCopiarForm : public QDialog, public TNComContexto {
  Q_OBJECT
public:
  TdlgCopiarForm(const TNContexto& ctx, int origFormId, QWidget* parent = nullptr);
  ~TdlgCopiarForm() override;

  // Shows the dialog for one solution; the new solution's key, or 0 when cancelled.
  // Database errors of the copy pass on to the caller.
  static int Exb(const TNContexto& ctx, int origFormId, QWidget* parent = nullptr);

  SolutionCopier& copier() { return *m_copier; }
  int novoFormId() const { return m_novoFormId; }

  QLineEdit* edtOrigCli;
  QLineEdit* edtOrigNome;
  TNDBEdit* edtNome;
  TNDBLookupComboBox* cbxCli;
  TNSimpleDataSet* sdCli;
  TNDataSource* dtsDest;
  QPushButton* btnOk;
  QPushButton* btnCcl;

  void accept() override;
  void reject() override;

private:
  QWidget* criarOrigem();
  QWidget* criarDestino();

  std::unique_ptr<SolutionCopier> m_copier;
  int m_novoFormId = 0;
  std::exception_ptr m_erro;
};

} // namespace qv
