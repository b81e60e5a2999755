// Selling prices, the recalculation without optimising and the exchange-rate check.
#include "../common/StoredSolution.h"

#include "DbFixture.h"
#include "data/ScriptedPrompter.h"
#include "solutions/PriceMath.h"
#include "solutions/SolutionDocument.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

TEST(PriceMath, SellingPrice) {
  struct Caso {
    double custo;
    int moeda;
    double acresc;
    int moedaAcresc;
    double margem;
    double esperado;
  };
  // The price is (cost in reais + surcharge in reais) / (1 - margin/100); cost rows with moeda 1
  // multiply by the first rate and the surcharge by its own. A margin of -25 gives 100 / 1.25 =
  // 80.
  const Caso casos[] = {
      {100, 1, 10, 1, 20, 690}, // (100 x 5.0 + 10 x 5.2) / 0.8
      {100, 0, 10, 0, 0, 110},  // surcharge in reais as typed
      {300, 0, 0, 0, 0, 300},   // no surcharge, no margin: the cost
      {100, 0, 0, 0, -25, 80},
  };
  for (const Caso& c : casos)
    EXPECT_NEAR(preco::precoVenda(preco::custoReais(c.custo, c.moeda, 5.0),
                                  preco::acrescReais(c.acresc, c.moedaAcresc, 5.2), c.margem),
                c.esperado, 1e-9);
  // The margin must stay below 100: 100 and 150 throw, 99.9 passes.
  EXPECT_THROW(preco::precoVenda(100, 0, 100), EUserException);
  EXPECT_THROW(preco::precoVenda(100, 0, 150), EUserException);
  EXPECT_NO_THROW(preco::precoVenda(100, 0, 99.9));
}

TEST(PriceMath, RecalculationCountsTenThousandths) {
  // A dollar row with total cost 2 at rate 5.12346: the rate enters as 5.1235.
  EXPECT_EQ(preco::taxaDezMilesimos(1, 5.12346), 51235);
  // The row cost times the rate in ten-thousandths: 2 x 51235 = 102470; a row in reais counts the
  // rate as 1, i.e. 2 x 10000.
  EXPECT_EQ(preco::custoDezMilesimos(2, 1, 5.12346), 102470);
  EXPECT_EQ(preco::custoDezMilesimos(2, 0, 5.12346), 20000);
  // Halves round to the even neighbour: 0.5 to 0, 1.5 and 2.5 to 2.
  EXPECT_EQ(preco::arredondarPar(0.5), 0);
  EXPECT_EQ(preco::arredondarPar(1.5), 2);
  EXPECT_EQ(preco::arredondarPar(2.5), 2);
  // Rates compare at four decimals: 5.12341 and 5.12344 both give 5.1234, while 5.12346 gives
  // 5.1235.
  EXPECT_TRUE(preco::cotacoesIguais(5.12341, 5.12344));
  EXPECT_FALSE(preco::cotacoesIguais(5.12341, 5.12346));
}

class Prices : public ::testing::Test {
protected:
  QSqlDatabase db() { return m_db.db(); }
  // Opens a document with the given prompter and configured rate; forEdit selects opening to edit
  // (which runs the rate check) rather than to consult, and visible decides whether the user can
  // be asked.
  std::unique_ptr<SolutionDocument> abrir(int id, Prompter& p, double cotConfig, bool forEdit = false,
                                          bool visible = false) {
    auto doc = std::make_unique<SolutionDocument>(db(), p);
    doc->setVisible(visible);
    doc->setCotDolarConfig(cotConfig);
    doc->Abrir(id, forEdit);
    return doc;
  }
  FreshDatabase m_db;
  SilentPrompter m_silent;
};

TEST_F(Prices, PricesOfEveryRowAndTheTotalAreStored) {
  // Row 1 costs 100 dollars at the solution's rate 5.0 and the surcharge of 10 is converted at the
  // configured 5.2: (500 + 52) / 0.8 = 690; row 2 in reais gives (400 + 52) / 0.8 = 565.
  const int id = storeSolution(
      db(), {.id = 1, .cot = 5.0, .acresc = 10.0, .prodsMoeda = 1, .margem = 20.0},
      {{.id = 1, .custo = 100, .moeda = 1, .prop = 60.0}, {.id = 2, .custo = 400, .prop = 40.0}},
      {{.id = 1}});
  auto doc = abrir(id, m_silent, 5.2);
  doc->Calcular_Precos();
  doc->Salvar();
  EXPECT_NEAR(prodValue(db(), id, 1, "RelFormProd_Preco"), 690, 1e-9);
  EXPECT_NEAR(prodValue(db(), id, 2, "RelFormProd_Preco"), (400 + 52) / 0.8, 1e-4);
  // The solution price weighs each row's price by its proportion: 690 x 0.6 + 565 x 0.4.
  EXPECT_NEAR(formValue(db(), id, "Form_Preco").toDouble(), 690 * 0.6 + 565 * 0.4, 1e-4);
  // Prices do not change the status.
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 0);
}

