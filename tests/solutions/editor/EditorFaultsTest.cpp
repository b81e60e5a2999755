// Faults seen running the editor, each held by a test.
#include "EditorFixture.h"

#include "framework/DisplayFormat.h"

#include "framework/TdlgDBErro.h"
#include "solutions/DocRows.h"
#include "solutions/PrecoInclusao.h"
#include "solutions/SolutionSummary.h"
#include "solutions/SolutionViews.h"

#include <QJsonArray>

#include <QLineEdit>
#include <QSet>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

// Every test in this file opens this solution, except the inclusion-price test, which opens it in
// its own fixture per back-end.
constexpr int kBlend = 1; // "04-14-08", a blend
constexpr int kPlan = 6;  // the demo's fertilisation plan

// Reads the solution's Form_DHUA as text, so a test can compare it before and after a step to see
// whether the row was written.
QString dhua(EditorFixture& fx, int formId) {
  return fx.scalar("select Form_DHUA from Form where Form_Id = ?", {formId}).toString();
}

// Each requirement row's maximum cell must show either the row's stored maximum (up to four
// decimals) or, when none is stored, the text TextoMaximo gives for that row. More than two
// distinct texts are required so that a grid repeating one row's figure on every row cannot pass.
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

// The plan's 12500 shows as "12,50 ton", so the plan's quantity is shown divided by 1000. The
// blend's 100 shows as a percentage. The decimal comma comes from the Brazilian locale the fixture
// sets.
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
  // Queues the answer true for the question the editor raises on opening, when the stored rate
  // (5.0) differs from the configured one (5.2).
  fx.m_prompter.push(true);
  bool resultados = false;
  fx.editar(kBlend, [&](TfchForm* f) {
    // Lets queued events run before the current page is read, in case the move to the results page
    // is posted rather than done at once.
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
    // 100 and anything above it throw on assignment, while 99.5 is taken. The field keeps its
    // earlier value after a refusal.
    EXPECT_THROW(m.setValue(100.0), EUserException);
    EXPECT_EQ(m.AsFloat(), antes); // refused, not kept
    EXPECT_THROW(m.setValue(150.0), EUserException);
    EXPECT_NO_THROW(m.setValue(99.5));
    // Cancelling the edit leaves the stored margin as it was, which the check after the editor
    // closes relies on.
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
  // Opens the editor on a new solution for client 1 with Form_Tipo 0. The handler registered just
  // above runs on it, and closing with Rejected saves nothing.
  fx.ficha().exbInc("Cli_Id; Form_Tipo", QVariantList{1, 0}, "Form_Id");
}

TEST(EditorFaults, OkOnAnUnchangedSolutionWritesNothing) {
  EditorFixture fx;
  const QString antes = dhua(fx, kBlend);
  // Only Ok is clicked, so an unchanged Form_DHUA means Ok wrote nothing.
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
    // Return on a grid row must leave the editor open, so the key is not taken as the dialog's
    // default button.
    QTest::keyClick(f->grdNutr, Qt::Key_Return);
    aberto = f->isVisible();
  });
  EXPECT_TRUE(aberto);
}

} // namespace

namespace {

// The first raw-material row of a solution's rule list.
int primeiraMateriaPrima(const TNDataSet& p) {
  for (int r = 0; r < p.RecordCount(); ++r)
    if (rows::ehProd(p, r))
      return r;
  // -1 when no row of the list is a raw material; the caller asserts against it.
  return -1;
}

TEST(EditorFaults, BadAndNegativeValuesAreRefusedWithAMessageWhereTyped) {
  EditorFixture fx;
  const struct {
    const char* field;
    const char* typed;
  } casos[] = {
      {"RELFORMPROD_MIN", "abc"},         {"RELFORMPROD_MIN", "-8"},   {"RELFORMPROD_MAX", "99999999999"},
      {"RELFORMPROD_CUSTO", "abc"},       {"RELFORMPROD_CUSTO", "-10"}, {"RELFORMPROD_MAX", "-1"},
  };
  fx.editar(kBlend, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsProd);
    TNDataSet& p = f->doc().cdsRFP();
    const int r = primeiraMateriaPrima(p);
    ASSERT_GE(r, 0);
    // Each case types a non-number, a negative or an oversized value. It must be refused by
    // setData, produce exactly one message of kind "error", and leave the stored value unchanged.
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.field) + " " + c.typed);
      const QVariant antes = p.valueAt(r, p.fieldIndex(QLatin1String(c.field)));
      // Clears earlier messages so the size check counts this case's message only.
      fx.m_prompter.clearShown();
      EXPECT_FALSE(digitarCelula(*f->mdlProd, r, c.field, QString::fromLatin1(c.typed)));
      ASSERT_EQ(fx.m_prompter.shown().size(), 1);
      EXPECT_EQ(fx.m_prompter.shown()[0].kind, "error");
      EXPECT_EQ(p.valueAt(r, p.fieldIndex(QLatin1String(c.field))), antes);
      // An edit left open by a refusal is cancelled so the next case starts from Browse.
      if (p.State() != TNDataSetState::Browse)
        p.Cancel();
    }
    // A requirement cannot be negative either.
    f->pgc->setCurrentWidget(f->tsNutr);
    fx.m_prompter.clearShown();
    // Row 0 is assumed to exist; a negative requirement minimum must be refused with a single
    // message.
    EXPECT_FALSE(digitarCelula(*f->mdlNutr, 0, "RELFORMNUTR_MIN", "-1"));
    EXPECT_EQ(fx.m_prompter.shown().size(), 1);
  });
}

