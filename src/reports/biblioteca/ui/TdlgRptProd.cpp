/*
 * Two report dialogs built on TdlgRptDuasPaginas, each with two pages made through montarPagina:
 * TdlgRptProd asks for raw materials and then nutrients, and TdlgRptCliProd asks for a client and
 * then nutrients. conferir checks the choices in page order and copies the chosen ids into the
 * public fields. Each static Exb runs its dialog modally, reads those fields only after
 * acceptance, deletes the dialog, and then hands the ids to ExbRptProd or ExbRptCliProd.
 * TdlgRptProd opens its frames on its first show, while TdlgRptCliProd fills its client list from
 * the Cli table and opens its nutrient frame in the constructor.
 */
#include "reports/biblioteca/ui/TdlgRptProd.h"

#include "frame/SqlTrace.h"
#include "reports/biblioteca/ui/ExbRptBiblioteca.h"
#include "solutions/ui/TNFrameSelItemGrupo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

namespace qv {

namespace {

// Turns a selection frame's select-all, clear and invert calls into the three actions montarPagina
// takes; each lambda captures the raw frame pointer.
template <class Frame> TdlgRptDuasPaginas::Selecao selecaoDe(Frame* f) {
  return {[f] { f->SelTudo(); }, [f] { f->LimparSel(); }, [f] { f->InvSel(); }};
}

} // namespace

TdlgRptProd::TdlgRptProd(const TNContexto& ctx, QWidget* parent)
    : TdlgRptDuasPaginas(ctx, QStringLiteral("Listagem de Matérias-Primas da Biblioteca"), parent) {
  frameProd = new TframeSelProd(ctx);
  frameNutr = new TframeSelNutr(ctx);
  montarPagina(0, frameProd, QStringLiteral("Seleção de Matérias-Primas"), selecaoDe(frameProd));
  montarPagina(1, frameNutr, QStringLiteral("Seleção de Nutrientes"), selecaoDe(frameNutr));
}

// The frames are opened on the first show only: m_aberto keeps a later show of the same dialog
// from opening them again and from resetting the page to the first one.
void TdlgRptProd::showEvent(QShowEvent* e) {
  TdlgRptDuasPaginas::showEvent(e);
  if (m_aberto)
    return;
  m_aberto = true;
  pgc->setCurrentIndex(0);
  frameProd->Open();
  frameNutr->Open();
}

// The raw materials are checked first, so with both lists empty the message points at page 0. The
// fields are filled here as a side effect, and Exb reads them after exec.
bool TdlgRptProd::conferir() {
  vetSelAlim = frameProd->Selecionados();
  if (vetSelAlim.isEmpty())
    return faltando(QStringLiteral("Para preparar a listagem, é necessário adicionar matérias-primas."), 0);
  vetSelNutr = frameNutr->Selecionados();
  if (vetSelNutr.isEmpty())
    return faltando(QStringLiteral("Para preparar a listagem, é necessário adicionar nutrientes."), 1);
  return true;
}

// A QPointer holds the dialog so that, if it is destroyed while exec runs, dlg turns null and its
// fields are not read. The report opens only after the dialog is deleted, and an empty alim list
// means nothing was accepted.
void TdlgRptProd::Exb(const TNContexto& ctx, QWidget* parent) {
  QPointer<TdlgRptProd> dlg = new TdlgRptProd(ctx, parent);
  QList<int> alim, nutr;
  if (dlg->exec() == QDialog::Accepted && dlg) {
    alim = dlg->vetSelAlim;
    nutr = dlg->vetSelNutr;
  }
  delete dlg;
  if (!alim.isEmpty())
    ExbRptProd(ctx, alim, nutr, parent);
}

// The client page is built by hand: a combo box whose model keeps CLI_ID in Qt::UserRole of the
// name column, shown in its drop-down through a two-column tree view.
TdlgRptCliProd::TdlgRptCliProd(const TNContexto& ctx, QWidget* parent)
    : TdlgRptDuasPaginas(ctx, QStringLiteral("Listagem de Matérias-Primas do Cliente"), parent) {
  auto* pagCli = new QWidget;
  auto* lay = new QHBoxLayout(pagCli);
  lay->addWidget(new QLabel(QStringLiteral("Cliente")));
  lkpCli = new QComboBox;
  lkpCli->setMinimumWidth(320);
  // The drop-down shows the name and the company name; the box shows the name.
  auto* modelo = new QStandardItemModel(0, 2, lkpCli);
  modelo->setHorizontalHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("Razão Social")});
  // Rows come sorted by name. The id is stored on the name item so that findData in
  // escolherCliente and currentData in conferir can find it.
  QSqlQuery q(ctx.conexao());
  Sql::execOrThrow(q, QStringLiteral("select CLI_ID, CLI_NOME, CLI_RS from Cli order by Cli_Nome"));
  while (q.next()) {
    auto* nome = new QStandardItem(q.value(1).toString());
    nome->setData(q.value(0), Qt::UserRole);
    modelo->appendRow({nome, new QStandardItem(q.value(2).toString())});
  }
  auto* vista = new QTreeView;
  vista->setRootIsDecorated(false);
  vista->setMinimumWidth(480);
  lkpCli->setModel(modelo);
  lkpCli->setView(vista);
  vista->header()->resizeSection(0, 220);
  // Index -1 leaves the box empty, so conferir refuses until a client is picked.
  lkpCli->setCurrentIndex(-1);
  lay->addWidget(lkpCli, 1);
  lay->setAlignment(Qt::AlignTop);
  frameNutr = new TframeSelNutr(ctx);
  montarPagina(0, pagCli, QStringLiteral("Seleção do Cliente"), {});
  montarPagina(1, frameNutr, QStringLiteral("Seleção de Nutrientes"), selecaoDe(frameNutr));
  // Unlike in TdlgRptProd, the nutrient frame is opened here, before any show.
  frameNutr->Open();
  pgc->setCurrentIndex(0);
}

