// Optimisation of small stored solutions with both back-ends.
#include "../common/StoredSolution.h"

#include "DbFixture.h"
#include "data/Prompter.h"
#include "data/ScriptedPrompter.h"
#include "engine/choice/BackendChoice.h"
#include "solutions/SolutionDocument.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

class Optimise : public ::testing::TestWithParam<const char*> {
protected:
  // Builds the back-end named by the test parameter and creates the temporary folder under the
  // database folder; the listings and model files checked in CheaperRawMaterialTakesTheWholeBlend
  // are written there.
  void SetUp() override {
    m_backend = makeBackend(GetParam());
    ASSERT_TRUE(m_backend);
    m_temp = m_db.folder() + QStringLiteral("/temp/");
    QDir().mkpath(m_temp);
  }

  // Opens the solution as a hidden editor and optimises it.
  bool optimise(int formId) {
    // Each call opens a fresh document on the same database with the silent prompter, so nothing
    // is asked and the stored results are read back through formValue/prodValue.
    SolutionDocument doc(m_db.db(), m_prompter);
    doc.setDirTemp(m_temp);
    // The configured dollar rate; solutions in these tests keep their raw materials in reais
    // unless a row sets moeda.
    doc.setCotDolarConfig(5.0);
    doc.Abrir(formId);
    // Returns false when no optimum is found; errors from the document propagate as exceptions.
    return doc.Otimizar(*m_backend);
  }

  QSqlDatabase db() { return m_db.db(); }

  FreshDatabase m_db;
  SilentPrompter m_prompter;
  std::unique_ptr<SolverBackend> m_backend;
  QString m_temp;
};

// No nutrient restrictions, so the solver only minimises cost: all 100 % goes to raw material 1 at
// 100 rather than 200, giving quantity 1000 in its row, a solution cost of 100 and status 1.
TEST_P(Optimise, CheaperRawMaterialTakesTheWholeBlend) {
  const int id =
      storeSolution(db(), {.id = 1}, {{.id = 1, .custo = 100}, {.id = 2, .custo = 200}}, {{.id = 1}});
  ASSERT_TRUE(optimise(id));
  EXPECT_NEAR(formValue(db(), id, "Form_Custo").toDouble(), 100, 1e-4);
  EXPECT_NEAR(formValue(db(), id, "Form_Qt").toDouble(), 100, 1e-6);
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 1);
  EXPECT_NEAR(prodValue(db(), id, 1, "RelFormProd_Qt"), 1000, 1e-6);
  EXPECT_NEAR(prodValue(db(), id, 1, "RelFormProd_Prop"), 100, 1e-6);
  EXPECT_NEAR(prodValue(db(), id, 1, "RelFormProd_CustoTotal"), 100, 1e-4);
  EXPECT_NEAR(prodValue(db(), id, 2, "RelFormProd_Prop"), 0, 1e-6);
  // The model listings and files stay in the temporary folder under the back-end's name.
  const QString s = QString::fromStdString(m_backend->filePrefix());
  EXPECT_TRUE(QFile::exists(m_temp + "LstVar" + s + ".txt"));
  EXPECT_TRUE(QFile::exists(m_temp + "LstRestr" + s + ".txt"));
  EXPECT_TRUE(QFile::exists(m_temp + s + ".lp"));
}

// With tipo 1 and no nutrient requirement nothing forces any quantity, so the cheapest blend is
// empty: zero quantity, zero cost and zero proportions everywhere.
TEST_P(Optimise, FertilisationWithoutRequirementUsesNothing) {
  const int id =
      storeSolution(db(), {.id = 2, .tipo = 1},
                    {{.id = 1, .custo = 100, .comp = {{1, 10}}}, {.id = 2, .custo = 200}}, {{.id = 1}});
  ASSERT_TRUE(optimise(id));
  EXPECT_NEAR(formValue(db(), id, "Form_Qt").toDouble(), 0, 1e-6);
  EXPECT_NEAR(formValue(db(), id, "Form_Custo").toDouble(), 0, 1e-6);
  for (int p : {1, 2})
    EXPECT_NEAR(prodValue(db(), id, p, "RelFormProd_Prop"), 0, 1e-9);
  EXPECT_NEAR(nutrValue(db(), id, 1, "RelFormNutr_Prop"), 0, 1e-9);
}

