/*
 * Dialog that runs VerificacaoErp for a client and its chosen solutions and lists the findings
 * twice: as a tree of summaries and items, and as text lines. Each item row stores an index into
 * lstRecOper, whose operation opens the client, raw-material or solution record behind the item.
 * Atualizar reruns the checks, also on F5, and rebuilds both views together with the operation
 * list, so the indices stay valid. Salvar writes the text view to a file.
 * exb_check_ExpCliForm_OsvikSAP runs the checks once and shows the dialog only when something was
 * found.
 */
#include "exports/ui/TdlgAvisos_ExpCliForm.h"

#include "data/Prompter.h"
#include "frame/GravacaoSegura.h"
#include "framework/Ampulheta.h"
#include "framework/TNdlgProgresso.h"
#include "masterdata/ui/TfchCli.h"
#include "masterdata/ui/TfchProd.h"
#include "solutions/ui/TfchForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// Item data role holding the index into lstRecOper.
constexpr int kOperacao = Qt::UserRole;

// Opens one record of the client, raw-material or solution form for editing.
template <class Classe> class TRecCadOper_Erp : public TRecCadOper {
public:
  TRecCadOper_Erp(TCadOper op, const TNContexto& ctx, int chave)
      : TRecCadOper(op), m_ctx(ctx), m_chave(chave) {}
  // A new form is built on each run and opens the record for editing.
  TCadRet Exb() const override { return Classe(m_ctx).exbEdt(m_chave, {}, QVariant(), {}); }

private:
  // Held by reference, so the context must outlive the operation.
  const TNContexto& m_ctx;
  int m_chave;
};

// Solucao, and any value outside the cases, fall through to the solution form after the switch.
std::unique_ptr<TRecCadOper> operacao(const TNContexto& ctx, const AvisoErp& a) {
  switch (a.registro) {
  case RegistroErp::Cliente:
    return std::make_unique<TRecCadOper_Erp<TfchCliClass>>(TCadOper::coCli, ctx, a.chave);
  case RegistroErp::MateriaPrima:
    return std::make_unique<TRecCadOper_Erp<TfchProdClass>>(TCadOper::coProd, ctx, a.chave);
  case RegistroErp::Solucao:
    break;
  }
  return std::make_unique<TRecCadOper_Erp<TfchFormClass>>(TCadOper::coForm, ctx, a.chave);
}

} // namespace

TdlgAvisos_ExpCliForm::TdlgAvisos_ExpCliForm(const TNContexto& ctx, int cliId, QList<int> vetForm_Id,
                                             QWidget* parent)
    : QDialog(parent), TNComContexto(ctx), m_cliId(cliId), m_forms(std::move(vetForm_Id)) {
  setObjectName(QStringLiteral("dlgAvisos_ExpCliForm"));
  setWindowTitle(QStringLiteral("Inconformidades nos dados selecionados para exportação"));
  auto* raiz = new QVBoxLayout(this);
  pgc = new QTabWidget(this);
  tvwAvisos = new QTreeWidget(pgc);
  tvwAvisos->setHeaderHidden(true);
  tvwAvisos->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstAvisos = new QListWidget(pgc);
  pgc->addTab(tvwAvisos, QStringLiteral("Modo Árvore"));
  pgc->addTab(lstAvisos, QStringLiteral("Modo Texto"));
  raiz->addWidget(pgc, 1);
  auto* botoes = new QHBoxLayout;
  btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
  btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  botoes->addWidget(btnAtualizar);
  botoes->addWidget(btnSalvar);
  botoes->addStretch();
  botoes->addWidget(btnFechar);
  raiz->addLayout(botoes);
  // No button becomes default on focus, so Enter is not turned into a button click.
  for (QPushButton* b : {btnAtualizar, btnSalvar, btnFechar})
    b->setAutoDefault(false);
  connect(btnAtualizar, &QPushButton::clicked, this, &TdlgAvisos_ExpCliForm::Atualizar);
  connect(btnSalvar, &QPushButton::clicked, this, &TdlgAvisos_ExpCliForm::Salvar);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
  // Rows without the role's data, such as summaries, blank lines and total lines, give an invalid
  // QVariant and do nothing.
  const auto rodar = [this](const QVariant& v) {
    if (v.isValid())
      executarOperacao(v.toInt());
  };
  // In the tree, activation runs the item; the text list answers only to a double click.
  connect(tvwAvisos, &QTreeWidget::itemActivated, this,
          [rodar](QTreeWidgetItem* i) { rodar(i ? i->data(0, kOperacao) : QVariant()); });
  connect(lstAvisos, &QListWidget::itemDoubleClicked, this,
          [rodar](QListWidgetItem* i) { rodar(i ? i->data(kOperacao) : QVariant()); });
  setMinimumSize(480, 320);
  resize(640, 420);
}

TdlgAvisos_ExpCliForm::~TdlgAvisos_ExpCliForm() = default;