TEST_F(Prices, RecalculationOfAFormula) {
  const int id =
      storeSolution(db(), {.id = 2, .cot = 5.0},
                    {{.id = 1, .custo = 100, .comp = {{1, 10}}, .prop = 60.0, .qt = 600.0},
                     {.id = 2, .custo = 200, .moeda = 1, .comp = {{1, 20}}, .prop = 40.0, .qt = 400.0}},
                    {{.id = 1}});
  // A non-zero shadow cost, which recalculation must clear.
  run(db(), "update RelFormProd set RelFormProd_CustoSombra = 55 where Form_Id = ?", {id});
  auto doc = abrir(id, m_silent, 5.0);
  doc->Recalcular_Solucao();
  // Nutrient 1 is 0.6 x 10 + 0.4 x 20 = 14 %, with quantity 140; the quantity is the sum of
  // proportions, 100, and recalculation sets status 2.
  EXPECT_NEAR(nutrValue(db(), id, 1, "RelFormNutr_Prop"), 14, 1e-9);
  EXPECT_NEAR(nutrValue(db(), id, 1, "RelFormNutr_Qt"), 140, 1e-9);
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 2);
  EXPECT_NEAR(formValue(db(), id, "Form_Qt").toDouble(), 100, 1e-9);
  // Row 1 costs 0.6 x 100 = 60 in reais; row 2 costs 0.4 x 200 = 80 in dollars, stored as such in
  // its own total, and enters the solution at rate 5.0 as 400.
  EXPECT_NEAR(formValue(db(), id, "Form_Custo").toDouble(), 60 + 80 * 5.0, 1e-9);
  EXPECT_NEAR(prodValue(db(), id, 2, "RelFormProd_CustoTotal"), 80, 1e-9);
  EXPECT_EQ(prodValue(db(), id, 1, "RelFormProd_CustoSombra"), 0);
}

TEST_F(Prices, RecalculationOfAFertilisationSumsItsKilograms) {
  const int id = storeSolution(db(), {.id = 3, .tipo = 1, .cot = 5.0},
                               {{.id = 1, .custo = 1000, .comp = {{1, 10}}, .qt = 300.0},
                                {.id = 2, .custo = 500, .comp = {{2, 100}}, .qt = 200.0}},
                               {{.id = 1}, {.id = 2, .unid = 1, .unidAdub = 1}});
  auto doc = abrir(id, m_silent, 5.0);
  doc->Recalcular_Solucao();
  // The total is 300 + 200 kg; costs are per tonne, so 0.3 x 1000 + 0.2 x 500 = 400, and nutrient
  // 1 is 30 kg of 300 kg at 10 %, i.e. 6 % of 500 kg.
  EXPECT_NEAR(formValue(db(), id, "Form_Qt").toDouble(), 500, 1e-9);
  EXPECT_NEAR(formValue(db(), id, "Form_Custo").toDouble(), 300 + 100, 1e-9);
  EXPECT_NEAR(nutrValue(db(), id, 1, "RelFormNutr_Qt"), 30, 1e-9);   // kg
  EXPECT_NEAR(nutrValue(db(), id, 1, "RelFormNutr_Prop"), 6, 1e-9);  // %
  EXPECT_NEAR(nutrValue(db(), id, 2, "RelFormNutr_Qt"), 20, 1e-9);   // g: 200 kg x 100 mg/Kg
  EXPECT_NEAR(nutrValue(db(), id, 2, "RelFormNutr_Prop"), 40, 1e-9); // mg/Kg over 500 kg
}

TEST_F(Prices, RateFiveOneTwoThreeFiveEntersTheCost) {
  const int id = storeSolution(db(), {.id = 4, .cot = 5.1235},
                               {{.id = 1, .custo = 20, .moeda = 1, .prop = 10.0, .qt = 100.0}}, {{.id = 1}});
  auto doc = abrir(id, m_silent, 5.1235);
  doc->Recalcular_Solucao();
  // 20 dollars at 10 % is 2; 2 x 5.1235 must come out as exactly 10.247, which the ten-thousandths
  // arithmetic gives.
  EXPECT_NEAR(formValue(db(), id, "Form_Custo").toDouble(), 10.247, 1e-12);
}

