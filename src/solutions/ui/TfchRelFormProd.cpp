#include "solutions/ui/TfchRelFormProd.h"

#include "solutions/RelFormProdSel.h"
#include "solutions/ui/TRelFormSelGrid.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace qv {

TfchRelFormProd::TfchRelFormProd(const TNContexto& ctx, int formId, int cliId, QWidget* parent)
    : TNdlgFicha(ctx, parent), m_sel(std::make_unique<RelFormProdSel>(ctx.conexao(), formId, cliId)) {
  setWindowTitle(QStringLiteral("Matérias-Primas da Solução"));
  m_sel->Abrir();
  dtsMestre->setDataSet(&m_sel->cdsRFP());
  RelFormProdSel* s = m_sel.get();
  TRelFormSelGrid::Fonte f{
      [s] { return s->count(); },
      [s](int r) { return s->cabecalho(r); },
      [s](int r) { return s->selecionado(r); },
      [s](int r) { return s->alternar(r); },
      {QStringLiteral("Matéria-Prima")},
      [s](int r, int) { return s->cabecalho(r) ? QStringLiteral("Grupo: ") + s->nome(r) : s->nome(r); }};
  grid = new TRelFormSelGrid(m_sel->cdsRFP(), std::move(f), this);
  corpo->addWidget(grid);
  btnApl->hide();
  // A refused row keeps the window open with the ticks as they were.
  btnOk->OnAction = [this] {
    if (salvarComAviso())
      done(QDialog::Accepted);
  };
  resize(420, 520);
}

TfchRelFormProd::~TfchRelFormProd() = default;

bool TfchRelFormProd::exb(const TNContexto& ctx, int formId, int cliId, QWidget* parent) {
  const auto dlg = std::make_unique<TfchRelFormProd>(ctx, formId, cliId, parent);
  const bool ok = dlg->exec() == QDialog::Accepted;
  return ok || dlg->Salvou();
}

void TfchRelFormProd::showEvent(QShowEvent* e) {
  if (!e->spontaneous())
    m_salvou = false;
  TNdlgFicha::showEvent(e);
}

void TfchRelFormProd::SalvarSelecoes() {
  m_salvou = true;
  m_sel->Salvar();
}

bool TfchRelFormProd::ConfirmarSalvarAntesBiblioteca() {
  if (!m_sel->pendente())
    return true;
  switch (prompter().askYesNoCancel(QString::fromUtf8(kMsgSalvarAntes))) {
  case Prompter::Answer::Cancel:
    return false;
  case Prompter::Answer::No:
    return true;
  case Prompter::Answer::Yes:
    break;
  }
  return salvarComAviso();
}

bool TfchRelFormProd::salvarComAviso() {
  try {
    SalvarSelecoes();
    return true;
  } catch (const EDatabaseError& e) {
    prompter().error(Dic ? Dic->GetErrMsg(e.message(), m_sel->ultimaGravacao()) : e.message());
    return false;
  }
}

void TfchRelFormProd::Reabrir() {
  m_sel->Abrir();
}

} // namespace qv
