/*
 * Tests the dialog that applies one change to many solutions of a client, covering five areas.
 * These are its initial texts and defaults, the order in which OK refuses incomplete choices, and
 * the yes/no warning before refreshing raw materials. The last two are choosing solutions through
 * the multi-select list and the result Exb fills. Frames are switched on through mudar. ok()
 * gathers every prompter message as "kind: text" plus "aberto" when the dialog is still visible,
 * so one list records both what was said and whether the dialog closed.
 */
#include "../../framework/recordform/ModalDriver.h"
#include "ContextoTeste.h"
#include "DbFixture.h"

#include "framework/NDataSetModel.h"
#include "framework/TNEditNum.h"
#include "framework/TNdlgListaMultiSel.h"
#include "framework/Tfm2btnHorz.h"
#include "framework/TfmParam_DBMultiSel.h"
#include "framework/TfmParam_EnumComboBox_editNum.h"
#include "solutions/ui/TdlgMultiFormAct.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Combo indexes of the two choices, matched to their texts in the first test.
constexpr int kNao = 0, kSim = 1;

// The demo database's first client, with its six solutions.
class MultiFormAct : public ::testing::Test {
protected:
  // The cases below type decimal commas, such as "2,5", under this locale.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  void TearDown() override { EXPECT_EQ(m_prompter.pendingAnswers(), 0); }

  // Ticks the frame's change box and picks a combo index. Passing -1 leaves the box ticked with no
  // value chosen.
  static void mudar(TfmParam_EnumComboBox* f, int escolha) {
    f->chkAtivo->setChecked(true);
    f->cboEnum->setCurrentIndex(escolha);
  }
  // Presses OK; what was said, and whether the dialog stayed open.
  QStringList ok(TdlgMultiFormAct& d) {
    // Cleared first so only the messages raised by this click are returned.
    m_prompter.clearShown();
    d.fm2btnHorz->btnOk->click();
    QStringList out;
    for (const auto& s : m_prompter.shown())
      out << s.kind + ": " + s.text;
    if (d.isVisible())
      out << "aberto";
    return out;
  }

  test::FreshDatabase m_db{true};
  test::ContextoTeste m_contexto{m_db.db()};
  ScriptedPrompter& m_prompter = m_contexto.prompter;
};

} // namespace

TEST_F(MultiFormAct, StartsWithTheSpecsTextsAndDefaults) {
  TdlgMultiFormAct d(m_contexto.ctx, 1);
  EXPECT_EQ(d.windowTitle(), "Alteração em várias Formulações");
  EXPECT_EQ(d.fmPar_Opc->lblEnum->text(), "Matérias-Primas Opcionais");
  EXPECT_EQ(d.fmPar_SolInt->lblEnum->text(), "Solução de Inteiros");
  EXPECT_EQ(d.fmPar_TolNutr->lblEnum->text(), "Tolerância de Nutrientes");
  EXPECT_EQ(d.fmPar_TolNutr->lblNum->text(), "Mínimo para Máximo");
  EXPECT_EQ(d.fmPar_TolNutr->edtNum->text(), "0");
  // The cast lets all three frames share one initializer list type.
  for (TfmParam_EnumComboBox* f : {d.fmPar_Opc, d.fmPar_SolInt, (TfmParam_EnumComboBox*)d.fmPar_TolNutr}) {
    EXPECT_EQ(f->chkAtivo->text(), "Alterar Campo");
    EXPECT_FALSE(f->Ativo());
    EXPECT_EQ(f->cboEnum->count(), 2);
    EXPECT_EQ(f->cboEnum->itemText(kNao), "Não");
    EXPECT_EQ(f->cboEnum->itemText(kSim), "Sim");
    EXPECT_EQ(f->cboEnum->currentIndex(), -1);
  }
  // The solutions frame is always active, and its change box is disabled and hidden.
  EXPECT_TRUE(d.fmPar_Forms->Ativo());
  EXPECT_FALSE(d.fmPar_Forms->chkAtivo->isEnabled());
  EXPECT_FALSE(d.fmPar_Forms->chkAtivo->isVisibleTo(&d));
  // All four option boxes start checked.
  for (QCheckBox* c : {d.chkPar_SolInt_MatPrm, d.chkPar_Opc_MatPrm, d.chkAtualizar_Prod, d.chkOtimizar})
    EXPECT_TRUE(c->isChecked()) << c->text().toStdString();
  EXPECT_EQ(d.chkPar_SolInt_MatPrm->text(), "Aplicar nos Ingredientes");
  EXPECT_EQ(d.chkAtualizar_Prod->text(), "Atualizar Matérias-Primas");
  EXPECT_EQ(d.chkOtimizar->text(), "Otimizar");
}