TEST_F(Prices, ExchangeRateCheckComparesFourDecimals) {
  const int id =
      storeSolution(db(), {.id = 5, .cot = 5.1234},
                    {{.id = 1, .custo = 100, .moeda = 1, .prop = 100.0, .qt = 1000.0}}, {{.id = 1}});
  {
    ScriptedPrompter p; // equal at 4 decimals: nothing is asked
    // Configured 5.12344 and stored 5.1234 match at four decimals.
    auto doc = abrir(id, p, 5.12344, true, true);
    EXPECT_TRUE(p.shown().isEmpty());
  }
  {
    ScriptedPrompter p; // a visible editor asks; No keeps the old rate
    p.push(false);
    auto doc = abrir(id, p, 5.2, true, true);
    ASSERT_EQ(p.shown().size(), 1);
    EXPECT_EQ(p.shown()[0].text,
              QStringLiteral("A cotação do dólar da solução está desatualizada. Deseja atualizar?"));
    EXPECT_NEAR(formValue(db(), id, "Form_CotDolar").toDouble(), 5.1234, 1e-12);
  }
  {
    // forEdit false: the stored rate is not compared.
    auto doc = abrir(id, m_silent, 5.2, false); // opened to consult: no check
    EXPECT_NEAR(formValue(db(), id, "Form_CotDolar").toDouble(), 5.1234, 1e-12);
  }
  // A hidden editor opened for editing takes the configured rate and recalculates.
  auto doc = abrir(id, m_silent, 5.2, true);
  EXPECT_TRUE(m_silent.messages().isEmpty());
  EXPECT_NEAR(formValue(db(), id, "Form_CotDolar").toDouble(), 5.2, 1e-12);
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 2);
  EXPECT_NEAR(formValue(db(), id, "Form_Custo").toDouble(), 520, 1e-9);
}

// "Sim" to the outdated-rate question: the selling price follows the cost to the new rate.
TEST_F(Prices, TheRateTakenByASolutionRepricesItWithItsCost) {
  const int id = storeSolution(db(), {.id = 7, .cot = 1.0, .acresc = 0.0, .margem = 20.0},
                               {{.id = 1, .custo = 100, .moeda = 1, .prop = 60.0, .qt = 600.0},
                                {.id = 2, .custo = 400, .prop = 40.0, .qt = 400.0}},
                               {{.id = 1}});
  // The temporary document stores prices at rate 1.0 before the rate is changed.
  abrir(id, m_silent, 1.0)->Calcular_Precos(); // priced at the old rate, as stored
  ScriptedPrompter p;
  // The scripted answer Yes to the outdated-rate question.
  p.push(true);
  auto doc = abrir(id, p, 5.43, true, true);
  EXPECT_NEAR(formValue(db(), id, "Form_CotDolar").toDouble(), 5.43, 1e-12);
  // Row 1 becomes 0.6 x 100 x 5.43 = 325.8 and row 2 stays 0.4 x 400 = 160; the prices follow: 543
  // / 0.8 for row 1, weighted by proportion for the solution.
  EXPECT_NEAR(formValue(db(), id, "Form_Custo").toDouble(), 60 * 5.43 + 160, 1e-9);
  EXPECT_NEAR(prodValue(db(), id, 1, "RelFormProd_Preco"), 543 / 0.8, 1e-4);
  EXPECT_NEAR(formValue(db(), id, "Form_Preco").toDouble(), (543 * 0.6 + 400 * 0.4) / 0.8, 1e-3);
}

// A rate the user never set (its default) is never offered to a solution, asked about or
// taken by a hidden editor; a solution priced in dollars then asks for one before optimising.
TEST_F(Prices, AnUnsetRateIsNeverOfferedAndIsAskedForBeforeOptimisingInDollars) {
  const int id = storeSolution(db(), {.id = 8, .cot = 5.2},
                               {{.id = 1, .custo = 100, .moeda = 1, .prop = 100.0, .qt = 1000.0}}, {{.id = 1}});
  const int emReais =
      storeSolution(db(), {.id = 9, .cot = 5.2}, {{.id = 2, .custo = 100, .prop = 100.0}}, {{.id = 1}});
  for (const bool visivel : {true, false}) {
    ScriptedPrompter p;
    auto doc = std::make_unique<SolutionDocument>(db(), p);
    doc->setVisible(visivel);
    // The second argument marks the configured rate 1.0 as never set by the user.
    doc->setCotDolarConfig(1.0, false);
    doc->Abrir(id, true);
    EXPECT_TRUE(p.shown().isEmpty()) << visivel;
    EXPECT_NEAR(formValue(db(), id, "Form_CotDolar").toDouble(), 5.2, 1e-12);
    // Only a visible editor reports that a rate is still needed for this dollar solution; the
    // hidden one neither asks nor changes the stored 5.2.
    EXPECT_EQ(doc->precisaCotacao(), visivel);
  }
  ScriptedPrompter p;
  auto doc = std::make_unique<SolutionDocument>(db(), p);
  doc->setVisible(true);
  doc->setCotDolarConfig(1.0, false);
  doc->Abrir(emReais, true);
  // A solution whose rows are all in reais needs no rate.
  EXPECT_FALSE(doc->precisaCotacao());
  // The same document is reopened on the dollar solution.
  doc->Abrir(id, true);
  // A bad answer is told and asked again; the solution's own rate is offered.
  p.push(QStringLiteral("muito"));
  // The comma decimal is accepted as 5.43.
  p.push(QStringLiteral("5,43"));
  EXPECT_DOUBLE_EQ(doc->PedirCotacao().value_or(0.0), 5.43);
  // The record holds the first question, the error for "muito", then the second question.
  ASSERT_EQ(p.shown().size(), 3);
  EXPECT_EQ(p.shown()[0].kind, "input");
  EXPECT_TRUE(p.shown()[0].text.contains("cotação do dólar ainda não foi definida")) << p.shown()[0].text.toStdString();
  EXPECT_EQ(p.shown()[1].kind, "error");
  // An empty answer cancels, and PedirCotacao returns no value.
  p.push(QVariant());
  EXPECT_FALSE(doc->PedirCotacao().has_value());
}