// restrProd "F" switches off the raw-material bounds; otherwise the maximum of 10 on raw material
// 1 and the minimum of 50 on raw material 2 would force the dearer one in.
TEST_P(Optimise, BoundsOffIgnoresMinimumAndMaximum) {
  const int id = storeSolution(db(), {.id = 3, .restrProd = "F", .opc = "T"},
                               {{.id = 1, .custo = 100, .restr = "T", .min = 0, .max = 10, .opc = "T"},
                                {.id = 2, .custo = 200, .restr = "T", .min = 50}},
                               {{.id = 1}});
  ASSERT_TRUE(optimise(id));
  EXPECT_NEAR(prodValue(db(), id, 1, "RelFormProd_Prop"), 100, 1e-6);
}

// Raw material 1 is the cheapest source of N but optional within [5, 20]; the continuous
// optimum would use 2 %.
struct OptionalCase {
  // Cost of raw material 1 in this case.
  double custo1;
  // Minimum of nutrient 1 (N).
  double minN;
  // Expected proportion of raw material 1.
  double esperado;
};

TEST_P(Optimise, OptionalRawMaterialEndsAtZeroOrWithinItsBounds) {
  // Need N >= 1. At cost 500: 5 % of it costs 0.05*500 + 0.95*100 = 120, cheaper than 10 % of raw
  // material 3 at 0.10*400 + 0.90*100 = 130. At 50 it undercuts the filler, so it goes to its
  // maximum of 20. At 5000 its 5 % costs 345, so it is left out.
  const OptionalCase casos[] = {{500, 1, 5}, {50, 1, 20}, {5000, 1, 0}};
  // Each case gets its own solution id starting at 10.
  int id = 10;
  for (const auto& c : casos) {
    storeSolution(
        db(), {.id = id, .opc = "T"},
        {{.id = 1, .custo = c.custo1, .restr = "T", .min = 5, .max = 20, .opc = "T", .comp = {{1, 50}}},
         {.id = 2, .custo = 100},
         {.id = 3, .custo = 400, .comp = {{1, 10}}}},
        {{.id = 1, .restr = "T", .min = c.minN}});
    ASSERT_TRUE(optimise(id));
    const double p = prodValue(db(), id, 1, "RelFormProd_Prop");
    EXPECT_NEAR(p, c.esperado, 1e-5) << "custo " << c.custo1;
    // Whatever the expected value, the proportion must be zero or inside [5, 20].
    EXPECT_TRUE(p < 1e-6 || (p > 5 - 1e-6 && p < 20 + 1e-6));
    ++id;
  }
}

// Raw materials 1 and 2 are the cheap sole sources of nutrients 1 and 2 but belong to incompatible
// groups; raw material 3 supplies both at a high cost and raw material 4 is the filler.
TEST_P(Optimise, IncompatibleCheapGroupsAreNeverUsedTogether) {
  addIncompat(db(), 1, 2);
  addIncompat(db(), 1, 9); // group 9 has no raw material here: no row
  const std::vector<ProdSpec> prods{{.id = 1, .custo = 10, .grp = 1, .comp = {{1, 50}}},
                                    {.id = 2, .custo = 10, .grp = 2, .comp = {{2, 50}}},
                                    {.id = 3, .custo = 1000, .grp = 3, .comp = {{1, 10}, {2, 10}}},
                                    {.id = 4, .custo = 5, .grp = 3}};
  const std::vector<NutrSpec> nutrs{{.id = 1, .restr = "T", .min = 1}, {.id = 2, .restr = "T", .min = 1}};
  // The two solutions differ only in the incompatibility switch icp.
  storeSolution(db(), {.id = 20, .icp = "F"}, prods, nutrs);
  storeSolution(db(), {.id = 21, .icp = "T"}, prods, nutrs);
  ASSERT_TRUE(optimise(20));
  ASSERT_TRUE(optimise(21));
  // Without the rule both cheap groups enter.
  EXPECT_GT(prodValue(db(), 20, 1, "RelFormProd_Prop"), 1e-3);
  EXPECT_GT(prodValue(db(), 20, 2, "RelFormProd_Prop"), 1e-3);
  const double a = prodValue(db(), 21, 1, "RelFormProd_Prop");
  const double b = prodValue(db(), 21, 2, "RelFormProd_Prop");
  EXPECT_FALSE(a > 1e-9 && b > 1e-9) << a << " and " << b;
  // Obeying the rule forces the dearer raw material 3 to cover one nutrient, so solution 21 costs
  // more.
  EXPECT_GT(formValue(db(), 21, "Form_Custo").toDouble(), formValue(db(), 20, "Form_Custo").toDouble());
}

