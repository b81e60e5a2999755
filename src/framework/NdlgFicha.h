#pragma once

#include "framework/NDBBitBtn.h"
#include "framework/NdlgBaseFicha.h"

class QFrame;
class QTabWidget;
class QVBoxLayout;

namespace qv {

// Record form with the button bar OK / Cancel / Apply and the question on closing.
class TNdlgFicha : public TNdlgBaseFicha {
  Q_OBJECT
public:
  static const QString kMsgSalvarAlteracoes;

  explicit TNdlgFicha(const TNContexto& ctx, QWidget* parent = nullptr);

  QWidget* panelB;
  TNDBBitBtn* btnOk;
  TNDBBitBtn* btnCcl;
  TNDBBitBtn* btnApl;
  // Where subclasses place their controls.
  QVBoxLayout* corpo;

  // Asks to save a pending inclusion before leaving; false when the user said No.
  bool ConfirmarSalvarInclusao();
  // The close check: false keeps the window open.
  virtual bool FormCloseQuery();

  void reject() override;

protected:
  void closeEvent(QCloseEvent* e) override;
  QVBoxLayout* m_root;
};

// Record form with pages: the first holds the master record, the others detail data
// written at once. Leaving the first page saves the master record.
class TNdlgFichaPags : public TNdlgFicha {
  Q_OBJECT
public:
  explicit TNdlgFichaPags(const TNContexto& ctx, QWidget* parent = nullptr);

  QTabWidget* pgc;
  QWidget* pgMestre;

  // Whether the active page may change; the base judges only leaving the first page.
  virtual bool PodeMudarPagina(bool allowed);
  bool SalvarMestre();
  bool FormCloseQuery() override;
  // The text of the last balloon hint shown (empty when none).
  QString ultimaDica() const { return m_dica; }

protected:
  void showEvent(QShowEvent* e) override;

private:
  void paginaMudou(int index);
  int m_paginaAtual = 0;
  bool m_voltando = false;
  QString m_dica;
};

} // namespace qv