TEST_F(Prices, MarginOfAHundredPercentIsRefusedAndNothingIsWritten) {
  const int id =
      storeSolution(db(), {.id = 6, .margem = 100.0}, {{.id = 1, .custo = 100, .prop = 100.0}}, {{.id = 1}});
  auto doc = abrir(id, m_silent, 5.0);
  EXPECT_THROW(doc->Calcular_Precos(), EUserException);
  // The refused margin leaves the row price at zero.
  EXPECT_EQ(prodValue(db(), id, 1, "RelFormProd_Preco"), 0);
}

TEST_F(Prices, EditsGoThroughTheDocumentsRules) {
  const int id =
      storeSolution(db(), {.id = 7, .cot = 5.0, .margem = 20.0},
                    {{.id = 1, .custo = 100, .prop = 100.0}, {.id = 2, .custo = 300}}, {{.id = 1}});
  // Status 1 and 'T' are set so the save can be seen resetting them.
  run(db(), "update Form set Form_OtimizStatus = 1, Form_CliProdAtual = 'T' where Form_Id = ?", {id});
  auto doc = abrir(id, m_silent, 5.0);
  TNDataSet& rfp = doc->cdsRFP();
  ASSERT_TRUE(rfp.Locate("PROD_ID", {1}));
  rfp.Edit();
  rfp.FieldByName("RELFORMPROD_CUSTO").setValue(200.0);
  // Changing the cost reprices the row while editing: 200 / 0.8 = 250.
  EXPECT_EQ(rfp.FieldByName("RELFORMPROD_PRECO").AsFloat(), 250); // repriced at once
  rfp.Post();
  // The detail row is written at once; the solution row waits for its save.
  EXPECT_EQ(prodValue(db(), id, 1, "RelFormProd_Custo"), 200);
  EXPECT_EQ(prodValue(db(), id, 1, "RelFormProd_Preco"), 250);
  // The document's status is already 0 while the stored one stays 1 until Salvar.
  EXPECT_EQ(doc->status(), 0);
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 1);
  doc->Salvar();
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 0);
  EXPECT_EQ(formValue(db(), id, "Form_CliProdAtual").toString().trimmed(), "F");

  ASSERT_TRUE(rfp.Locate("PROD_ID", {2}));
  rfp.Edit();
  rfp.FieldByName("RELFORMPROD_MIN").setValue(5.0);
  // Setting a minimum switches the row's restriction on.
  EXPECT_EQ(rfp.FieldByName("RELFORMPROD_RESTR").AsString(), "T");
  rfp.Post();

  TNDataSet& rfn = doc->sdRFN();
  rfn.First();
  rfn.Edit();
  rfn.FieldByName("RELFORMNUTR_MIN").setValue(3.0);
  rfn.FieldByName("RELFORMNUTR_MAX").setValue(2.0);
  try {
    rfn.Post();
    FAIL() << "accepted";
  } catch (const EUserException& e) {
    EXPECT_EQ(e.message(),
              QStringLiteral("Valor da restrição minima não pode ser superior a restrição máxima."));
  }
  // The refused post leaves the row in edit so the value can be corrected.
  EXPECT_EQ(rfn.State(), TNDataSetState::Edit);
  rfn.FieldByName("RELFORMNUTR_MAX").setValue(QVariant());
  // With the maximum cleared, the minimum of 3 is accepted and the restriction is set.
  rfn.Post();
  EXPECT_EQ(nutrValue(db(), id, 1, "RelFormNutr_Min"), 3);
  EXPECT_EQ(
      scalar(db(), "select RelFormNutr_Restr from RelFormNutr where Form_Id = ?", {id}).toString().trimmed(),
      "T");
}

} // namespace
