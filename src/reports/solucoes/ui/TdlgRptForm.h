#pragma once

#include "framework/TNContexto.h"
#include "reports/solucoes/TdtmRptLstForm.h"

#include <QDialog>
#include <QList>

class QPushButton;

namespace qv {

class TframeSelForm;

// The choice of solutions for a solution report: one page "Selecione as Soluções" with
// the solutions by client and the selection buttons.
class TdlgRptSelForm : public QDialog {
  Q_OBJECT
public:
  TdlgRptSelForm(const TNContexto& ctx, const QString& caption, QWidget* parent = nullptr);

  // The keys of the ticked solutions.
  QList<int> chaves() const;
  // Refuses to close without a ticked solution.
  void accept() override;

  TframeSelForm* frame;
  QPushButton *btnSelTudo, *btnLimparSel, *btnInvSel, *btnOk, *btnCancelar;

protected:
  void showEvent(QShowEvent* e) override;

private:
  const TNContexto& m_ctx;
  bool m_aberto = false;
};

// Shows the analytic report of the solutions in the preview ("Relatório de Soluções
// Analítico"); the main window's dialog and the solution editor's "Analítico" use it.
void ExbRptForm(const TNContexto& ctx, const QList<int>& chaves, QWidget* parent = nullptr);
// Shows a listing of the solutions in the preview.
void ExbRptLstForm(const TNContexto& ctx, const QList<int>& chaves, TdtmRptLstForm::Conteudo conteudo,
                   QWidget* parent = nullptr);

// The main window's three solution report commands: the choice, then the report.
struct TdlgRptForm {
  static void Exb(const TNContexto& ctx, QWidget* parent = nullptr);
};
struct TdlgRptLstForm_Prod {
  static void Exb(const TNContexto& ctx, QWidget* parent = nullptr);
};
struct TdlgRptLstForm_Nutr {
  static void Exb(const TNContexto& ctx, QWidget* parent = nullptr);
};

} // namespace qv
