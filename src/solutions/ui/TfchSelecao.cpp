/*
 * Shared base for the tick-list dialogs. A subclass calls montar with its opened chooser and that
 * chooser's row set. OK runs salvarComAviso and closes only when the save succeeded. m_salvou
 * records whether SalvarSelecoes ran during the current showing, so exibir can report success even
 * after Cancel. confirmarSalvarAntes lets a subclass save before it opens another window, with
 * database errors shown instead of thrown.
 */
#include "solutions/ui/TfchSelecao.h"

#include "solutions/SelecaoFormulacao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qv {

TfchSelecao::TfchSelecao(const TNContexto& ctx, QWidget* parent) : TNdlgFicha(ctx, parent) {
  // Only OK saves here, or a subclass's own save before another window.
  btnApl->hide();
  // A refused row keeps the window open with the ticks as they were.
  btnOk->OnAction = [this] {
    if (salvarComAviso())
      done(QDialog::Accepted);
  };
}

void TfchSelecao::montar(SelecaoFormulacao& sel, TNSimpleDataSet& linhas, TRelFormSelGrid::Fonte fonte) {
  m_sel = &sel;
  dtsMestre->setDataSet(&linhas);
  grid = new TRelFormSelGrid(linhas, std::move(fonte), this);
  // A dozen rows stay readable at the window's smallest size.
  grid->setMinimumHeight(12 * grid->verticalHeader()->defaultSectionSize());
  corpo->addWidget(grid);
}

QPushButton* TfchSelecao::botaoNaBarra(const QString& texto) {
  auto* b = new QPushButton(texto, panelB);
  b->setAutoDefault(false);
  // m_botoesNaBarra counts the buttons already inserted, so each new one goes at the next index
  // from the left: the first at 0, the second at 1.
  static_cast<QHBoxLayout*>(panelB->layout())->insertWidget(m_botoesNaBarra++, b);
  return b;
}

bool TfchSelecao::exibir() {
  const bool ok = exec() == QDialog::Accepted;
  return ok || Salvou();
}

void TfchSelecao::showEvent(QShowEvent* e) {
  // Only a show the program asks for, as each exec does, resets the flag; a spontaneous show from
  // the window system keeps it.
  if (!e->spontaneous())
    m_salvou = false;
  TNdlgFicha::showEvent(e);
}

void TfchSelecao::SalvarSelecoes() {
  m_salvou = true;
  m_sel->Salvar();
}

bool TfchSelecao::confirmarSalvarAntes(const QString& pergunta) {
  if (!m_sel->pendente())
    return true;
  switch (prompter().askYesNoCancel(pergunta)) {
  case Prompter::Answer::Cancel:
    return false;
  case Prompter::Answer::No:
    return true;
  case Prompter::Answer::Yes:
    break;
  }
  return salvarComAviso();
}

bool TfchSelecao::salvarComAviso() {
  try {
    SalvarSelecoes();
    return true;
  } catch (const EDatabaseError& e) {
    // With a dictionary, the message is built by GetErrMsg from the database text and the
    // chooser's last write; otherwise the raw database text is shown.
    prompter().error(Dic ? Dic->GetErrMsg(e.message(), m_sel->ultimaGravacao()) : e.message());
    return false;
  }
}

} // namespace qv
