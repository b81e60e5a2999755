/*
 * The window for copying one solution. The SolutionCopier created in the constructor supplies the
 * origin's names and a destination record. The window shows the origin read-only and binds a name
 * editor and a client lookup to the destination through dtsDest. accept posts the edits and asks
 * the copier to copy, and reject asks it to cancel. Exb runs the dialog modally, returning the new
 * key and rethrowing any non-user error recorded during accept.
 */
#include "solutions/ui/TdlgCopiarForm.h"

#include "data/EUserException.h"
#include "framework/NDBBitBtn.h"
#include "framework/NDBControls.h"
#include "framework/NDBLookupComboBox.h"
#include "framework/NDataSource.h"
#include "framework/NSimpleDataSet.h"
#include "framework/NdlgBaseFicha.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kLarguraCampos = 320;

QFormLayout* formulario(QGroupBox* grupo) {
  auto* f = new QFormLayout(grupo);
  f->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return f;
}

} // namespace

TdlgCopiarForm::TdlgCopiarForm(const TNContexto& ctx, int origFormId, QWidget* parent)
    : QDialog(parent), TNComContexto(ctx), m_copier(std::make_unique<SolutionCopier>(ctx.conexao(), origFormId)) {
  const QSqlDatabase db = ctx.conexao();
  setObjectName(QStringLiteral("dlgCopiarForm"));
  setWindowTitle(QStringLiteral("Clonar Formulação"));
  sdCli = new TNSimpleDataSet(db, this);
  // The client list is loaded once, ordered by name. CLI_ID is hidden so the lookup shows names
  // while storing ids.
  sdCli->setCommandText(QStringLiteral("select Cli_Id, Cli_Nome from Cli order by Cli_Nome"));
  sdCli->Open();
  sdCli->FieldByName(QStringLiteral("CLI_NOME")).setDisplayLabel(QStringLiteral("Cliente"));
  sdCli->FieldByName(QStringLiteral("CLI_ID")).setVisible(false);
  dtsDest = new TNDataSource(this);
  // The destination record belongs to the copier; dtsDest only points at it.
  dtsDest->setDataSet(&m_copier->destino());

  btnOk = new TNBitBtn(QStringLiteral("&Ok"), this);
  btnCcl = new TNBitBtn(QStringLiteral("&Cancelar"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCcl->setObjectName(QStringLiteral("btnCcl"));
  // Ok is the default button, so Enter in the name field runs accept.
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &TdlgCopiarForm::accept);
  connect(btnCcl, &QPushButton::clicked, this, &TdlgCopiarForm::reject);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnOk);
  botoes->addWidget(btnCcl);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(criarOrigem());
  layout->addWidget(criarDestino());
  layout->addStretch();
  layout->addLayout(botoes);
  // Focus and select-all let typing replace whatever name the destination record holds.
  edtNome->setFocus();
  edtNome->selectAll();
}

TdlgCopiarForm::~TdlgCopiarForm() {
  // The controls go before the records they show: the client list and the destination.
  delete cbxCli;
  delete edtNome;
  // m_copier, a member, is destroyed right after this body, while dtsDest, a child, lives until
  // QObject's destructor. Unbinding it here keeps it from referring to the freed destination.
  dtsDest->setDataSet(nullptr);
}

QWidget* TdlgCopiarForm::criarOrigem() {
  auto* grupo = new QGroupBox(QStringLiteral("Campos na Origem"), this);
  edtOrigCli = new QLineEdit(m_copier->origCliNome(), grupo);
  edtOrigNome = new QLineEdit(m_copier->origFormNome(), grupo);
  edtOrigCli->setObjectName(QStringLiteral("edtOrigCli"));
  edtOrigNome->setObjectName(QStringLiteral("edtOrigNome"));
  for (QLineEdit* e : {edtOrigCli, edtOrigNome}) {
    e->setReadOnly(true);
    e->setMinimumWidth(kLarguraCampos);
    // With the cursor at 0, the start of names longer than the field stays visible.
    e->setCursorPosition(0);
  }
  QFormLayout* f = formulario(grupo);
  f->addRow(QStringLiteral("Cliente"), edtOrigCli);
  f->addRow(QStringLiteral("Nome da Formulação"), edtOrigNome);
  return grupo;
}

QWidget* TdlgCopiarForm::criarDestino() {
  auto* grupo = new QGroupBox(QStringLiteral("Campos Destino"), this);
  edtNome = new TNDBEdit(grupo);
  edtNome->setObjectName(QStringLiteral("edtNome"));
  edtNome->bind(dtsDest, QStringLiteral("FORM_NOME"));
  // The editor refuses more characters than the copier's name length.
  edtNome->setMaxLength(SolutionCopier::kNomeTamanho);
  cbxCli = new TNDBLookupComboBox(grupo);
  cbxCli->setObjectName(QStringLiteral("cbxCli"));
  cbxCli->setGridDataSet(sdCli, QStringLiteral("CLI_ID"), QStringLiteral("CLI_NOME"));
  // The combo lists sdCli's clients and writes the chosen CLI_ID into the destination record.
  cbxCli->setDataSource(dtsDest, QStringLiteral("CLI_ID"), QStringLiteral("CLI_NOME"));
  for (QWidget* w : {static_cast<QWidget*>(edtNome), static_cast<QWidget*>(cbxCli)})
    w->setMinimumWidth(kLarguraCampos);
  QFormLayout* f = formulario(grupo);
  f->addRow(QStringLiteral("Nome da Formulação"), edtNome);
  f->addRow(QStringLiteral("Cliente"), cbxCli);
  return grupo;
}

// A refused destination is shown and the window stays open; any other failure ends it
// and passes on to the caller.
void TdlgCopiarForm::accept() {
  try {
    // UpdateRecord moves pending control edits into the destination before Copiar reads it.
    dtsDest->UpdateRecord();
    m_novoFormId = m_copier->Copiar();
  } catch (const EUserException& e) {
    contexto().prompter().error(e.message());
    return;
  } catch (...) {
    // The error is kept for Exb to rethrow once exec has returned. QDialog::reject is called
    // directly, so the copier's Cancelar is not run on this path.
    m_erro = std::current_exception();
    m_novoFormId = 0;
    QDialog::reject();
    return;
  }
  QDialog::accept();
}

void TdlgCopiarForm::reject() {
  m_copier->Cancelar();
  m_novoFormId = 0;
  QDialog::reject();
}

int TdlgCopiarForm::Exb(const TNContexto& ctx, int origFormId, QWidget* parent) {
  QPointer<TdlgCopiarForm> dlg = new TdlgCopiarForm(ctx, origFormId, parent);
  const std::unique_ptr<TdlgCopiarForm> owner(dlg.data());
  const bool ok = dlg->exec() == QDialog::Accepted;
  // The QPointer is null if the dialog was deleted during exec; then 0 is returned without reading
  // it.
  if (!dlg)
    return 0;
  // A stored failure is rethrown here, after the window has closed.
  if (dlg->m_erro)
    std::rethrow_exception(dlg->m_erro);
  return ok ? dlg->m_novoFormId : 0;
}

} // namespace qv
