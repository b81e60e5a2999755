// Faults seen running the editor, each held by a test.
#include "EditorFixture.h"

#include "framework/DisplayFormat.h"

#include <QSet>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

constexpr int kBlend = 1; // "04-14-08", a blend
constexpr int kPlan = 6;  // the demo's fertilisation plan

QString dhua(EditorFixture& fx, int formId) {
  return fx.scalar("select Form_DHUA from Form where Form_Id = ?", {formId}).toString();
}

TEST(EditorFaults, EveryRequirementRowShowsItsOwnMaximum) {
  EditorFixture fx;
  fx.editar(kBlend, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsNutr);
    const TNDataSet& n = f->doc().sdRFN();
    const int col = f->mdlNutr->columnOfField(QStringLiteral("RELFORMNUTR_MAX"));
    QStringList shown, own;
    for (int r = 0; r < n.RecordCount(); ++r) {
      shown << f->mdlNutr->index(r, col).data().toString();
      const QVariant max = n.valueAt(r, n.fieldIndex(QStringLiteral("RELFORMNUTR_MAX")));
      own << (max.isNull() ? f->TextoMaximo(r) : FormatFloat(QStringLiteral("0.####"), max.toDouble()));
    }
    EXPECT_EQ(shown, own);
    EXPECT_GT(QSet<QString>(shown.begin(), shown.end()).size(), 2);
  });
}

TEST(EditorFaults, QuantityShowsPercentForABlendAndTonnesForAPlan) {
  EditorFixture fx;
  fx.scalar("update Form set Form_Qt = 12500 where Form_Id = ?", {kPlan});
  fx.scalar("update Form set Form_Qt = 100 where Form_Id = ?", {kBlend});
  QString blend, plan;
  fx.editar(kBlend, [&](TfchForm* f) { blend = f->edtQt->text(); });
  fx.editar(kPlan, [&](TfchForm* f) { plan = f->edtQt->text(); });
  EXPECT_EQ(blend, "100,00 %");
  EXPECT_EQ(plan, "12,50 ton");
}

TEST(EditorFaults, ARecalculationOnOpeningShowsTheResults) {
  EditorFixture fx;
  fx.scalar("update Form set Form_CotDolar = 5.0 where Form_Id = ?", {kBlend}); // configured: 5.2
  fx.m_prompter.push(true);
  bool resultados = false;
  fx.editar(kBlend, [&](TfchForm* f) {
    QApplication::processEvents();
    resultados = f->pgc->currentWidget() == f->tsSol;
  });
  EXPECT_TRUE(resultados);
  ASSERT_FALSE(fx.m_prompter.shown().isEmpty());
  EXPECT_EQ(fx.m_prompter.shown().back().text, "Cálculo da Solução atualizado.");
}

TEST(EditorFaults, AMarginOfAHundredPercentIsRefusedWhereTyped) {
  EditorFixture fx;
  const double antes = fx.scalar("select Form_Prods_Margem from Form where Form_Id = ?", {kBlend}).toDouble();
  fx.editar(kBlend, [&](TfchForm* f) {
    TNField& m = f->doc().sdForm().FieldByName("FORM_PRODS_MARGEM");
    f->doc().sdForm().Edit();
    EXPECT_THROW(m.setValue(100.0), EUserException);
    EXPECT_EQ(m.AsFloat(), antes); // refused, not kept
    EXPECT_THROW(m.setValue(150.0), EUserException);
    EXPECT_NO_THROW(m.setValue(99.5));
    f->doc().sdForm().Cancel();
  });
  EXPECT_EQ(fx.scalar("select Form_Prods_Margem from Form where Form_Id = ?", {kBlend}).toDouble(), antes);
  // A new solution too, before it has any rule to reprice.
  noEditor([&](TfchForm* f) {
    TNField& m = f->doc().sdForm().FieldByName("FORM_PRODS_MARGEM");
    EXPECT_THROW(m.setValue(100.0), EUserException);
    f->doc().sdForm().Cancel();
    f->done(QDialog::Rejected);
  });
  fx.ficha().exbInc("Cli_Id; Form_Tipo", QVariantList{1, 0}, "Form_Id");
}

TEST(EditorFaults, OkOnAnUnchangedSolutionWritesNothing) {
  EditorFixture fx;
  const QString antes = dhua(fx, kBlend);
  fx.editar(kBlend, [&](TfchForm* f) { f->btnOk->click(); });
  EXPECT_EQ(dhua(fx, kBlend), antes);
}

TEST(EditorFaults, EnterOnAGridRowBelongsToTheGrid) {
  EditorFixture fx;
  bool aberto = false;
  fx.editar(kBlend, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsNutr);
    f->grdNutr->setFocus();
    f->grdNutr->setCurrentIndex(f->mdlNutr->index(1, 1));
    QTest::keyClick(f->grdNutr, Qt::Key_Return);
    aberto = f->isVisible();
  });
  EXPECT_TRUE(aberto);
}

} // namespace