TEST_F(MultiFormAct, OkIsRefusedWithTheFirstIncompleteChoiceAndTheDialogStaysOpen) {
  const QString preencher = "information: Campo %1 precisa ser preenchido.";
  // Cases follow the check order. With no solution chosen, the solutions field is named first, and
  // every other case picks one so its own problem surfaces.
  const struct {
    const char* nome;
    std::function<void(TdlgMultiFormAct&)> preparar;
    QStringList dito;
  } cases[] = {
      {"no solution", [](TdlgMultiFormAct&) {}, {preencher.arg("Formulações"), "aberto"}},
      {"whole numbers without a value",
       [](TdlgMultiFormAct& d) { mudar(d.fmPar_SolInt, -1); },
       {preencher.arg("Alterar Campo"), "aberto"}},
      {"optional without a value",
       [](TdlgMultiFormAct& d) { mudar(d.fmPar_Opc, -1); },
       {preencher.arg("Alterar Campo"), "aberto"}},
      {"tolerance without a value",
       [](TdlgMultiFormAct& d) { mudar(d.fmPar_TolNutr, -1); },
       {preencher.arg("Alterar Campo"), "aberto"}},
      {"tolerance not a number",
       [](TdlgMultiFormAct& d) {
         mudar(d.fmPar_TolNutr, kSim);
         d.fmPar_TolNutr->edtNum->setText("dois");
       },
       {"information: Valor de Alterar Campo tem que ser válido.", "aberto"}},
      {"tolerance over 100",
       [](TdlgMultiFormAct& d) {
         mudar(d.fmPar_TolNutr, kSim);
         // "100,5" is a number, but above 100 it gets the same invalid-value message as text does.
         d.fmPar_TolNutr->edtNum->setText("100,5");
       },
       {"information: Valor de Alterar Campo tem que ser válido.", "aberto"}},
      {"complete", [](TdlgMultiFormAct& d) { mudar(d.fmPar_TolNutr, kNao); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nome);
    TdlgMultiFormAct d(m_contexto.ctx, 1);
    d.show();
    // Every case but the one about solutions has one chosen.
    if (c.dito.value(0) != preencher.arg("Formulações"))
      d.fmPar_Forms->Selecionar({1}, "04-14-08");
    c.preparar(d);
    EXPECT_EQ(ok(d), c.dito);
  }
}

TEST_F(MultiFormAct, RefreshingWithAChangeAppliedToRawMaterialsAsksFirst) {
  // The question is asked only when refreshing is on and an active change is also applied to raw
  // materials, which is why the first three cases close without it. Answering no keeps the dialog
  // open; yes closes it.
  const QString aviso = QString("warnyesno: ") + TdlgMultiFormAct::kAvisoAtualizar;
  const struct {
    bool atualizar, solInt, solIntMatPrm, opc, opcMatPrm;
    QVariant resposta;
    QStringList dito;
  } cases[] = {
      {true, false, true, false, true, {}, {}},
      {true, true, false, true, false, {}, {}},
      {false, true, true, true, true, {}, {}},
      {true, true, true, false, true, false, {aviso, "aberto"}},
      {true, false, true, true, true, false, {aviso, "aberto"}},
      {true, true, true, false, true, true, {aviso}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.atualizar << c.solInt << c.solIntMatPrm << c.opc << c.opcMatPrm);
    TdlgMultiFormAct d(m_contexto.ctx, 1);
    d.show();
    d.fmPar_Forms->Selecionar({1}, "04-14-08");
    d.chkAtualizar_Prod->setChecked(c.atualizar);
    if (c.solInt)
      mudar(d.fmPar_SolInt, kSim);
    d.chkPar_SolInt_MatPrm->setChecked(c.solIntMatPrm);
    if (c.opc)
      mudar(d.fmPar_Opc, kNao);
    d.chkPar_Opc_MatPrm->setChecked(c.opcMatPrm);
    // An answer is queued only where a question is expected, since TearDown fails on one left
    // unused.
    if (c.resposta.isValid())
      m_prompter.push(c.resposta);
    EXPECT_EQ(ok(d), c.dito);
    // While the dialog stays open its result is still Rejected.
    EXPECT_EQ(d.result(), c.dito.contains("aberto") ? QDialog::Rejected : QDialog::Accepted);
  }
  EXPECT_TRUE(aviso.contains("\nDeseja continuar?"));
}

TEST_F(MultiFormAct, ChoosesTheClientsSolutionsFromTheListAndFillsTheResult) {
  int linhasDaLista = -1;
  QString memo;
  // The outer callback handles the main dialog. Inside it, a second callback is registered before
  // btnSel opens the selection list.
  test::quandoModalDe<TdlgMultiFormAct>([&](TdlgMultiFormAct* d) {
    test::quandoModalDe<TNdlgListaMultiSel>([&](TNdlgListaMultiSel* l) {
      EXPECT_EQ(l->windowTitle(), "Selecione as Formulações");
      linhasDaLista = l->model->rowCount();
      // Marks rows 3, 0 and 5. The ids, memo text and SQL list expected below come from these
      // marked rows.
      for (int row : {3, 0, 5})
        l->model->setData(l->model->index(row, 0), "T");
      l->fm2btnHorz->btnOk->click();
    });
    d->fmPar_Forms->btnSel->click();
    memo = d->fmPar_Forms->memoText->toPlainText();
    mudar(d->fmPar_TolNutr, kSim);
    d->fmPar_TolNutr->edtNum->setText("2,5");
    d->chkOtimizar->setChecked(false);
    d->fm2btnHorz->btnOk->click();
  });
  TPar_MultiFormAct par;
  ASSERT_TRUE(TdlgMultiFormAct::Exb(m_contexto.ctx, 1, par));
  EXPECT_EQ(linhasDaLista, 6) << "only the first client's solutions";
  EXPECT_EQ(memo, "00-20-20, 05-25-15, Adubação milho safrinha - Talhão 3");
  EXPECT_TRUE(par.Forms.Ativo);
  EXPECT_EQ(par.Forms.vet_Id, (TArrayInteger{4, 3, 6}));
  EXPECT_EQ(par.Forms.AsSQL(), "(4,3,6)");
  EXPECT_FALSE(par.SolInt.Ativo);
  EXPECT_FALSE(par.Opc.Ativo);
  EXPECT_TRUE(par.TolNutr.Ativo);
  EXPECT_EQ(par.TolNutr.Enum, kSim);
  // "2,5" typed in the number edit comes back as 2.5.
  EXPECT_DOUBLE_EQ(par.TolNutr_MinMax.toDouble(), 2.5);
  EXPECT_TRUE(par.Atualizar_Prod);
  EXPECT_FALSE(par.Otimizar);
  // Boxes left untouched keep their initial checked state in the result.
  EXPECT_TRUE(par.SolInt_MatPrm);
  EXPECT_TRUE(par.Opc_MatPrm);
}

TEST_F(MultiFormAct, CancelLeavesAFreshResult) {
  TPar_MultiFormAct par;
  // Prefilled so the test can show that Cancel resets every field rather than leaving earlier
  // values.
  par.Forms.vet_Id = {9};
  par.SolInt = {true, kSim};
  par.TolNutr_MinMax = 3.0;
  par.Otimizar = true;
  test::quandoModalDe<TdlgMultiFormAct>([&](TdlgMultiFormAct* d) {
    d->fmPar_Forms->Selecionar({1}, "04-14-08");
    d->fm2btnHorz->btnCancel->click();
  });
  // Exb returns false when the dialog is cancelled.
  EXPECT_FALSE(TdlgMultiFormAct::Exb(m_contexto.ctx, 1, par));
  EXPECT_TRUE(par.Forms.vet_Id.isEmpty());
  EXPECT_FALSE(par.SolInt.Ativo);
  EXPECT_TRUE(par.TolNutr_MinMax.isNull());
  EXPECT_FALSE(par.Otimizar || par.Atualizar_Prod || par.SolInt_MatPrm || par.Opc_MatPrm);
}