TEST_P(Optimise, WholeNumberRules) {
  // "Fórmula": steps of 0.1 percentage points; "Adubação": whole kilograms.
  storeSolution(db(), {.id = 30, .inteiro = "T"},
                {{.id = 1, .custo = 500, .solInt = "T", .comp = {{1, 100}}}, {.id = 2, .custo = 100}},
                {{.id = 1, .restr = "T", .min = 3.33}});
  // Raw material 1 supplies 100 of nutrient 1, so the minimum of 3.33 in the formula needs 3.33 %,
  // rounded up to 3.4 %, and 10.5 in the fertilisation needs 10.5 kg, rounded up to 11.
  storeSolution(db(), {.id = 31, .tipo = 1, .inteiro = "T"},
                {{.id = 1, .custo = 500, .solInt = "T", .comp = {{1, 100}}}},
                {{.id = 1, .restr = "T", .min = 10.5}});
  ASSERT_TRUE(optimise(30));
  ASSERT_TRUE(optimise(31));
  const double prop = prodValue(db(), 30, 1, "RelFormProd_Prop");
  EXPECT_NEAR(prop, 3.4, 1e-6);
  // Confirms the proportion is a multiple of 0.1.
  EXPECT_NEAR(prop * 10, std::round(prop * 10), 1e-6);
  EXPECT_NEAR(prodValue(db(), 31, 1, "RelFormProd_Qt"), 11, 1e-6);
}

TEST_P(Optimise, ToleranceClosesAnOpenMaximum) {
  // N 20 % in the only useful raw material, cheaper than the filler: the blend takes as
  // much N as the effective maximum allows.
  struct Caso {
    QVariant max;
    QString tol;
    double esperado;
  };
  // No maximum with tolerance gives min 10 + tolMinMax 2 = 12; without tolerance the blend takes
  // raw material 1 alone, 20 %; an explicit maximum of 15 stays 15 even with tolerance on.
  const Caso casos[] = {{QVariant(), "T", 12}, {QVariant(), "F", 20}, {15.0, "T", 15}};
  int id = 40;
  for (const Caso& c : casos) {
    storeSolution(db(), {.id = id, .tol = c.tol, .tolMinMax = 2.0},
                  {{.id = 1, .custo = 10, .comp = {{1, 20}}}, {.id = 2, .custo = 100}},
                  {{.id = 1, .restr = "T", .min = 10, .max = c.max}});
    ASSERT_TRUE(optimise(id));
    EXPECT_NEAR(nutrValue(db(), id, 1, "RelFormNutr_Prop"), c.esperado, 1e-4) << id;
    // The nutrient quantity is ten times its proportion in these formulas, e.g. 12 % gives 120.
    EXPECT_NEAR(nutrValue(db(), id, 1, "RelFormNutr_Qt"), c.esperado * 10, 1e-3) << id;
    ++id;
  }
}

