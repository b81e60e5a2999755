// Copies of whole solutions and clients, client deletion, the deletion cascades, the
// code checks, the schema version and the views of the ERP export.

#include "SqlHelpers.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv::test {
namespace {

using Rows = std::vector<QStringList>;
using ClientAndSolution = WorldTest;

// Every relation row of a solution, without its key, in a stable order.
Rows solutionRows(const QSqlDatabase& db, int form) {
  // Rows of the three relation tables are joined under a leading tag N, P or PN, so rows from
  // different tables cannot be taken for one another. Each table is ordered by its keys, so two
  // solutions compare equal only if their contents match. Decimals are cast to text so they
  // compare with their scale.
  Rows all =
      rows(db,
           "select 'N', Nutr_Id, RelFormNutr_Restr, cast(RelFormNutr_Min as varchar(30)),"
           " cast(RelFormNutr_Max as varchar(30)), cast(RelFormNutr_Qt as varchar(30)),"
           " cast(RelFormNutr_Prop as varchar(30)) from RelFormNutr where Form_Id = ? order by Nutr_Id",
           {form});
  const Rows prods =
      rows(db,
           "select 'P', Prod_Id, cast(RelFormProd_Custo as varchar(30)), RelFormProd_Moeda,"
           " RelFormProd_Restr, cast(RelFormProd_Min as varchar(30)),"
           " cast(RelFormProd_Max as varchar(30)), cast(RelFormProd_Qt as varchar(30)),"
           " cast(RelFormProd_Prop as varchar(30)), cast(RelFormProd_CustoTotal as varchar(30))"
           " from RelFormProd where Form_Id = ? order by Prod_Id",
           {form});
  const Rows comps = rows(db,
                          "select 'PN', Prod_Id, Nutr_Id, cast(RelFormProdNutr_Qt as varchar(30))"
                          " from RelFormProdNutr where Form_Id = ? order by Prod_Id, Nutr_Id",
                          {form});
  all.insert(all.end(), prods.begin(), prods.end());
  all.insert(all.end(), comps.begin(), comps.end());
  return all;
}

// The columns a copy keeps from its source.
Rows solutionHeader(const QSqlDatabase& db, int form) {
  // Name, client, code, dates and key are left out here because a copy may change them;
  // copyIdentity checks those.
  return rows(db,
              "select Usr_Id, Form_Tipo, Form_OtimizStatus, cast(Form_Qt as varchar(30)),"
              " cast(Form_CotDolar as varchar(30)), cast(Form_Custo as varchar(30)),"
              " cast(Form_Preco as varchar(30)), cast(Form_Prods_Acresc as varchar(30)), Form_Prods_Margem,"
              " Form_RestrICP, Form_RestrProd, Form_RestrProdInt, Form_RestrProdOpc, Form_TolNutr,"
              " Form_TolNutr_MinMax, cast(Form_Obs as varchar(200)) from Form where Form_Id = ?",
              {form});
}

// name, client, code, library flags, stamped now
Rows copyIdentity(const QSqlDatabase& db, int form) {
  // A timestamp reads "now" when it lies 0 to 600 seconds before the query, so a test checks that
  // a copy was stamped at copy time without comparing exact times.
  return rows(db,
              "select Form_Nome, Cli_Id, Form_Cod, Form_CliProdAtual, Form_CliProdTodos,"
              " iif(datediff(second from Form_DataCad to current_timestamp) between 0 and 600, 'now', 'old'),"
              " iif(datediff(second from Form_DHUA to current_timestamp) between 0 and 600, 'now', 'old')"
              " from Form where Form_Id = ?",
              {form});
}

// A second client beside the fixture's client 1, for copies into another client.
void secondClient(const QSqlDatabase& db) {
  execOk(db, "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (2, 'Sítio Novo', 'Sítio Novo ME')");
}

TEST_F(ClientAndSolution, CopyWithoutClientAndNameStaysInTheClientUnderADerivedName) {
  // With a null client and a null name, the copy stays in the source's client and derives its name
  // from the source's. Its code comes out null and the library flags are kept.
  const int copy = call(db(), "CP_FORM", {1, nullInt(), nullText()}).value(0).toInt();
  ASSERT_GE(copy, 100); // from GEN_FORM
  EXPECT_EQ(copyIdentity(db(), copy), (Rows{{"Cópia de 04-14-08", "1", "<null>", "T", "T", "now", "now"}}));
  EXPECT_EQ(solutionHeader(db(), copy), solutionHeader(db(), 1));
  EXPECT_EQ(solutionRows(db(), copy), solutionRows(db(), 1));
  // Solution 1 has seven relation rows, so the equality above compares real content.
  EXPECT_EQ(solutionRows(db(), copy).size(), 7u);

  // An empty name also gives a derived name; because the first copy's name is taken, the second
  // becomes "Cópia 2 de".
  const int second = call(db(), "CP_FORM", {1, nullInt(), QString()}).value(0).toInt();
  EXPECT_EQ(copyIdentity(db(), second)[0][0], "Cópia 2 de 04-14-08");
}

TEST_F(ClientAndSolution, CopyToAnotherClientKeepsNameAndCodeAndDropsTheLibraryFlags) {
  secondClient(db());
  // In another client the name and code can stay, since both are unique only within a client,
  // while the library flags become F.
  const int copy = call(db(), "CP_FORM", {1, 2, nullText()}).value(0).toInt();
  EXPECT_EQ(copyIdentity(db(), copy), (Rows{{"04-14-08", "2", "F1", "F", "F", "now", "now"}}));
  EXPECT_EQ(solutionRows(db(), copy), solutionRows(db(), 1));
}

TEST_F(ClientAndSolution, CopyUnderAGivenName) {
  // A given name replaces the derived one; the copy stays in client 1, so its code is still
  // dropped.
  const int copy = call(db(), "CP_FORM", {1, 1, QStringLiteral("10-10-10")}).value(0).toInt();
  EXPECT_EQ(copyIdentity(db(), copy), (Rows{{"10-10-10", "1", "<null>", "T", "T", "now", "now"}}));
}

TEST_F(ClientAndSolution, CopyUnderANameTheClientAlreadyUsesIsRefusedByTheUniqueKey) {
  // The refused call writes nothing: the Form count and solution 1's two RelFormProd rows stay as
  // they were.
  const int before = count(db(), "select count(*) from Form");
  EXPECT_TRUE(callError(db(), "CP_FORM", {1, nullInt(), QStringLiteral("04-14-08")})
                  .contains(QStringLiteral("\"UQ_FORM_NOME_CLI\"")));
  EXPECT_EQ(count(db(), "select count(*) from Form"), before);
  EXPECT_EQ(count(db(), "select count(*) from RelFormProd"), 2);
}

TEST_F(ClientAndSolution, DerivedCopyNameIsCutToFiftyCharacters) {
  // "Cópia de " plus a fifty-character name is cut to its first fifty characters.
  const QString longName = QString(50, QChar(u'é'));
  execOk(db(), "update Form set Form_Nome = ? where Form_Id = 1", {longName});
  const int copy = call(db(), "CP_FORM", {1, nullInt(), nullText()}).value(0).toInt();
  EXPECT_EQ(copyIdentity(db(), copy)[0][0], (QStringLiteral("Cópia de ") + longName).left(50));
}

TEST_F(ClientAndSolution, CopyOfAMissingSolutionFailsClearly) {
  // A missing source solution raises the procedure's own error text.
  EXPECT_TRUE(callError(db(), "CP_FORM", {99, nullInt(), nullText()})
                  .contains(QStringLiteral("Solução não encontrada")));
}

TEST_F(ClientAndSolution, CloneCopiesClientLibraryAndSolutions) {
  // The clone gets the given name and a company name with a (cópia) suffix. Its code comes out
  // null, and the other client fields listed are copied as they are.
  const int clone =
      call(db(), "CP_CLI", {1, QStringLiteral("Fazenda Boa Vista - safra 2025")}).value(0).toInt();
  ASSERT_GE(clone, 100); // from GEN_CLI

  EXPECT_EQ(rows(db(),
                 "select Cli_Nome, Cli_RS, Cli_Cod, Cli_Fabr_Cod, Cli_CNPJ, Cli_Cidade, Cli_UF,"
                 " cast(Cli_Prods_Acresc as varchar(30)), Cli_Prods_Margem, Cli_Prods_Moeda"
                 " from Cli where Cli_Id = ?",
                 {clone}),
            (Rows{{"Fazenda Boa Vista - safra 2025", "Fazenda Boa Vista Agropecuária Ltda (cópia)", "<null>",
                   "F01", "12.345.678/0001-90", "Rio Verde", "GO", "10.5000", "20", "0"}}));

  const char* library = "select Prod_Id, cast(RelCliProd_Custo as varchar(30)), RelCliProd_Moeda,"
                        " cast(RelCliProd_Preco as varchar(30)), cast(RelCliProd_UsoMin as varchar(30)),"
                        " cast(RelCliProd_UsoMax as varchar(30)), RelCliProd_SolInt, RelCliProd_Opc"
                        " from RelCliProd where Cli_Id = ? order by Prod_Id";
  // The client's raw material library and its compositions are copied row for row.
  EXPECT_EQ(rows(db(), library, {clone}), rows(db(), library, {1}));
  const char* compositions = "select Prod_Id, Nutr_Id, cast(RelCliProdNutr_Qt as varchar(30))"
                             " from RelCliProdNutr where Cli_Id = ? order by Prod_Id, Nutr_Id";
  EXPECT_EQ(rows(db(), compositions, {clone}), rows(db(), compositions, {1}));
  EXPECT_EQ(rows(db(), compositions, {clone}).size(), 3u);

  // The clone's solution is found through its client.
  const QVariant copy = scalar(db(), "select Form_Id from Form where Cli_Id = ?", {clone});
  ASSERT_TRUE(copy.isValid());
  // an exact copy of the library: the solution keeps its name, code and flags
  EXPECT_EQ(copyIdentity(db(), copy.toInt()),
            (Rows{{"04-14-08", QString::number(clone), "F1", "T", "T", "now", "now"}}));
  EXPECT_EQ(solutionHeader(db(), copy.toInt()), solutionHeader(db(), 1));
  EXPECT_EQ(solutionRows(db(), copy.toInt()), solutionRows(db(), 1));
  // Contacts are not copied.
  EXPECT_EQ(count(db(), "select count(*) from CliCont where Cli_Id = ?", {clone}), 0);
}

// Each clone takes the first free company name: the suffix (cópia), then (cópia 2) once that is
// taken.
TEST_F(ClientAndSolution, EveryCloneGetsAFreeCompanyNameWithinEightyCharacters) {
  const int first = call(db(), "CP_CLI", {1, QStringLiteral("Clone A")}).value(0).toInt();
  const int second = call(db(), "CP_CLI", {1, QStringLiteral("Clone B")}).value(0).toInt();
  EXPECT_EQ(scalar(db(), "select Cli_RS from Cli where Cli_Id = ?", {first}).toString(),
            "Fazenda Boa Vista Agropecuária Ltda (cópia)");
  EXPECT_EQ(scalar(db(), "select Cli_RS from Cli where Cli_Id = ?", {second}).toString(),
            "Fazenda Boa Vista Agropecuária Ltda (cópia 2)");

  // An 80-character company name is cut to 72 so that the 8 characters of " (cópia)" fit within
  // 80.
  const QString longRs = QString(80, QChar(u'Ç'));
  execOk(db(), "update Cli set Cli_RS = ? where Cli_Id = 1", {longRs});
  const int third = call(db(), "CP_CLI", {1, QStringLiteral("Clone C")}).value(0).toInt();
  EXPECT_EQ(scalar(db(), "select Cli_RS from Cli where Cli_Id = ?", {third}).toString(),
            longRs.left(72) + QStringLiteral(" (cópia)"));
}

// Each refusal leaves the fixture's single client, its two library rows and its one solution as
// they were.
TEST_F(ClientAndSolution, CloneRefusesATakenOrEmptyNameAndWritesNothing) {
  EXPECT_TRUE(callError(db(), "CP_CLI", {1, QStringLiteral("Fazenda Boa Vista")})
                  .contains(QStringLiteral("\"UQ_CLI_NOME\"")));
  // A name made only of spaces counts as empty.
  EXPECT_TRUE(callError(db(), "CP_CLI", {1, QStringLiteral("  ")})
                  .contains(QStringLiteral("Nome do Cliente não pode ser vazio")));
  EXPECT_TRUE(callError(db(), "CP_CLI", {99, QStringLiteral("Outro")})
                  .contains(QStringLiteral("Cliente não encontrado")));
  EXPECT_EQ(count(db(), "select count(*) from Cli"), 1);
  EXPECT_EQ(count(db(), "select count(*) from RelCliProd"), 2);
  EXPECT_EQ(count(db(), "select count(*) from Form"), 1);
}

// Deleting client 1 removes its rows in every client table and its solution's relation rows, while
// the clone's copies survive.
TEST_F(ClientAndSolution, DeletingAClientLeavesNoRowBehindAndSparesOthers) {
  const int clone = call(db(), "CP_CLI", {1, QStringLiteral("Clone")}).value(0).toInt();
  call(db(), "DEL_CLI", {1});

  for (const char* table : {"Cli", "CliCont", "RelCliProd", "RelCliProdNutr", "Form"})
    EXPECT_EQ(count(db(), QStringLiteral("select count(*) from %1 where Cli_Id = 1").arg(table)), 0) << table;
  for (const char* table : {"RelFormNutr", "RelFormProd", "RelFormProdNutr"})
    EXPECT_EQ(count(db(), QStringLiteral("select count(*) from %1 where Form_Id = 1").arg(table)), 0)
        << table;

  EXPECT_EQ(count(db(), "select count(*) from RelCliProdNutr where Cli_Id = ?", {clone}), 3);
  // The three composition rows left belong to the clone's copied solution.
  EXPECT_EQ(count(db(), "select count(*) from RelFormProdNutr"), 3);
  EXPECT_EQ(count(db(), "select count(*) from Prod"), 3); // the main library stays
}

TEST_F(ClientAndSolution, DeletingALibraryRowTakesItsCompositionAlong) {
  // Removing raw material 2 from the library takes its compositions along, leaving only raw
  // material 1 with nutrient 1.
  execOk(db(), "delete from RelCliProd where Cli_Id = 1 and Prod_Id = 2");
  EXPECT_EQ(rows(db(), "select Prod_Id, Nutr_Id from RelCliProdNutr order by 1, 2"), (Rows{{"1", "1"}}));
}

TEST_F(ClientAndSolution, DeletingASolutionTakesItsRowsAlong) {
  execOk(db(), "delete from Form where Form_Id = 1");
  EXPECT_EQ(count(db(), "select count(*) from RelFormNutr"), 0);
  EXPECT_EQ(count(db(), "select count(*) from RelFormProd"), 0);
  EXPECT_EQ(count(db(), "select count(*) from RelFormProdNutr"), 0);
}

TEST_F(ClientAndSolution, RemovingARawMaterialFromASolutionKeepsItsSnapshot) {
  // Removing a raw material from a solution leaves that solution's composition rows for it in
  // place.
  execOk(db(), "delete from RelFormProd where Form_Id = 1 and Prod_Id = 2");
  EXPECT_EQ(count(db(), "select count(*) from RelFormProdNutr where Form_Id = 1 and Prod_Id = 2"), 2);
}

// One call to a code check procedure: its arguments and the single "T" or "F" it must return.
struct CodeCheck {
  const char* label;
  const char* procedure;
  QVariantList args;
  const char* valid;
};

// Null codes pass, and a blank client code passes. A row may keep its own code. A null id counts
// as an unsaved row, so a taken code is refused. Solution codes are unique only within the client
// given as the third argument.
TEST_F(ClientAndSolution, CodeChecks) {
  execOk(db(), "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (2, 'Sítio Novo', 'Sítio Novo ME')");
  const CodeCheck cases[] = {
      {"client: NULL code", "CHECK_UQ_CLI_COD", {2, nullText()}, "T"},
      {"client: blank code", "CHECK_UQ_CLI_COD", {2, QStringLiteral(" ")}, "T"},
      {"client: its own code", "CHECK_UQ_CLI_COD", {1, QStringLiteral("C001")}, "T"},
      {"client: another's code", "CHECK_UQ_CLI_COD", {2, QStringLiteral("C001")}, "F"},
      {"client: unsaved row, taken code", "CHECK_UQ_CLI_COD", {nullInt(), QStringLiteral("C001")}, "F"},
      {"client: free code", "CHECK_UQ_CLI_COD", {2, QStringLiteral("C002")}, "T"},
      {"raw material: NULL code, others NULL too", "CHECK_UQ_PROD_COD", {3, nullText()}, "T"},
      {"raw material: its own code", "CHECK_UQ_PROD_COD", {1, QStringLiteral("UR45")}, "T"},
      {"raw material: another's code", "CHECK_UQ_PROD_COD", {3, QStringLiteral("UR45")}, "F"},
      {"raw material: free code", "CHECK_UQ_PROD_COD", {2, QStringLiteral("MAP")}, "T"},
      {"solution: NULL code", "CHECK_UQ_FORM_COD", {2, nullText(), 1}, "T"},
      {"solution: its own code", "CHECK_UQ_FORM_COD", {1, QStringLiteral("F1"), 1}, "T"},
      {"solution: code of the same client", "CHECK_UQ_FORM_COD", {2, QStringLiteral("F1"), 1}, "F"},
      {"solution: code of another client", "CHECK_UQ_FORM_COD", {2, QStringLiteral("F1"), 2}, "T"},
      {"solution: unsaved row", "CHECK_UQ_FORM_COD", {nullInt(), QStringLiteral("F1"), 1}, "F"},
  };
  for (const CodeCheck& c : cases) {
    const QVariantList out = call(db(), QString::fromLatin1(c.procedure), c.args);
    ASSERT_EQ(out.size(), 1) << c.label;
    EXPECT_EQ(out[0].toString(), QString::fromLatin1(c.valid)) << c.label; // compared exactly, as callers do
  }
}

TEST_F(ClientAndSolution, SchemaVersion) {
  // GET_SYSCONFIG returns a row only for a known key; an unknown or null key gives no row.
  EXPECT_EQ(rows(db(), "select VALOR from GET_SYSCONFIG (?)", {QStringLiteral("QUORVANE_DB_VER")}),
            (Rows{{"1.4.6"}}));
  EXPECT_TRUE(rows(db(), "select VALOR from GET_SYSCONFIG (?)", {QStringLiteral("OUTRO")}).empty());
  EXPECT_TRUE(rows(db(), "select VALOR from GET_SYSCONFIG (?)", {nullText()}).empty());
}

TEST_F(ClientAndSolution, ExportViewListsRawMaterialsWithAQuantity) {
  // Raw material 1 is set to quantity 0, and the view then drops it, leaving only raw material 2.
  execOk(db(), "update RelFormProd set RelFormProd_Qt = 0 where Form_Id = 1 and Prod_Id = 1");
  QSqlQuery q(db());
  ASSERT_TRUE(q.exec("select * from V_ExpCliForm_OsvikSap where (1=1) and (Form_Id in (1)) "
                     "order by Form_Nome asc, RelFormProd_Qt desc"));
  QStringList names;
  for (int i = 0; i < q.record().count(); ++i)
    names << q.record().fieldName(i);
  // The column names come back in upper case and in this order.
  EXPECT_EQ(names.join(','), "FORM_ID,FORM_COD,FORM_NOME,FORM_CUSTO,FORM_PRECO,PROD_ID,PROD_COD,PROD_NOME,"
                             "RELFORMPROD_QT");
  EXPECT_EQ(
      rows(db(), "select Form_Id, Form_Cod, Form_Nome, cast(Form_Custo as varchar(30)),"
                 " cast(Form_Preco as varchar(30)), Prod_Id, Prod_Cod, Prod_Nome,"
                 " cast(RelFormProd_Qt as varchar(30)) from V_ExpCliForm_OsvikSap"),
      (Rows{{"1", "F1", "04-14-08", "1800.5000", "2200.7500", "2", "<null>", "MAP 11-52", "269.230769"}}));
}

TEST_F(ClientAndSolution, QualityViewsListRowsWithoutCodes) {
  // Client 2 has no code and client 3 a blank one, so both are listed. Client 3 also lacks a
  // manufacturer code, while client 1 has one.
  execOk(
      db(),
      "insert into Cli (Cli_Id, Cli_Nome, Cli_RS, Cli_Fabr_Cod) values (2, 'Sítio Novo', 'Sítio ME', 'F2')");
  execOk(db(),
         "insert into Cli (Cli_Id, Cli_Nome, Cli_RS, Cli_Cod) values (3, 'Chácara', 'Chácara ME', '  ')");
  EXPECT_EQ(rows(db(), "select Cli_Id, Cli_Nome from QA_Cli_Cod order by Cli_Id"),
            (Rows{{"2", "Sítio Novo"}, {"3", "Chácara"}}));
  EXPECT_EQ(rows(db(), "select * from QA_Cli_Fabr_Cod where Cli_Id = 3"), (Rows{{"3", "Chácara"}}));
  EXPECT_TRUE(rows(db(), "select * from QA_Cli_Fabr_Cod where Cli_Id = 1").empty());

  // The copy's code is null, so only the copy shows up, while solution 1 with code F1 does not.
  const int copy = call(db(), "CP_FORM", {1, nullInt(), nullText()}).value(0).toInt();
  EXPECT_EQ(rows(db(), "select Form_Id, Form_Nome from QA_Form_Cod where (1=1) "),
            (Rows{{QString::number(copy), "Cópia de 04-14-08"}}));
}

} // namespace
} // namespace qv::test
