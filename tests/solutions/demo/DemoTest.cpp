// The demonstration database: both back-ends agree on every solution; the library
// refresh and import; the command-line tool end to end.
#include "../common/CommandLine.h"
#include "../common/StoredSolution.h"

#include "DbFixture.h"
#include "data/ScriptedPrompter.h"
#include "engine/choice/BackendChoice.h"
#include "solutions/BatchOptimiser.h"
#include "solutions/SolutionDocument.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// Optimises all ten stored solutions once with each back end, recording each one's status and
// stored cost, then requires the same status and costs within a relative 1e-6, or an absolute 1e-6
// when the cost is below 1.
TEST(Demo, BothBackEndsAgreeOnEverySolution) {
  FreshDatabase fresh(true);
  const QString temp = fresh.folder() + "/temp/";
  // Index 0 holds the mosek results and index 1 the glpk results, each keyed by solution id.
  std::map<int, std::pair<int, double>> porBackend[2];
  int k = 0;
  for (const char* nome : {"mosek", "glpk"}) {
    auto backend = makeBackend(nome);
    BatchOptimiser batch(fresh.db(), *backend, {.cotDolarConfig = 5.2, .dirTemp = temp});
    const auto ids = batch.selecionar({.todas = true});
    ASSERT_EQ(ids.size(), 10u);
    for (const BatchItem& i : batch.executar(ids)) {
      EXPECT_TRUE(i.ok) << nome << ' ' << i.formId << ' ' << i.erro.toStdString();
      EXPECT_TRUE(i.otimo) << nome << ' ' << i.formId;
      EXPECT_EQ(formValue(fresh.db(), i.formId, "Form_OtimizStatus").toInt(), 1);
      // Form_Custo is read right after this back end's run; the glpk pass later overwrites the
      // same Form rows.
      porBackend[k][i.formId] = {i.status, formValue(fresh.db(), i.formId, "Form_Custo").toDouble()};
    }
    ++k;
  }
  for (const auto& [id, r] : porBackend[0]) {
    // at() throws if glpk did not return a solution that mosek did.
    const auto& g = porBackend[1].at(id);
    EXPECT_EQ(r.first, g.first) << id;
    // For a cost of 250 the allowed gap is 2.5e-4; for a cost of 0.3 it is 1e-6.
    EXPECT_LE(std::fabs(r.second - g.second), 1e-6 * std::max(1.0, std::fabs(r.second))) << id;
  }
}

TEST(Demo, StoredBlendMatchesAHandCheck) {
  FreshDatabase fresh(true);
  SilentPrompter p;
  SolutionDocument doc(fresh.db(), p);
  doc.setDirTemp(fresh.folder() + "/temp/");
  doc.setCotDolarConfig(5.2);
  doc.Abrir(1);
  auto backend = makeBackend("glpk");
  ASSERT_TRUE(doc.Otimizar(*backend));
  // Cost per tonne is the sum of the rows' costs in reais; shares sum to 100; each
  // nutrient's proportion is the share-weighted sum of the contents.
  QSqlQuery q(fresh.db());
  ASSERT_TRUE(q.exec("select RFP.RelFormProd_Prop, RFP.RelFormProd_Qt, RFP.RelFormProd_CustoTotal, "
                     "RFP.RelFormProd_Moeda, RFP.Prod_Id from RelFormProd RFP where RFP.Form_Id = 1"));
  double soma = 0, custo = 0;
  std::map<int, double> prop;
  while (q.next()) {
    soma += q.value(0).toDouble();
    // Quantity must be the share times 10: a share of 12.5 gives 125.
    EXPECT_NEAR(q.value(1).toDouble(), q.value(0).toDouble() * 10, 1e-5);
    // Rows in currency 1 are converted at the 5.2 rate given to the document, so a row cost of 10
    // adds 52; other currencies add their cost unchanged.
    custo += q.value(2).toDouble() * (q.value(3).toInt() == 1 ? 5.2 : 1.0);
    prop[q.value(4).toInt()] = q.value(0).toDouble();
  }
  EXPECT_NEAR(soma, 100, 1e-5);
  const double formCusto = formValue(fresh.db(), 1, "Form_Custo").toDouble();
  EXPECT_NEAR(custo, formCusto, 1e-2);
  ASSERT_TRUE(q.exec("select Nutr_Id, RelFormNutr_Prop, RelFormNutr_Min, RelFormNutr_Max, RelFormNutr_Restr "
                     "from RelFormNutr where Form_Id = 1"));
  while (q.next()) {
    const int n = q.value(0).toInt();
    double esperado = 0;
    for (const auto& [prod, pr] : prop)
      esperado += pr * doc.conteudo(prod, n) / 100.0;
    EXPECT_NEAR(q.value(1).toDouble(), esperado, 1e-4) << n;
    // Bounds are checked only on restricted rows, trimmed so a padded flag still matches; the
    // maximum is checked only when one is stored.
    if (q.value(4).toString().trimmed() == "T") {
      EXPECT_GE(q.value(1).toDouble(), q.value(2).toDouble() - 1e-5) << n;
      if (!q.value(3).isNull())
        EXPECT_LE(q.value(1).toDouble(), q.value(3).toDouble() + 1e-5) << n;
    }
  }
  // The price follows the optimisation.
  EXPECT_GT(formValue(fresh.db(), 1, "Form_Preco").toDouble(), formCusto);
}

