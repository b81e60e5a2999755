/*
 * Lets the user tick solutions in a dialog, then builds a solution report or listing from those
 * keys and shows it in the report preview. TdlgRptSelForm puts a TframeSelForm on a single tab
 * with select-all, clear and invert buttons. The frame is opened on the first show only, and OK is
 * refused while nothing is ticked. escolher runs that dialog modally and yields the keys, or an
 * empty list when it was cancelled. The three Exb entry points each pass their own caption and
 * content kind, and build the report only from a non-empty choice, handing it to TNdlgVisRpt::exb
 * with the folders of the Tdtm service.
 */
#include "reports/solucoes/ui/TdlgRptForm.h"

#include "data/Prompter.h"
#include "frame/Tdtm.h"
#include "reports/solucoes/TdtmRptForm.h"
#include "reports/ui/TNdlgVisRpt.h"
#include "solutions/ui/TNFrameSelItemGrupo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {

TdlgRptSelForm::TdlgRptSelForm(const TNContexto& ctx, const QString& caption, QWidget* parent)
    : QDialog(parent), m_ctx(ctx) {
  setWindowTitle(caption);
  setMinimumSize(520, 460);
  resize(560, 520);
  auto* paginas = new QTabWidget(this);
  auto* pagina = new QWidget;
  // The frame is created with the tab page as parent, then placed in that page's layout so it
  // takes the stretch above the button row.
  frame = new TframeSelForm(ctx, pagina);
  auto* lay = new QVBoxLayout(pagina);
  lay->addWidget(frame, 1);
  auto* botoes = new QHBoxLayout;
  btnSelTudo = new QPushButton(QStringLiteral("Selecionar Tudo"));
  btnLimparSel = new QPushButton(QStringLiteral("Limpar Seleção"));
  btnInvSel = new QPushButton(QStringLiteral("Inverter Seleção"));
  for (QPushButton* b : {btnSelTudo, btnLimparSel, btnInvSel})
    botoes->addWidget(b);
  botoes->addStretch();
  lay->addLayout(botoes);
  paginas->addTab(pagina, QStringLiteral("Selecione as Soluções"));
  auto* caixa = new QDialogButtonBox(this);
  btnOk = caixa->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  btnCancelar = caixa->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  btnOk->setDefault(true);
  auto* principal = new QVBoxLayout(this);
  principal->addWidget(paginas, 1);
  principal->addWidget(caixa);
  // This connects to the override, not QDialog::accept, so the button box's OK goes through the
  // empty-selection check.
  connect(caixa, &QDialogButtonBox::accepted, this, &TdlgRptSelForm::accept);
  connect(caixa, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btnSelTudo, &QPushButton::clicked, this, [this] { frame->SelTudo(); });
  connect(btnLimparSel, &QPushButton::clicked, this, [this] { frame->LimparSel(); });
  connect(btnInvSel, &QPushButton::clicked, this, [this] { frame->InvSel(); });
}

void TdlgRptSelForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // m_aberto makes Open run on the first show only; a dialog hidden and shown again does not call
  // it a second time.
  if (!m_aberto) {
    m_aberto = true;
    frame->Open();
  }
}

QList<int> TdlgRptSelForm::chaves() const {
  return frame->Selecionados();
}

void TdlgRptSelForm::accept() {
  if (chaves().isEmpty()) {
    // The warning goes through the context's prompter, and returning without QDialog::accept keeps
    // the dialog open for another choice.
    m_ctx.prompter().warning(QStringLiteral("Para preparar o relatório, é necessário selecionar Soluções."));
    return;
  }
  QDialog::accept();
}

namespace {

void mostrar(const TNContexto& ctx, const Relatorio& rel, const QString& legenda, QWidget* parent) {
  TNdlgVisRpt::exb(rel, legenda, QString(), ctx.prompter(), TNdlgVisRpt::Pastas::de(ctx.servico<Tdtm>().folders()),
                   parent);
}

// The choice; empty when cancelled.
QList<int> escolher(const TNContexto& ctx, const QString& caption, QWidget* parent) {
  // The QPointer becomes null if the dialog is destroyed while exec runs, so chaves() is read only
  // from a live dialog; delete on a null pointer does nothing.
  QPointer<TdlgRptSelForm> dlg = new TdlgRptSelForm(ctx, caption, parent);
  QList<int> chaves;
  if (dlg->exec() == QDialog::Accepted && dlg)
    chaves = dlg->chaves();
  delete dlg;
  return chaves;
}

void escolherLista(const TNContexto& ctx, const QString& caption, TdtmRptLstForm::Conteudo conteudo,
                   QWidget* parent) {
  // Because accept refuses an empty selection, an empty list here means the dialog was cancelled
  // or gone, and no report is built.
  if (const QList<int> chaves = escolher(ctx, caption, parent); !chaves.isEmpty())
    ExbRptLstForm(ctx, chaves, conteudo, parent);
}

} // namespace

void ExbRptForm(const TNContexto& ctx, const QList<int>& chaves, QWidget* parent) {
  const TdtmRptForm dtm(ctx.conexao(), chaves);
  // The caption comes from the static TdtmRptForm::titulo, and it is the same for every selection.
  mostrar(ctx, dtm.relatorio(), TdtmRptForm::titulo(), parent);
}

void ExbRptLstForm(const TNContexto& ctx, const QList<int>& chaves, TdtmRptLstForm::Conteudo conteudo,
                   QWidget* parent) {
  const TdtmRptLstForm dtm(ctx.conexao(), chaves, conteudo);
  // Unlike the analytic report, the caption comes from the instance, because it depends on the
  // chosen Conteudo.
  mostrar(ctx, dtm.relatorio(), dtm.legenda(), parent);
}

void TdlgRptForm::Exb(const TNContexto& ctx, QWidget* parent) {
  if (const QList<int> chaves = escolher(ctx, QStringLiteral("Relatório de Soluções"), parent); !chaves.isEmpty())
    ExbRptForm(ctx, chaves, parent);
}

void TdlgRptLstForm_Prod::Exb(const TNContexto& ctx, QWidget* parent) {
  escolherLista(ctx, QStringLiteral("Listagem de Soluções com Composição de Matérias-Primas"),
                TdtmRptLstForm::Conteudo::MateriasPrimas, parent);
}

void TdlgRptLstForm_Nutr::Exb(const TNContexto& ctx, QWidget* parent) {
  escolherLista(ctx, QStringLiteral("Listagem de Soluções com Composição Nutricional"),
                TdtmRptLstForm::Conteudo::Nutrientes, parent);
}

} // namespace qv
