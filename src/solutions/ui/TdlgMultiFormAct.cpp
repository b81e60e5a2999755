/*
 * A parameter dialog for changing several of one client's solutions at once. Three folding groups
 * go onto the base dialog's panel. The first holds the fields to change, each a Não/Sim choice
 * with its own switch. The second picks the solutions to act on, from a list dialog filtered by
 * the client. The third holds the extra actions of refreshing raw materials and optimising. accept
 * validates the parameters and may ask for confirmation; only after acceptance does Exb copy the
 * choices into a TPar_MultiFormAct through Preencher.
 */
#include "solutions/ui/TdlgMultiFormAct.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "framework/TNEditNum.h"
#include "framework/TNGrupoRetratil.h"
#include "framework/TNdlgListaMultiSel.h"
#include "framework/TfmParam_DBMultiSel.h"
#include "framework/TfmParam_EnumComboBox_editNum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {

// Index of "Sim", the last entry of NaoSim().
constexpr int kUltimoNaoSim = 1;
// Upper bound of the tolerance editor, in percentage points.
constexpr double kTolMaxima = 100;

// :Cli_Id is bound to the dialog's client in SelecionarFormulacoes; the names and keys picked come
// from Form_Nome and Form_Id.
const char* const kSqlFormulacoes =
    "select F.Form_Id, F.Form_Nome, F.Form_DHUA, F.Form_OtimizStatus, F.Form_Tipo, F.Form_CliProdAtual, "
    "F.Form_CliProdTodos, F.Form_Custo, F.Form_Preco, U.Usr_Nome "
    "from Form as F inner join Usr as U on (U.Usr_Id = F.Usr_Id) "
    "where F.Cli_Id = :Cli_Id order by Form_Nome";

// Every checkbox built here starts ticked.
QCheckBox* marcada(const QString& texto, QWidget* pai) {
  auto* c = new QCheckBox(texto, pai);
  c->setChecked(true);
  return c;
}

// A choice of "Não"/"Sim" under the caption, switched on by "Alterar Campo".
template <class Frame> Frame* alteracao(const QString& rotulo, QWidget* pai) {
  auto* f = new Frame(pai);
  f->chkAtivo->setText(QStringLiteral("Alterar Campo"));
  f->lblEnum->setText(rotulo);
  // Frame must offer chkAtivo, lblEnum and Preencher. The choices come from NaoSim, so index 0 is
  // "Não" and 1 is "Sim".
  f->Preencher(TdlgMultiFormAct::NaoSim());
  return f;
}

} // namespace

const QStringList& TdlgMultiFormAct::NaoSim() {
  // Built once and shared, so every combo and every Filtro call sees the same list.
  static const QStringList textos{QStringLiteral("Não"), QStringLiteral("Sim")};
  return textos;
}

TdlgMultiFormAct::TdlgMultiFormAct(const TNContexto& ctx, int cliId, QWidget* parent)
    : TdlgParam(ctx, parent), m_cliId(cliId) {
  setWindowTitle(QStringLiteral("Alteração em várias Formulações"));
  // The build order is the order of the groups on the panel.
  montarAlterar();
  montarForms();
  montarOutras();
  // The dialog follows its groups as they fold and unfold.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TdlgMultiFormAct::montarAlterar() {
  grpAlterar = new TNGrupoRetratil(QStringLiteral("Alterar Campos"), this);
  auto* grade = new QGridLayout(grpAlterar->conteudo());
  fmPar_Opc = alteracao<TfmParam_EnumComboBox>(QStringLiteral("Matérias-Primas Opcionais"), grpAlterar);
  fmPar_SolInt = alteracao<TfmParam_EnumComboBox>(QStringLiteral("Solução de Inteiros"), grpAlterar);
  chkPar_SolInt_MatPrm = marcada(QStringLiteral("Aplicar nos Ingredientes"), grpAlterar);
  chkPar_Opc_MatPrm = marcada(QStringLiteral("Aplicar nos Ingredientes"), grpAlterar);
  // The tolerance frame adds a numeric editor to the same Não/Sim choice; it starts at 0, takes
  // four decimals and is capped at kTolMaxima.
  fmPar_TolNutr =
      alteracao<TfmParam_EnumComboBox_editNum>(QStringLiteral("Tolerância de Nutrientes"), grpAlterar);
  fmPar_TolNutr->lblNum->setText(QStringLiteral("Mínimo para Máximo"));
  fmPar_TolNutr->edtNum->setDecimais(4);
  fmPar_TolNutr->edtNum->setSufixo(QStringLiteral(" p.p."));
  fmPar_TolNutr->edtNum->setMaximo(kTolMaxima);
  fmPar_TolNutr->edtNum->setText(QStringLiteral("0"));
  grade->addWidget(fmPar_Opc, 0, 0);
  grade->addWidget(chkPar_Opc_MatPrm, 0, 1, Qt::AlignBottom);
  grade->addWidget(fmPar_SolInt, 1, 0);
  grade->addWidget(chkPar_SolInt_MatPrm, 1, 1, Qt::AlignBottom);
  // The tolerance row spans both grid columns because it has no "Aplicar nos Ingredientes" tick
  // beside it.
  grade->addWidget(fmPar_TolNutr, 2, 0, 1, 2);
  pnlParams()->addWidget(grpAlterar);
}