TEST_P(Optimise, InfeasibleSetsStatusThreeAndKeepsEarlierResults) {
  const int id =
      storeSolution(db(), {.id = 50}, {{.id = 1, .custo = 100, .comp = {{1, 20}}}, {.id = 2, .custo = 50}},
                    {{.id = 1, .restr = "T", .min = 10}});
  // With 20 % N in raw material 1 and a minimum of 10, the first run uses 50 % of it.
  ASSERT_TRUE(optimise(id));
  const double antes = prodValue(db(), id, 1, "RelFormProd_Prop");
  const double custo = formValue(db(), id, "Form_Custo").toDouble();
  EXPECT_NEAR(antes, 50, 1e-6);
  // A minimum of 30 is above the 20 % the richest raw material can give, so the second run is
  // infeasible.
  run(db(), "update RelFormNutr set RelFormNutr_Min = 30 where Form_Id = ?", {id});
  ScriptedPrompter visible;
  SolutionDocument doc(db(), visible);
  // Visible, so the failure is reported through the scripted prompter, which records it.
  doc.setVisible(true);
  doc.setDirTemp(m_temp);
  doc.Abrir(id);
  EXPECT_FALSE(doc.Otimizar(*m_backend));
  // Status 3 marks the failed run while the proportions and cost from the first run stay stored.
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 3);
  EXPECT_NEAR(prodValue(db(), id, 1, "RelFormProd_Prop"), antes, 1e-9);
  EXPECT_NEAR(formValue(db(), id, "Form_Custo").toDouble(), custo, 1e-9);
  ASSERT_EQ(visible.shown().size(), 1);
  EXPECT_EQ(visible.shown()[0].kind, "warning");
  EXPECT_EQ(visible.shown()[0].text, QStringLiteral("Solução não encontrada!"));
}

TEST_P(Optimise, AFailureWhileStoringLeavesTheEarlierResultsWhole) {
  const int id =
      storeSolution(db(), {.id = 60}, {{.id = 1, .custo = 100, .comp = {{1, 20}}}, {.id = 2, .custo = 50}},
                    {{.id = 1, .restr = "T", .min = 10}});
  // First run stores 50 % of raw material 1; raising the minimum to 16 moves it to 80 %, so the
  // nutrient proportion changes and the trigger fires.
  ASSERT_TRUE(optimise(id));
  run(db(), "update RelFormNutr set RelFormNutr_Min = 16 where Form_Id = ?", {id});
  // The engine refuses the nutrient results, which are written after the raw materials'.
  run(db(), "create exception QV_TESTE 'gravação recusada'");
  // The trigger raises only when the proportion actually changes, so rows the run leaves unchanged
  // still pass.
  run(db(), "create trigger TRG_TESTE for RelFormNutr before update as begin "
            "if (new.RelFormNutr_Prop <> old.RelFormNutr_Prop) then exception QV_TESTE; end");
  SolutionDocument doc(db(), m_prompter);
  doc.setDirTemp(m_temp);
  doc.Abrir(id);
  // The database error propagates; the raw-material rows written before it are not left at 80 %,
  // and the status stays 1.
  EXPECT_THROW(doc.Otimizar(*m_backend), EDatabaseError);
  EXPECT_NEAR(prodValue(db(), id, 1, "RelFormProd_Prop"), 50, 1e-9);
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 1);
  // The document shows what is stored, not what was rolled back.
  doc.cdsRFP().Locate("PROD_ID", {1});
  EXPECT_NEAR(doc.cdsRFP().FieldByName("RELFORMPROD_PROP").AsFloat(), 50, 1e-9);
}

TEST_P(Optimise, MarginOfAHundredPercentIsRefused) {
  const int id = storeSolution(db(), {.id = 70, .margem = 100.0}, {{.id = 1, .custo = 100}}, {{.id = 1}});
  try {
    // Margin 100 must be refused before anything is written, so the status stays 0.
    optimise(id);
    FAIL() << "no error";
  } catch (const EUserException& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("inferior a 100"))) << e.message().toStdString();
  }
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 0);
}

// Every test of the fixture runs once with each back-end name.
INSTANTIATE_TEST_SUITE_P(Backends, Optimise, ::testing::Values("mosek", "glpk"));

} // namespace