// When the id is not in the list, i is -1 and the box is emptied. A nonzero id that is found
// selects the client, moves to the nutrients page and hides the client page. btnAnterior then
// follows whether page 0 is still visible.
void TdlgRptCliProd::escolherCliente(int cliId) {
  const int i = lkpCli->findData(cliId, Qt::UserRole);
  lkpCli->setCurrentIndex(i);
  if (cliId != 0 && i >= 0) {
    pgc->setCurrentIndex(1);
    pgc->setTabVisible(0, false);
  }
  btnAnterior->setVisible(pgc->isTabVisible(0));
}

// The client is checked before the nutrients. Cli_Id is copied only once a client is selected.
bool TdlgRptCliProd::conferir() {
  if (lkpCli->currentIndex() < 0)
    return faltando(QStringLiteral("Para preparar a listagem, é necessário selecionar um cliente."), 0);
  Cli_Id = lkpCli->currentData(Qt::UserRole).toInt();
  vetSelNutr = frameNutr->Selecionados();
  if (vetSelNutr.isEmpty())
    return faltando(QStringLiteral("Para preparar a listagem, é necessário adicionar nutrientes."), 1);
  return true;
}

// The client is set before exec, so a known client skips straight to the nutrients. Cli_Id and
// vetSelNutr are read only after an accepted exec with the dialog still alive.
void TdlgRptCliProd::Exb(const TNContexto& ctx, int cliId, QWidget* parent) {
  QPointer<TdlgRptCliProd> dlg = new TdlgRptCliProd(ctx, parent);
  dlg->escolherCliente(cliId);
  int cli = 0;
  QList<int> nutr;
  if (dlg->exec() == QDialog::Accepted && dlg) {
    cli = dlg->Cli_Id;
    nutr = dlg->vetSelNutr;
  }
  delete dlg;
  if (!nutr.isEmpty())
    ExbRptCliProd(ctx, cli, nutr, parent);
}

} // namespace qv