TEST(EditorFaults, ARefusedCellKeepsWhatWasTypedForCorrection) {
  EditorFixture fx;
  fx.editar(kBlend, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsNutr);
    const QModelIndex celula = f->mdlNutr->index(0, f->mdlNutr->columnOfField("RELFORMNUTR_MIN"));
    f->grdNutr->setCurrentIndex(celula);
    f->grdNutr->edit(celula);
    // Finds the grid's open cell editor among the viewport's visible line edits, or nullptr when
    // none is open.
    const auto editorAberto = [f]() -> QLineEdit* {
      for (QLineEdit* e : f->grdNutr->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
          return e;
      return nullptr;
    };
    QLineEdit* editor = editorAberto();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // "12,5x" cannot be read as a number, so committing it with Return must be refused.
    QTest::keyClicks(editor, "12,5x");
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit is queued; the editor comes back on a later turn of the loop.
    for (int i = 0; i < 10; ++i)
      QApplication::processEvents();
    EXPECT_FALSE(fx.m_prompter.shown().isEmpty());
    QLineEdit* denovo = editorAberto();
    ASSERT_NE(denovo, nullptr);
    // The editor after the refusal is a new widget that carries the rejected text, not the same
    // one left open.
    EXPECT_NE(denovo, editor);
    EXPECT_EQ(denovo->text(), "12,5x");
  });
}

} // namespace

namespace {

// The sensitivity page, show and --json give a raw material an incompatibility keeps out
// its true price, found by solving again, beside the rule; both back-ends (the GLPK one
// stores no inclusion price for a whole-number model at all).
TEST(EditorFaults, ARawMaterialARuleKeepsOutShowsItsTruePriceBesideTheRule) {
  // The whole check runs once per back-end, each with its own fixture and database, because the
  // inclusion price is found by that back-end's solves.
  for (const char* nome : {"mosek", "glpk"}) {
    SCOPED_TRACE(nome);
    EditorFixture fx(nome);
    QJsonObject resumo;
    QString texto, celula;
    fx.editar(kBlend, [&](TfchForm* f) {
      ASSERT_TRUE(f->Otimizar());
      // One set of inclusion prices feeds the JSON summary, the text summary and the sensitivity
      // grid alike, so all three must agree on the urea figure.
      const auto precos = PrecoInclusao::daSolucao(f->doc(), *fx.m_backend, fx.m_ambiente.dirTemp);
      resumo = ResumoJson(f->doc(), precos);
      texto = ResumoTexto(f->doc(), precos);
      f->pgc->setCurrentWidget(f->tsAnl);
      const QAbstractItemModel* m = f->grdAnl->model();
      // celula stays empty unless a row containing "Ureia" has a column whose header starts with
      // "Inclusão".
      for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString().contains("Ureia"))
          for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().startsWith("Inclusão"))
              celula = m->index(r, c).data().toString();
    });
    QJsonObject ureia;
    for (const QJsonValue& v : resumo["sensibilidade"].toArray())
      if (v.toObject()["nome"].toString().contains("Ureia"))
        ureia = v.toObject();
    ASSERT_FALSE(ureia.isEmpty()) << "a ureia fica fora da fórmula 04-14-08";
    EXPECT_TRUE(ureia["regra"].toString().contains("incompatibilidade")) << ureia["regra"].toString().toStdString();
    EXPECT_TRUE(ureia["inclusao_recalculada"].toBool());
    // Builds the text the grid cell must start with: the price as currency, with 0 as the second
    // argument when moeda is 0 and 1 otherwise, or the no-price text when inclusao holds no
    // number.
    const QString figura = ureia["inclusao"].isDouble()
                               ? TextoMoeda(ureia["inclusao"].toDouble(), ureia["moeda"].toInt() == 0 ? 0 : 1)
                               : QStringLiteral("não entra a nenhum preço");
    // The cell's leading figure is compared only when moeda is 0.
    if (ureia["moeda"].toInt() == 0)
      EXPECT_TRUE(celula.startsWith(figura)) << celula.toStdString();
    EXPECT_TRUE(texto.contains("fora pela regra de incompatibilidade")) << texto.toStdString();
    EXPECT_TRUE(celula.contains("incompatibilidade")) << celula.toStdString();
  }
}

} // namespace

namespace {

TEST(EditorFaults, ARefusedRequirementRowComesThroughTheDatabaseErrorDialog) {
  EditorFixture fx;
  QString titulo;
  fx.editar(kBlend, [&](TfchForm* f) {
    f->pgc->setCurrentWidget(f->tsNutr);
    const int r = linhaDe(f->doc().sdRFN(), "NUTR_ID", 5);
    ASSERT_GE(r, 0);
    // Another program removed the row meanwhile: the write finds nothing to change.
    fx.scalar("delete from RelFormNutr where Form_Id = ? and Nutr_Id = 5", {kBlend});
    // Registered before the write, so the database-error dialog raised by it is captured, its
    // title kept, and it is closed.
    quandoModalDe<TdlgDBErro>([&](TdlgDBErro* d) {
      titulo = d->windowTitle();
      d->accept();
    });
    digitarCelula(*f->mdlNutr, r, "RELFORMNUTR_MIN", "3");
    if (f->doc().sdRFN().State() != TNDataSetState::Browse)
      f->doc().sdRFN().Cancel();
  });
  EXPECT_EQ(titulo, "Erro de Alteração");
  // Every message through the prompter must be of another kind than "error".
  for (const auto& s : fx.m_prompter.shown())
    EXPECT_NE(s.kind, "error") << s.text.toStdString(); // told once, in the dialog
}

} // namespace