// Makes client 1's library disagree with solution 1, with a cost of 999 for material 2 and the
// lowest-id material removed, before the document opens it.
TEST(Demo, LibraryRefreshAndImport) {
  FreshDatabase fresh(true);
  run(fresh.db(), "update RelCliProd set RelCliProd_Custo = 999 where Cli_Id = 1 and Prod_Id = 2");
  // Counted before the deletion, so the later lower bound also needs the removed material back.
  const double antes = scalar(fresh.db(), "select count(*) from RelFormProd where Form_Id = 1").toInt();
  const int prodAusente =
      scalar(fresh.db(), "select min(Prod_Id) from RelFormProd where Form_Id = 1").toInt();
  run(fresh.db(), "delete from RelFormProd where Form_Id = 1 and Prod_Id = ?", {prodAusente});

  ScriptedPrompter p;
  SolutionDocument doc(fresh.db(), p);
  doc.setVisible(true);
  doc.setCotDolarConfig(5.2);
  doc.Abrir(1);
  // Each push queues the answer to the next question the document asks.
  p.push(false); // "Atualizar Biblioteca" declined: nothing happens
  EXPECT_FALSE(doc.AtualizarBiblioteca());
  EXPECT_NE(prodValue(fresh.db(), 1, 2, "RelFormProd_Custo"), 999);

  doc.Atualizar_Prod(); // the batch callers' form: no question, no recalculation
  EXPECT_EQ(prodValue(fresh.db(), 1, 2, "RelFormProd_Custo"), 999);
  EXPECT_EQ(formValue(fresh.db(), 1, "Form_CliProdAtual").toString().trimmed(), "T");
  EXPECT_EQ(formValue(fresh.db(), 1, "Form_OtimizStatus").toInt(), 0);
  // The document's in-memory rows must carry the new cost too, not just the table.
  doc.cdsRFP().Locate("PROD_ID", {2});
  EXPECT_EQ(doc.cdsRFP().FieldByName("RELFORMPROD_CUSTO").AsFloat(), 999);

  p.push(true);
  ASSERT_TRUE(doc.ImportarBiblioteca());
  // Every raw material of the client's library is now in the solution.
  EXPECT_GE(scalar(fresh.db(), "select count(*) from RelFormProd where Form_Id = 1").toInt(), antes);
  EXPECT_EQ(scalar(fresh.db(),
                   "select count(*) from RelCliProd R where R.Cli_Id = 1 and not exists (select 1 from "
                   "RelFormProd F where F.Form_Id = 1 and F.Prod_Id = R.Prod_Id)")
                .toInt(),
            0);
  EXPECT_EQ(formValue(fresh.db(), 1, "Form_CliProdTodos").toString().trimmed(), "T");
  // The import leaves status 2, whereas the refresh alone left 0.
  EXPECT_EQ(formValue(fresh.db(), 1, "Form_OtimizStatus").toInt(), 2);
  EXPECT_TRUE(doc.cdsRFP().Locate("PROD_ID", {prodAusente}));
  // The last message shown to the user confirms the recalculation.
  EXPECT_EQ(p.shown().last().text, QStringLiteral("Cálculo da Solução atualizado."));
}

