// Stored values the model or the database columns cannot take: a clear refusal naming
// the solution and the row, nothing written, and never an aborted process.
#include "../common/StoredSolution.h"

#include "DbFixture.h"
#include "data/EUserException.h"
#include "data/Prompter.h"
#include "engine/choice/BackendChoice.h"
#include "solutions/BatchOptimiser.h"
#include "solutions/SolutionDocument.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

class BadValues : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    m_backend = makeBackend(GetParam());
    m_temp = m_db.folder() + QStringLiteral("/temp/");
    QDir().mkpath(m_temp);
  }

  // The message of the refusal, or empty when the optimisation went through.
  QString optimise(int formId) {
    SolutionDocument doc(m_db.db(), m_prompter);
    doc.setDirTemp(m_temp);
    doc.Abrir(formId);
    try {
      doc.Otimizar(*m_backend);
    } catch (const EUserException& e) {
      return e.message();
    }
    return {};
  }

  QSqlDatabase db() { return m_db.db(); }

  FreshDatabase m_db;
  SilentPrompter m_prompter;
  std::unique_ptr<SolverBackend> m_backend;
  QString m_temp;
};

TEST_P(BadValues, StoredValuesTheModelCannotTakeAreRefusedNamingTheRow) {
  const struct {
    const char* what;
    FormSpec form;
    ProdSpec prod;
    NutrSpec nutr;
    // A fragment the refusal must contain, naming the rate or the offending row.
    const char* naMensagem;
  } cases[] = {
      {"dollar cost at a huge rate", {.id = 1, .cot = 9e14}, {.id = 1, .custo = 9e14, .moeda = 1}, {.id = 1},
       "cotação"},
      {"huge cost in reais", {.id = 2}, {.id = 1, .custo = 9e14}, {.id = 1}, "Matéria 1"},
      {"negative cost", {.id = 3}, {.id = 1, .custo = -100}, {.id = 1}, "Matéria 1"},
      {"rate zero with a dollar cost", {.id = 4, .cot = 0}, {.id = 1, .custo = 100, .moeda = 1}, {.id = 1},
       "cotação"},
      {"huge requirement",
       {.id = 5},
       {.id = 1, .custo = 100},
       {.id = 1, .restr = "T", .min = 5e12},
       "Nutriente 1"},
      {"huge content", {.id = 6}, {.id = 1, .custo = 100, .comp = {{1, 5e12}}}, {.id = 1}, "Matéria 1"},
      {"huge maximum", {.id = 7}, {.id = 1, .custo = 100, .restr = "T", .max = 5e12}, {.id = 1}, "Matéria 1"},
  };
  for (const auto& c : cases) {
    // Raw material 2 is a plain second row, so only the case's row is out of range.
    const int id = storeSolution(db(), c.form, {c.prod, {.id = 2, .custo = 200}}, {c.nutr});
    const QString msg = optimise(id);
    // The refusal names the solution as "Teste" followed by its id.
    EXPECT_TRUE(msg.contains(QStringLiteral("Teste %1").arg(id))) << c.what << ": " << msg.toStdString();
    EXPECT_TRUE(msg.contains(QString::fromUtf8(c.naMensagem))) << c.what << ": " << msg.toStdString();
    // Nothing written: status 0 and the cost and price still null.
    EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 0) << c.what;
    EXPECT_TRUE(formValue(db(), id, "Form_Custo").isNull()) << c.what;
    EXPECT_TRUE(formValue(db(), id, "Form_Preco").isNull()) << c.what;
  }
}

// A price of 1e15 per tonne does not fit its column: no "optimum" with zeros stored.
TEST_P(BadValues, AResultTheColumnsCannotHoldIsAnErrorAndNothingIsStored) {
  // The margin passes the below-100 check, but the divisor 1 - 0.9999999 = 1e-7 turns the cost of
  // 1e8 into a price of 1e15.
  const int id = storeSolution(db(), {.id = 1, .margem = 99.99999}, {{.id = 1, .custo = 1e8}}, {{.id = 1}});
  const QString msg = optimise(id);
  EXPECT_TRUE(msg.contains(QStringLiteral("fora do intervalo"))) << msg.toStdString();
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 0);
  EXPECT_TRUE(formValue(db(), id, "Form_Custo").isNull());
  EXPECT_TRUE(formValue(db(), id, "Form_Preco").isNull());
  EXPECT_EQ(prodValue(db(), id, 1, "RelFormProd_Prop"), 0);
}

// The configured rate reaches a solution only together with its results.
TEST_P(BadValues, TheRateIsUpdatedInTheSameWriteAsTheResults) {
  const int ruim = storeSolution(db(), {.id = 1, .cot = 4, .margem = 99.99999},
                                 {{.id = 1, .custo = 1e8, .moeda = 1}}, {{.id = 1}});
  const int boa = storeSolution(db(), {.id = 2, .cot = 4}, {{.id = 1, .custo = 100, .moeda = 1}}, {{.id = 1}});
  // updateRate makes the batch give each solution the configured rate 5.2 along with its results.
  BatchOptimiser batch(db(), *m_backend, {.updateRate = true, .cotDolarConfig = 5.2, .dirTemp = m_temp});
  // One item per id, in the order given; the first failure does not stop the second.
  const auto itens = batch.executar({ruim, boa});
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_FALSE(itens[0].ok);
  EXPECT_DOUBLE_EQ(formValue(db(), ruim, "Form_CotDolar").toDouble(), 4.0);
  EXPECT_EQ(formValue(db(), ruim, "Form_OtimizStatus").toInt(), 0);
  EXPECT_TRUE(itens[1].ok && itens[1].otimo) << itens[1].erro.toStdString();
  EXPECT_DOUBLE_EQ(formValue(db(), boa, "Form_CotDolar").toDouble(), 5.2);
  // The good solution's cost of 100 dollars enters at the new rate: 100 x 5.2 = 520.
  EXPECT_NEAR(formValue(db(), boa, "Form_Custo").toDouble(), 520, 1e-4);
  EXPECT_EQ(formValue(db(), boa, "Form_OtimizStatus").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Otimizadores, BadValues, ::testing::Values("mosek", "glpk"));

} // namespace

namespace {

// A solve stopped on request writes nothing, not even the new rate it was to take.
TEST_P(BadValues, ACancelledSolveLeavesTheSolutionAsItWas) {
  const int id = storeSolution(db(), {.id = 1, .cot = 4}, {{.id = 1, .custo = 100, .moeda = 1}}, {{.id = 1}});
  SolutionDocument doc(db(), m_prompter);
  doc.setDirTemp(m_temp);
  doc.Abrir(id);
  // The check always asks to stop, so the solve is cancelled.
  doc.cancelamentoExterno = [] { return true; };
  // The second argument is the rate the solution was to take with its results.
  EXPECT_THROW(doc.Otimizar(*m_backend, 5.2), EOtimizacaoCancelada);
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 0);
  EXPECT_TRUE(formValue(db(), id, "Form_Custo").isNull());
  EXPECT_DOUBLE_EQ(formValue(db(), id, "Form_CotDolar").toDouble(), 4.0);
  // The document's own row keeps the old rate too, not only the database.
  EXPECT_DOUBLE_EQ(doc.sdForm().FieldByName(QStringLiteral("FORM_COTDOLAR")).AsFloat(), 4.0);
}

} // namespace
