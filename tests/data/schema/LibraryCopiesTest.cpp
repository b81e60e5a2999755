// Copies between the main library, the client libraries and the solutions, as the
// client library page, the solution editor and its rule dialogs call them.

#include "SqlHelpers.h"

namespace qv::test {
namespace {

using Rows = std::vector<QStringList>;
using LibraryCopies = WorldTest;

// Nutrient rows for one raw material in a client's library, ordered by Nutr_Id so whole vectors
// compare in a fixed order. Casting the quantity to varchar yields the engine's exact decimal
// text, such as "60.123456", instead of a floating-point conversion.
Rows clientComposition(const QSqlDatabase& db, int cli, int prod) {
  return rows(db,
              "select Nutr_Id, cast(RelCliProdNutr_Qt as varchar(30)) from RelCliProdNutr"
              " where Cli_Id = ? and Prod_Id = ? order by Nutr_Id",
              {cli, prod});
}

// The same shape as clientComposition, read from the per-solution snapshot in RelFormProdNutr.
Rows solutionComposition(const QSqlDatabase& db, int form, int prod) {
  return rows(db,
              "select Nutr_Id, cast(RelFormProdNutr_Qt as varchar(30)) from RelFormProdNutr"
              " where Form_Id = ? and Prod_Id = ? order by Nutr_Id",
              {form, prod});
}

// cost, currency, rule, min, max, fixed, whole, optional, quantity
Rows solutionRule(const QSqlDatabase& db, int form, int prod) {
  // A single-row query by Form_Id and Prod_Id. Callers that index [0][n] rely on the row being
  // present.
  return rows(
      db,
      "select cast(RelFormProd_Custo as varchar(30)), RelFormProd_Moeda, RelFormProd_Restr,"
      " cast(RelFormProd_Min as varchar(30)), cast(RelFormProd_Max as varchar(30)),"
      " RelFormProd_RestrFixa, RelFormProd_SolInt, RelFormProd_Opc, cast(RelFormProd_Qt as varchar(30))"
      " from RelFormProd where Form_Id = ? and Prod_Id = ?",
      {form, prod});
}

// Creates a solution for Cli 1 and Usr 1. The name "Nova <id>", e.g. "Nova 2", keeps
// UQ_FORM_NOME_CLI satisfied if several are made. The tipo value goes into Form_Tipo; these tests
// use 0 and 1.
void newSolution(const QSqlDatabase& db, int id, int tipo) {
  execOk(db,
         "insert into Form (Form_Id, Cli_Id, Usr_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar,"
         " Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos)"
         " values (?, 1, 1, ?, current_timestamp, ?, 5, 'T', 'T', 'F', 'F')",
         {id, QStringLiteral("Nova %1").arg(id), tipo});
}

// The arguments are raw material 3 and client 1, as the check below reads RelCliProd for Cli_Id 1
// and Prod_Id 3. The expectations spell NULL as "<null>".
TEST_F(LibraryCopies, ProdCliProdAddsRawMaterialWithMainLibraryTermsAndComposition) {
  call(db(), "CP_PROD_CLIPROD", {3, 1});
  EXPECT_EQ(rows(db(), "select cast(RelCliProd_Custo as varchar(30)), RelCliProd_Moeda,"
                       " cast(RelCliProd_UsoMax as varchar(30)), RelCliProd_UsoMin, RelCliProd_Preco"
                       " from RelCliProd where Cli_Id = 1 and Prod_Id = 3"),
            (Rows{{"2100.0000", "0", "60.500000", "<null>", "<null>"}}));
  // The library copy receives the main library's single nutrient row for raw material 3.
  EXPECT_EQ(clientComposition(db(), 1, 3), (Rows{{"3", "60.123456"}}));
}

// Raw material 2 is already in Cli 1's library, so the copy must not overwrite it.
TEST_F(LibraryCopies, ProdCliProdKeepsTheTermsOfARawMaterialAlreadyInTheLibrary) {
  call(db(), "CP_PROD_CLIPROD", {2, 1});
  EXPECT_EQ(scalar(db(), "select cast(RelCliProd_Custo as varchar(30)) from RelCliProd"
                         " where Cli_Id = 1 and Prod_Id = 2")
                .toString(),
            "610.2500");
  // These are the client's 10.5 and 51.25. The main library holds 11 and 52 for the same raw
  // material, as NutrProdCliProd shows, so a match here proves nothing was replaced.
  EXPECT_EQ(clientComposition(db(), 1, 2), (Rows{{"1", "10.500000"}, {"2", "51.250000"}}));
}

// Raw material 99 does not exist in the seeded world. The procedure must fail with this message
// rather than insert nothing silently.
TEST_F(LibraryCopies, ProdCliProdRefusesAnUnknownRawMaterial) {
  EXPECT_TRUE(
      callError(db(), "CP_PROD_CLIPROD", {99, 1}).contains(QStringLiteral("Matéria-prima não encontrada")));
}

TEST_F(LibraryCopies, NutrProdCliProdReplacesTheClientCompositionLeavingZeroesOut) {
  // the main library holds a zero K2O content for MAP: it is not stored
  call(db(), "CP_NUTR_PROD_CLIPROD", {2, 1});
  // Nutr 3 has no row because its main-library value is zero.
  EXPECT_EQ(clientComposition(db(), 1, 2), (Rows{{"1", "11.000000"}, {"2", "52.000000"}}));
  EXPECT_EQ(clientComposition(db(), 1, 1), (Rows{{"1", "46.000000"}})); // other raw material untouched
}

// Solution 2 starts with no requirements. CP_NUTR_FORM adds one row each for nutrients 1, 2 and 3,
// with Restr 'F', quantity zero, and no bounds.
TEST_F(LibraryCopies, NutrFormGivesANewSolutionOneRequirementRowPerNutrient) {
  newSolution(db(), 2, 0);
  call(db(), "CP_NUTR_FORM", {2});
  EXPECT_EQ(rows(db(),
                 "select Nutr_Id, RelFormNutr_Restr, cast(RelFormNutr_Qt as varchar(30)), RelFormNutr_Min,"
                 " RelFormNutr_Max from RelFormNutr where Form_Id = 2 order by Nutr_Id"),
            (Rows{{"1", "F", "0.000000", "<null>", "<null>"},
                  {"2", "F", "0.000000", "<null>", "<null>"},
                  {"3", "F", "0.000000", "<null>", "<null>"}}));
}

// Solution 1 already has requirements, with minima 4 and 14 on nutrients 1 and 2. These come back
// unchanged after the call.
TEST_F(LibraryCopies, NutrFormLeavesPresentRequirementsAlone) {
  call(db(), "CP_NUTR_FORM", {1});
  EXPECT_EQ(rows(db(), "select Nutr_Id, RelFormNutr_Restr, cast(RelFormNutr_Min as varchar(30))"
                       " from RelFormNutr where Form_Id = 1 order by Nutr_Id"),
            (Rows{{"1", "T", "4.000000"}, {"2", "T", "14.000000"}, {"3", "F", "<null>"}}));
}

// Three steps come first. Adding raw material 3 to Cli 1's library gives the copy something
// missing. Setting cost 999 marks an existing row, to detect overwriting. The stale snapshot row
// is planted to see whether it survives.
TEST_F(LibraryCopies, ProdCliFormAddsMissingRawMaterialsAndKeepsPresentRows) {
  call(db(), "CP_PROD_CLIPROD", {3, 1});
  execOk(db(), "update RelFormProd set RelFormProd_Custo = 999 where Form_Id = 1 and Prod_Id = 1");
  // a composition snapshot left behind when KCl was removed from the solution earlier
  execOk(db(), "insert into RelFormProdNutr values (1, 3, 1, 7)");

  call(db(), "CP_PROD_CLI_FORM", {1, 1});

  // The cost of 999 survives, so rows already present are kept.
  EXPECT_EQ(solutionRule(db(), 1, 1), (Rows{{"999.0000", "0", "F", "<null>", "100.000000", "<null>", "<null>",
                                             "<null>", "91.111111"}}));
  EXPECT_EQ(solutionRule(db(), 1, 2), (Rows{{"610.2500", "1", "T", "5.000000", "40.000000", "<null>",
                                             "<null>", "<null>", "269.230769"}}));
  // the new row carries the client's terms; a maximum below 100 % switches the rule on
  EXPECT_EQ(solutionRule(db(), 1, 3),
            (Rows{{"2100.0000", "0", "T", "<null>", "60.500000", "F", "<null>", "<null>", "<null>"}}));
  // Only the library's nutrient 3 row remains. The planted Nutr 1 quantity of 7 is not part of the
  // snapshot.
  EXPECT_EQ(solutionComposition(db(), 1, 3), (Rows{{"3", "60.123456"}}));
  // Three rows in total mean raw material 3 was added once and 1 and 2 were not duplicated.
  EXPECT_EQ(count(db(), "select count(*) from RelFormProd where Form_Id = 1"), 3);
}

// A Form_Tipo 1 solution gets no Min or Max, and Restr stays 'F' even where the library has a
// maximum.
TEST_F(LibraryCopies, ProdCliFormFillsANewFertilisationPlanWithoutPercentBounds) {
  newSolution(db(), 2, 1);
  call(db(), "CP_PROD_CLI_FORM", {nullInt(), 2}); // NULL client: the solution's own
  EXPECT_EQ(solutionRule(db(), 2, 1),
            (Rows{{"2600.5000", "0", "F", "<null>", "<null>", "F", "F", "F", "<null>"}}));
  EXPECT_EQ(solutionRule(db(), 2, 2),
            (Rows{{"610.2500", "1", "F", "<null>", "<null>", "F", "T", "T", "<null>"}}));
  EXPECT_EQ(solutionComposition(db(), 2, 2), (Rows{{"1", "10.500000"}, {"2", "51.250000"}}));
}

// The library row is changed three ways before the copy: cost 700, currency 0, bounds 0 to 100.
// Nutr 2 is raised to 50 and Nutr 1 is deleted, so every copied part differs from the solution's
// current values.
TEST_F(LibraryCopies, CliProdFormProdOverwritesCostCurrencyBoundsAndComposition) {
  execOk(db(), "update RelCliProd set RelCliProd_Custo = 700, RelCliProd_Moeda = 0, RelCliProd_UsoMin = 0,"
               " RelCliProd_UsoMax = 100 where Cli_Id = 1 and Prod_Id = 2");
  execOk(db(),
         "update RelCliProdNutr set RelCliProdNutr_Qt = 50 where Cli_Id = 1 and Prod_Id = 2 and Nutr_Id = 2");
  execOk(db(), "delete from RelCliProdNutr where Cli_Id = 1 and Prod_Id = 2 and Nutr_Id = 1");

  // Raw material 2 and solution 1, with the middle argument NULL.
  call(db(), "CP_CLIPROD_FORMPROD", {2, nullInt(), 1});

  // results stay, and so does the user's rule flag: only the terms come from the library
  EXPECT_EQ(solutionRule(db(), 1, 2), (Rows{{"700.0000", "0", "T", "0.000000", "100.000000", "<null>",
                                             "<null>", "<null>", "269.230769"}}));
  // Nutr 1 disappears along with the library row, so the snapshot is replaced, not merged.
  EXPECT_EQ(solutionComposition(db(), 1, 2), (Rows{{"2", "50.000000"}}));
  EXPECT_EQ(solutionRule(db(), 1, 1)[0][0], "2600.5000"); // other raw material untouched
}

TEST_F(LibraryCopies, CliProdFormProdKeepsTheUsersRuleFlags) {
  // An unbounded rule stays unbounded when the library has bounds, and a bounded one
  // stays bounded when the library has none.
  execOk(db(), "update RelFormProd set RelFormProd_Restr = 'F' where Form_Id = 1 and Prod_Id = 2");
  // Restr was set to 'F' just above, and it stays 'F' even though the library row carries bounds.
  call(db(), "CP_CLIPROD_FORMPROD", {2, nullInt(), 1});
  EXPECT_EQ(solutionRule(db(), 1, 2)[0][2], "F");
  execOk(db(), "update RelFormProd set RelFormProd_Restr = 'T' where Form_Id = 1 and Prod_Id = 1");
  call(db(), "CP_CLIPROD_FORMPROD", {1, nullInt(), 1});
  EXPECT_EQ(solutionRule(db(), 1, 1)[0][2], "T");
}

// The solution is switched to Form_Tipo 1. The bounds 5 and 40 survive while the cost of 700 is
// still copied.
TEST_F(LibraryCopies, CliProdFormProdKeepsTheKilogramBoundsOfAFertilisationPlan) {
  execOk(db(), "update Form set Form_Tipo = 1 where Form_Id = 1");
  execOk(db(), "update RelCliProd set RelCliProd_Custo = 700 where Cli_Id = 1 and Prod_Id = 2");
  call(db(), "CP_CLIPROD_FORMPROD", {2, 1, 1});
  EXPECT_EQ(solutionRule(db(), 1, 2), (Rows{{"700.0000", "1", "T", "5.000000", "40.000000", "<null>",
                                             "<null>", "<null>", "269.230769"}}));
}

// With the library row deleted, the copy finds nothing. Cost 610.25 and both nutrient rows stay as
// they were.
TEST_F(LibraryCopies, CliProdFormProdLeavesARawMaterialTheLibraryNoLongerHas) {
  execOk(db(), "delete from RelCliProd where Cli_Id = 1 and Prod_Id = 2");
  call(db(), "CP_CLIPROD_FORMPROD", {2, nullInt(), 1});
  EXPECT_EQ(solutionRule(db(), 1, 2)[0][0], "610.2500");
  EXPECT_EQ(solutionComposition(db(), 1, 2), (Rows{{"1", "10.500000"}, {"2", "51.250000"}}));
}

// The library cost is 700, yet the solution keeps 610.25, while Nutr 1's new 12 replaces 10.5.
TEST_F(LibraryCopies, NutrCliProdFormProdOverwritesOnlyTheComposition) {
  execOk(db(), "update RelCliProd set RelCliProd_Custo = 700 where Cli_Id = 1 and Prod_Id = 2");
  execOk(db(),
         "update RelCliProdNutr set RelCliProdNutr_Qt = 12 where Cli_Id = 1 and Prod_Id = 2 and Nutr_Id = 1");
  call(db(), "CP_NUTR_CLIPROD_FORMPROD", {2, nullInt(), 1});
  EXPECT_EQ(solutionComposition(db(), 1, 2), (Rows{{"1", "12.000000"}, {"2", "51.250000"}}));
  EXPECT_EQ(solutionRule(db(), 1, 2)[0][0], "610.2500");
}

// Solution 99 does not exist. Both procedures report it by message instead of writing nothing
// silently.
TEST_F(LibraryCopies, ProceduresNamingAMissingSolutionFailClearly) {
  EXPECT_TRUE(
      callError(db(), "CP_PROD_CLI_FORM", {1, 99}).contains(QStringLiteral("Solução não encontrada")));
  EXPECT_TRUE(
      callError(db(), "CP_CLIPROD_FORMPROD", {1, 1, 99}).contains(QStringLiteral("Solução não encontrada")));
}

} // namespace
} // namespace qv::test