// F5 reaches the dialog from whichever of its controls has the focus.
void TdlgAvisos_ExpCliForm::keyPressEvent(QKeyEvent* e) {
  // Only a bare F5 refreshes; with a modifier the key goes on to QDialog.
  if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
    Atualizar();
    return;
  }
  QDialog::keyPressEvent(e);
}

int TdlgAvisos_ExpCliForm::Atualizar() {
  VerificacaoErp::Resultado r;
  {
    const Ampulheta ampulheta;
    VerificacaoErp v(contexto().conexao(), m_cliId, m_forms);
    // Each check shows its progress while it lists its items.
    std::unique_ptr<TNdlgProgresso> progresso;
    v.aoAvancar = [this, &progresso](const QString& resumo, int i, int n) {
      if (!progresso) {
        progresso =
            std::make_unique<TNdlgProgresso>(QStringLiteral("Atualizando Quadro de Avisos"), false, this);
        progresso->show();
      }
      // A new summary means a new check, so its total becomes the maximum before the position is
      // set.
      if (progresso->texto() != resumo) {
        progresso->setMaximo(n);
        progresso->setTexto(resumo);
      }
      progresso->setPosicao(i);
      // Repaints the progress without letting the user act on the dialog during a check.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    r = v.executar();
  }
  // Each failed check is reported after the run ends; the other checks' findings are still shown.
  for (const QString& falha : r.falhas)
    contexto().prompter().error(falha);
  mostrar(r);
  // Returns the number of errors, not of warnings.
  return m_erros;
}

int TdlgAvisos_ExpCliForm::operacaoDe(const GrupoAvisosErp& g, int item) {
  // The index is the operation's position, valid until mostrar clears lstRecOper.
  lstRecOper.push_back(operacao(contexto(), g.itens.at(item)));
  return static_cast<int>(lstRecOper.size()) - 1;
}

void TdlgAvisos_ExpCliForm::mostrar(const VerificacaoErp::Resultado& r) {
  lstAvisos->setUpdatesEnabled(false);
  lstAvisos->clear();
  tvwAvisos->clear();
  // Clearing the operations with the rows keeps every stored index pointing at its own item.
  lstRecOper.clear();
  m_erros = r.erros;
  m_advertencias = r.numeroAdvertencias();
  for (const GrupoAvisosErp& g : r.grupos + r.advertencias) {
    lstAvisos->addItem(g.resumo);
    auto* titulo = new QTreeWidgetItem(tvwAvisos, {g.resumo});
    for (int i = 0; i < g.itens.size(); ++i) {
      const int op = operacaoDe(g, i);
      const QString texto = QStringLiteral("* ") + g.itens.at(i).texto;
      auto* linha = new QListWidgetItem(texto, lstAvisos);
      linha->setData(kOperacao, op);
      auto* no = new QTreeWidgetItem(titulo, {texto});
      no->setData(0, kOperacao, op);
      no->setToolTip(0, texto);
    }
    lstAvisos->addItem(QString());
  }
  // linhas() always ends with the total, a blank line and two legend lines; the rest of the text
  // is rebuilt above with operations attached.
  const QStringList linhas = r.linhas();
  // The total and the legend close the text list.
  for (qsizetype i = linhas.size() - 4; i < linhas.size(); ++i)
    lstAvisos->addItem(linhas.at(i));
  tvwAvisos->expandAll();
  lstAvisos->setUpdatesEnabled(true);
}

// An out-of-range index is ignored.
void TdlgAvisos_ExpCliForm::executarOperacao(int indice) const {
  if (indice >= 0 && indice < static_cast<int>(lstRecOper.size()))
    lstRecOper.at(static_cast<size_t>(indice))->Exb();
}

void TdlgAvisos_ExpCliForm::Salvar() {
  auto caminho = contexto().prompter().saveFileName(QStringLiteral("Salvar texto do Log"), QString(),
                                                    QStringLiteral("arquivo texto (*.txt)"));
  if (!caminho)
    return;
  if (QFileInfo(*caminho).suffix().isEmpty())
    *caminho += QStringLiteral(".txt");
  QStringList linhas;
  for (int i = 0; i < lstAvisos->count(); ++i)
    linhas << lstAvisos->item(i)->text();
  // Every line, the last included, ends with CRLF, and the text is written as UTF-8.
  const QByteArray texto = (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
  // A non-empty message means the write failed.
  if (const QString erro = GravacaoSegura::gravar(*caminho, texto); !erro.isEmpty())
    contexto().prompter().error(
        QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(*caminho, erro));
}

int TdlgAvisos_ExpCliForm::exb_check_ExpCliForm_OsvikSAP(const TNContexto& ctx, int cliId,
                                                         const QList<int>& vetForm_Id, QWidget* parent) {
  const auto dlg = std::make_unique<TdlgAvisos_ExpCliForm>(ctx, cliId, vetForm_Id, parent);
  // The dialog is shown only when there are errors or warnings; with warnings alone it is shown
  // and 0 is still returned.
  if (dlg->Atualizar() > 0 || dlg->advertencias() > 0)
    dlg->exec();
  return dlg->erros();
}

} // namespace qv