void TdlgMultiFormAct::montarForms() {
  grpForms = new TNGrupoRetratil(QStringLiteral("Selecione as Formulações"), this);
  auto* caixa = new QVBoxLayout(grpForms->conteudo());
  fmPar_Forms = new TfmParam_DBMultiSel(grpForms);
  fmPar_Forms->chkAtivo->setText(QStringLiteral("Formulações"));
  // The solution list is mandatory and always in use, so its activation tick is hidden.
  fmPar_Forms->setObrig(true);
  fmPar_Forms->chkAtivo->hide();
  fmPar_Forms->lblParam->setText(QStringLiteral("Formulações"));
  caixa->addWidget(fmPar_Forms);
  // The frame only signals the request; this dialog supplies the query and the client.
  connect(fmPar_Forms, &TfmParam_DBMultiSel::selecionarPedido, this,
          &TdlgMultiFormAct::SelecionarFormulacoes);
  pnlParams()->addWidget(grpForms);
}

void TdlgMultiFormAct::montarOutras() {
  grpOutras = new TNGrupoRetratil(QStringLiteral("Outras Ações"), this);
  auto* caixa = new QVBoxLayout(grpOutras->conteudo());
  chkAtualizar_Prod = marcada(QStringLiteral("Atualizar Matérias-Primas"), grpOutras);
  chkOtimizar = marcada(QStringLiteral("Otimizar"), grpOutras);
  caixa->addWidget(chkAtualizar_Prod);
  caixa->addWidget(chkOtimizar);
  pnlParams()->addWidget(grpOutras);
}

void TdlgMultiFormAct::SelecionarFormulacoes() {
  TNParams params;
  params.setValue(QStringLiteral("Cli_Id"), m_cliId);
  QString nomes;
  TArrayInteger ids;
  try {
    // The frame's selection changes only when the list dialog is confirmed.
    if (TNdlgListaMultiSel::Exb(contexto(), QStringLiteral("Selecione as Formulações"), nomes, ids,
                                QStringLiteral("Form_Nome"), QStringLiteral("Form_Id"),
                                QString::fromLatin1(kSqlFormulacoes), params, this))
      fmPar_Forms->Selecionar(ids, nomes);
  } catch (const EDatabaseError& e) {
    // Database errors are shown, and the previous selection is kept.
    contexto().prompter().error(e.message());
  }
}

// Refreshing from the client library brings the library's own whole-number and optional
// rules back onto the raw materials, over what this window would set on them.
bool TdlgMultiFormAct::avisoAceito() const {
  // Example: with refreshing ticked and the whole-number change switched on with its ingredient
  // tick set, sobrepoe is true and the user is asked; answering no returns false. Without
  // refreshing, or with no switched change reaching the ingredients, it returns true without
  // asking.
  const bool sobrepoe = (fmPar_SolInt->Ativo() && chkPar_SolInt_MatPrm->isChecked()) ||
                        (fmPar_Opc->Ativo() && chkPar_Opc_MatPrm->isChecked());
  return !chkAtualizar_Prod->isChecked() || !sobrepoe ||
         contexto().prompter().warnYesNo(QString::fromUtf8(kAvisoAtualizar));
}

void TdlgMultiFormAct::accept() {
  // The warning comes only after every parameter passes its check, and either refusal leaves the
  // dialog open.
  if (!Check_fmParams({fmPar_Forms, fmPar_SolInt, fmPar_Opc, fmPar_TolNutr}) || !avisoAceito())
    return;
  TdlgParam::accept();
}

void TdlgMultiFormAct::Preencher(TPar_MultiFormAct& par) const {
  par.Forms = fmPar_Forms->GetFiltro();
  par.SolInt = fmPar_SolInt->Filtro(NaoSim(), kUltimoNaoSim, 0);
  par.SolInt_MatPrm = chkPar_SolInt_MatPrm->isChecked();
  par.Opc = fmPar_Opc->Filtro(NaoSim(), kUltimoNaoSim, 0);
  par.Opc_MatPrm = chkPar_Opc_MatPrm->isChecked();
  par.TolNutr = fmPar_TolNutr->Filtro(NaoSim(), kUltimoNaoSim, 0);
  // The number is read even when the tolerance switch is off.
  par.TolNutr_MinMax = fmPar_TolNutr->edtNum->Valor();
  par.Atualizar_Prod = chkAtualizar_Prod->isChecked();
  par.Otimizar = chkOtimizar->isChecked();
}

void TdlgMultiFormAct::resizeEvent(QResizeEvent* e) {
  TdlgParam::resizeEvent(e);
  // Each resize, including those from groups folding under the fixed-size layout, re-centres the
  // window vertically on the screen's free area and keeps x. An area starting at 0 and 1040 high,
  // with a 640-high frame, puts the top at (1040 - 640) / 2 = 200.
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    move(x(), area.top() + (area.height() - frameGeometry().height()) / 2);
  }
}

bool TdlgMultiFormAct::Exb(const TNContexto& ctx, int cliId, TPar_MultiFormAct& par, QWidget* parent) {
  // The record is reset first, so a cancelled dialog leaves a fresh, empty record.
  par = TPar_MultiFormAct{};
  // The unique_ptr deletes the dialog on either return.
  const auto dlg = std::make_unique<TdlgMultiFormAct>(ctx, cliId, parent);
  if (dlg->exec() != QDialog::Accepted)
    return false;
  // Choices are read only on acceptance, while the controls still exist.
  dlg->Preencher(par);
  return true;
}

} // namespace qv
