/*
 * Runs the record form's button bar and its close check, and keeps the paged form's detail pages
 * behind a saved master record. The OK, Cancel and Apply buttons share the master data source; OK
 * and Apply call Salvar, while Cancel drops pending changes. The Esc key and the window's close
 * button both go through FormCloseQuery, which asks whether to save, cancel or discard when the
 * record is being edited. On the paged form each tab change is checked after it happens: leaving
 * the master page saves it, and a refused change is undone. m_voltando marks tab changes that the
 * form makes itself, so these are not judged.
 */
#include "framework/NdlgFicha.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace qv {

const QString TNdlgFicha::kMsgSalvarAlteracoes = QStringLiteral("Deseja salvar as alterações antes de sair?");

namespace {
// Edit and Insert are the only states that hold unsaved input; Browse and the others need no
// question.
bool editando(const TNDataSource* src) {
  return src->State() == TNDataSetState::Edit || src->State() == TNDataSetState::Insert;
}
} // namespace

TNdlgFicha::TNdlgFicha(const TNContexto& ctx, QWidget* parent) : TNdlgBaseFicha(ctx, parent) {
  // Body above (it takes all extra height), then a 3-pixel line, then the right-aligned button
  // bar.
  m_root = new QVBoxLayout(this);
  corpo = new QVBoxLayout;
  m_root->addLayout(corpo, 1);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFixedHeight(3);
  m_root->addWidget(bevel);
  panelB = new QWidget(this);
  auto* bar = new QHBoxLayout(panelB);
  bar->setContentsMargins(0, 4, 8, 4);
  bar->addStretch();
  btnOk = new TNDBBitBtn(TNDBBtnKind::dbOkFechar, panelB);
  btnCcl = new TNDBBitBtn(TNDBBtnKind::dbCancelarFechar, panelB);
  btnApl = new TNDBBitBtn(TNDBBtnKind::dbAplicar, panelB);
  for (TNDBBitBtn* b : {btnOk, btnCcl, btnApl}) {
    bar->addWidget(b);
    b->setDataSource(dtsMestre);
  }
  m_root->addWidget(panelB);
  // A refused save keeps the window open with the input on screen.
  auto salvar = [this] {
    // The same check serves OK and Apply; Salvar reports a refused save through CadRet rather than
    // by throwing.
    Salvar();
    if (CadRet.DBAction == TDBFormAction::faErr)
      throw EAbort();
  };
  btnOk->OnSave = salvar;
  btnApl->OnSave = salvar;
  btnCcl->OnDiscard = [this] {
    // Cancel and then CancelUpdates, so both the current edit and any cached changes are dropped;
    // with no dataset nothing is done.
    if (TNDataSet* ds = dtsMestre->DataSet()) {
      ds->Cancel();
      ds->CancelUpdates();
    }
  };
}

bool TNdlgFicha::ConfirmarSalvarInclusao() {
  // Only a pending insert is asked about. An edit in progress returns true untouched.
  if (dtsMestre->State() != TNDataSetState::Insert)
    return true;
  if (!prompter().askYesNo(kMsgSalvarAlteracoes))
    return false;
  // True is returned once Salvar comes back, whatever CadRet holds; exceptions from Salvar reach
  // the caller.
  Salvar();
  return true;
}

bool TNdlgFicha::FormCloseQuery() {
  if (!editando(dtsMestre))
    return true;
  switch (prompter().askYesNoCancel(kMsgSalvarAlteracoes)) {
  case Prompter::Answer::Cancel:
    return false;
  case Prompter::Answer::Yes:
    try {
      Salvar();
    } catch (const EUserException& e) {
      prompter().error(e.message());
      return false;
    }
    break;
  case Prompter::Answer::No:
    // "No" runs the same discard as the Cancel button.
    btnCcl->OnDiscard();
    break;
  }
  // The error is reset to faCon so that it does not linger in CadRet and decide a later close.
  if (CadRet.DBAction == TDBFormAction::faErr) {
    CadRet.DBAction = TDBFormAction::faCon;
    return false;
  }
  return true;
}

void TNdlgFicha::reject() {
  if (FormCloseQuery())
    TNdlgBaseFicha::reject();
}

void TNdlgFicha::closeEvent(QCloseEvent* e) {
  if (FormCloseQuery())
    TNdlgBaseFicha::closeEvent(e);
  else
    e->ignore();
}

TNdlgFichaPags::TNdlgFichaPags(const TNContexto& ctx, QWidget* parent) : TNdlgFicha(ctx, parent) {
  pgc = new QTabWidget(this);
  pgc->setDocumentMode(true);
  pgMestre = new QWidget(pgc);
  pgMestre->setLayout(new QVBoxLayout);
  pgc->addTab(pgMestre, QStringLiteral("Dados Gerais"));
  corpo->addWidget(pgc);
  // The tab widget must be added to the old body before corpo is redirected. From here on,
  // controls that subclasses put in corpo land on the master page.
  corpo = qobject_cast<QVBoxLayout*>(pgMestre->layout());
  connect(pgc, &QTabWidget::currentChanged, this, &TNdlgFichaPags::paginaMudou);
}

bool TNdlgFichaPags::SalvarMestre() {
  if (editando(dtsMestre)) {
    try {
      Salvar();
    } catch (const EUserException& e) {
      prompter().error(e.message());
      return false;
    } catch (const EDatabaseError& e) {
      prompter().error(e.message());
      return false;
    }
  }
  // False also when nothing was being edited but CadRet still holds faErr from an earlier save.
  return CadRet.DBAction != TDBFormAction::faErr;
}

bool TNdlgFichaPags::PodeMudarPagina(bool allowed) {
  // m_paginaAtual is the page being left, because currentChanged fires after the switch.
  if (pgc->widget(m_paginaAtual) == pgMestre)
    return SalvarMestre();
  return allowed;
}

// A tab widget cannot veto a change, so a refused change is undone at once.
void TNdlgFichaPags::paginaMudou(int index) {
  // Set while the form moves tabs itself, so the currentChanged that this raises is not judged
  // again.
  if (m_voltando)
    return;
  if (!PodeMudarPagina(true)) {
    m_voltando = true;
    pgc->setCurrentIndex(m_paginaAtual);
    m_voltando = false;
    return;
  }
  m_paginaAtual = index;
}

bool TNdlgFichaPags::FormCloseQuery() {
  if (!TNdlgFicha::FormCloseQuery())
    return false;
  if (pgc->currentWidget() == pgMestre)
    return true;
  // Here the page being left is a detail page, so the base returns the false that is passed in,
  // and the close is refused unless a subclass allows it.
  if (PodeMudarPagina(false)) {
    pgc->setCurrentWidget(pgMestre);
    return true;
  }
  m_dica = QStringLiteral("É necessário selecionar a página principal para fechar a janela.");
  // The balloon shows for 2000 ms just above the master page's top-left corner.
  QToolTip::showText(pgMestre->mapToGlobal(QPoint(10, -10)), QStringLiteral("Informação\n") + m_dica, this,
                     QRect(), 2000);
  return false;
}

void TNdlgFichaPags::showEvent(QShowEvent* e) {
  // Every showing starts on the master page without running the save check.
  m_voltando = true;
  pgc->setCurrentWidget(pgMestre);
  m_voltando = false;
  m_paginaAtual = pgc->currentIndex();
  TNdlgFicha::showEvent(e);
  // The next widget in the focus chain is used only when it lies inside the master page.
  if (QWidget* first = pgMestre->nextInFocusChain(); first && pgMestre->isAncestorOf(first))
    first->setFocus();
}

} // namespace qv