// Runs the built command-line tool in separate processes against a demo database created by
// init-db.
TEST(Demo, CommandLineOptimisesShowsAndRecalculates) {
  TempHome home;
  const QString db = home.path() + "/demo.fdb";
  ASSERT_EQ(cli({"init-db", db, "--demo"}).code, 0);

  // The client is chosen by name; with --json the summary goes to stdout and progress such as
  // "[4/4]" goes to stderr.
  const Saida o =
      cli({"--db", db, "optimise", "--client", "Fazenda Santa Helena", "--backend", "glpk", "--json"});
  ASSERT_EQ(o.code, 0) << o.err.toStdString();
  const QJsonObject r = QJsonDocument::fromJson(o.out.toUtf8()).object();
  EXPECT_EQ(r["otimas"].toInt(), 4);
  EXPECT_EQ(r["erros"].toInt(), 0);
  EXPECT_EQ(r["solucoes"].toArray().size(), 4);
  EXPECT_TRUE(o.err.contains("[4/4]"));

  // Passing --db after the subcommand must work as well as before it.
  const Saida s = cli({"show", "7", "--db", db, "--json"});
  ASSERT_EQ(s.code, 0);
  const QJsonObject sol = QJsonDocument::fromJson(s.out.toUtf8()).object();
  EXPECT_EQ(sol["status"].toInt(), 1);
  double soma = 0;
  for (const auto& m : sol["materias_primas"].toArray())
    soma += m.toObject()["prop"].toDouble();
  EXPECT_NEAR(soma, 100, 1e-4);
  EXPECT_GT(sol["custo"].toDouble(), 0);

  const Saida t = cli({"--db", db, "show", "7"});
  EXPECT_TRUE(t.out.contains(QStringLiteral("Otimização: atualizado"))) << t.out.toStdString();
  EXPECT_TRUE(t.out.contains(QStringLiteral("Análise de Sensibilidade")));

  // After recalculating, the text report shows the optimisation as no longer up to date.
  const Saida rc = cli({"--db", db, "recalc", "7"});
  ASSERT_EQ(rc.code, 0) << rc.err.toStdString();
  EXPECT_TRUE(rc.out.contains(QStringLiteral("Otimização: não atualizado")));

  // A missing solution is an error with a message and a non-zero exit; so is a bad line.
  const Saida bad = cli({"--db", db, "optimise", "--form", "999"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_TRUE(bad.err.contains(QStringLiteral("Solução 999 não encontrada."))) << bad.err.toStdString();
  EXPECT_EQ(cli({"--db", db, "optimise"}).code, 1);
  EXPECT_EQ(cli({"--db", db, "optimise", "--all", "--backend", "cplex"}).code, 2);
}

// A margin of 100 on solution 2 makes it fail with a message naming 100, while solution 3, listed
// after it, is still optimised; items come back in input order.
TEST(Demo, BatchGoesOnAfterAFailureAndReportsIt) {
  FreshDatabase fresh(true);
  run(fresh.db(), "update Form set Form_Prods_Margem = 100 where Form_Id = 2");
  auto backend = makeBackend("mosek");
  BatchOptimiser batch(fresh.db(), *backend, {.cotDolarConfig = 5.2, .dirTemp = fresh.folder() + "/temp/"});
  const auto itens = batch.executar({2, 3});
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_FALSE(itens[0].ok);
  EXPECT_TRUE(itens[0].erro.contains("100"));
  EXPECT_TRUE(itens[1].ok);
  EXPECT_EQ(formValue(fresh.db(), 2, "Form_OtimizStatus").toInt(), 0);
  EXPECT_EQ(formValue(fresh.db(), 3, "Form_OtimizStatus").toInt(), 1);
}

// Client 2's library costs are set to 1. After the batch, solution 7 must hold the new rate and
// the refreshed flag, and none of its rows that match client 2's library may still have a cost
// other than 1.
TEST(Demo, BatchRefreshAndRateUpdateComeBeforeTheOptimisation) {
  FreshDatabase fresh(true);
  run(fresh.db(), "update RelCliProd set RelCliProd_Custo = 1 where Cli_Id = 2");
  auto backend = makeBackend("glpk");
  BatchOptimiser batch(
      fresh.db(), *backend,
      {.refresh = true, .updateRate = true, .cotDolarConfig = 5.3, .dirTemp = fresh.folder() + "/temp/"});
  const auto itens = batch.executar({7});
  ASSERT_TRUE(itens[0].ok) << itens[0].erro.toStdString();
  EXPECT_EQ(formValue(fresh.db(), 7, "Form_OtimizStatus").toInt(), 1);
  EXPECT_NEAR(formValue(fresh.db(), 7, "Form_CotDolar").toDouble(), 5.3, 1e-12);
  EXPECT_EQ(formValue(fresh.db(), 7, "Form_CliProdAtual").toString().trimmed(), "T");
  EXPECT_EQ(scalar(fresh.db(),
                   "select count(*) from RelFormProd F where F.Form_Id = 7 and F.RelFormProd_Custo <> 1 "
                   "and exists (select 1 from RelCliProd R where R.Cli_Id = 2 and R.Prod_Id = F.Prod_Id)")
                .toInt(),
            0);
}

} // namespace
