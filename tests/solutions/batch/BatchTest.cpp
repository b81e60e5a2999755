// Batch runs over a client's solutions on the demonstration database: each solution's
// steps stored whole or not at all, stopping, the client's "Atualizar Todas" and
// "Multi-Comandos" steps, and the command line's batch and optimise --refresh.
#include "../common/CommandLine.h"
#include "../common/StoredSolution.h"

#include "DbFixture.h"
#include "engine/SolverBackend.h"
#include "engine/choice/BackendChoice.h"
#include "frame/ProcedimentosBanco.h"
#include "data/EUserException.h"
#include "data/Prompter.h"
#include "solutions/SolutionDocument.h"
#include "solutions/BatchOptimiser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// "Fazenda Santa Helena" (terms: surcharge US$ 15, margin 8 %) holds solutions 7 to 10; by
// name they run 10, 7, 8, 9.
const QString kCliente = QStringLiteral("Fazenda Santa Helena");

// The rows of a statement as text, one line per row.
QString texto(QSqlDatabase db, const QString& sql, const QVariantList& values) {
  QSqlQuery q(db);
  if (!Sql::exec(q, sql, values))
    throw std::runtime_error((sql + " -> " + q.lastError().text()).toStdString());
  QString s;
  const int colunas = q.record().count(); // the driver reads the columns' types from the catalogue
  while (q.next()) {
    for (int c = 0; c < colunas; ++c)
      s += q.value(c).toString() + QLatin1Char('|');
    s += QLatin1Char('\n');
  }
  return s;
}

// Every stored column of a solution and of its rows.
QString retrato(QSqlDatabase db, int formId) {
  QString s;
  for (const char* sql : {"select * from Form where Form_Id = ?",
                          "select * from RelFormProd where Form_Id = ? order by Prod_Id",
                          "select * from RelFormNutr where Form_Id = ? order by Nutr_Id",
                          "select * from RelFormProdNutr where Form_Id = ? order by Prod_Id, Nutr_Id"})
    s += texto(db, QString::fromLatin1(sql), {formId});
  return s;
}

// What an optimisation of the client's solutions stores: results, prices, terms and rate.
QString resultados(QSqlDatabase db) {
  return texto(db,
               "select Form_Id, Form_OtimizStatus, Form_Custo, Form_Qt, Form_Preco, Form_CotDolar, "
               "Form_Prods_Moeda, Form_Prods_Acresc, Form_Prods_Margem, Form_CliProdAtual from Form "
               "where Cli_Id = 2 order by Form_Id",
               {}) +
         texto(db,
               "select Form_Id, Prod_Id, RelFormProd_Custo, RelFormProd_Qt, RelFormProd_Prop, "
               "RelFormProd_CustoTotal, RelFormProd_Preco from RelFormProd where Form_Id between 7 and 10 "
               "order by Form_Id, Prod_Id",
               {});
}

// How many times the program wrote each row of a solution ("table key"), from the SQL trace.
QMap<QString, int> escritasPorLinha(const QStringList& trace) {
  static const QRegularExpression re(
      QStringLiteral("^\\S+ update (FORM|RELFORMPROD|RELFORMNUTR) set .*\\[(.*), (\\S+)\\]  -> ok"));
  QMap<QString, int> n;
  for (const QString& linha : trace)
    if (const auto m = re.match(linha); m.hasMatch())
      ++n[m.captured(1) + ' ' + m.captured(3)];
  return n;
}

// A connection of the test's own on a file the command line also opens.
struct Conexao {
  explicit Conexao(const QString& path) : db(openConnection(path, nome)) {}
  ~Conexao() {
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nome);
  }
  const QString nome = QStringLiteral("lote_%1").arg(++contador);
  QSqlDatabase db;
  static inline int contador = 0;
};

QString flagDe(QSqlDatabase db, int formId, const char* coluna) {
  return formValue(db, formId, QLatin1String(coluna)).toString().trimmed();
}

class Lote : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    m_backend = makeBackend(GetParam());
    ASSERT_TRUE(m_backend);
  }

  QSqlDatabase db() { return m_db.db(); }

  BatchOptions opcoes() { return {.cotDolarConfig = 5.3, .dirTemp = m_db.folder() + "/temp/"}; }
  BatchOptions atualizarTodas() {
    BatchOptions o = opcoes();
    o.atualizarTodas();
    return o;
  }

  std::vector<BatchItem> rodar(const BatchOptions& o, const std::vector<int>& ids) {
    BatchOptimiser batch(db(), *m_backend, o);
    return batch.executar(batch.selecionar({.cliente = kCliente, .formIds = ids}));
  }

  FreshDatabase m_db{true};
  std::unique_ptr<SolverBackend> m_backend;
};

// An error after the refresh of solution 7 (its results refused by the database) leaves
// it exactly as stored, refresh and new terms included; the others are finished.
TEST_P(Lote, AnErrorInTheMiddleOfASolutionLeavesItAsStored) {
  run(db(), "update RelCliProd set RelCliProd_Custo = RelCliProd_Custo + 3 where Cli_Id = 2");
  run(db(), "update Form set Form_Prods_Margem = 3 where Cli_Id = 2");
  run(db(), "create exception QV_TESTE 'gravação recusada'");
  run(db(), "create trigger TRG_TESTE for Form before update as begin "
            "if (new.Form_Id = 7 and new.Form_OtimizStatus = 1) then exception QV_TESTE; end");
  const QString antes7 = retrato(db(), 7), antes8 = retrato(db(), 8);

  // A window's run ends at the first error.
  BatchOptions janela = atualizarTodas();
  janela.stopOnError = true;
  auto itens = rodar(janela, {10, 7, 8});
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_TRUE(itens[0].ok && itens[0].otimo) << itens[0].erro.toStdString();
  EXPECT_FALSE(itens[1].ok);
  EXPECT_TRUE(itens[1].erro.contains(QStringLiteral("gravação recusada"))) << itens[1].erro.toStdString();
  EXPECT_TRUE(itens[1].excecao);
  EXPECT_EQ(retrato(db(), 7), antes7);
  EXPECT_EQ(retrato(db(), 8), antes8);
  EXPECT_EQ(flagDe(db(), 10, "Form_CliProdAtual"), "T");
  EXPECT_EQ(formValue(db(), 10, "Form_OtimizStatus").toInt(), 1);
  EXPECT_DOUBLE_EQ(formValue(db(), 10, "Form_Prods_Margem").toDouble(), 8.0);

  // The command line's run carries on.
  itens = rodar(atualizarTodas(), {7, 9});
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_FALSE(itens[0].ok);
  EXPECT_EQ(itens[0].status, 0); // what is stored, not what was rolled back
  EXPECT_TRUE(itens[1].ok && itens[1].otimo) << itens[1].erro.toStdString();
  EXPECT_EQ(retrato(db(), 7), antes7);
  EXPECT_EQ(formValue(db(), 9, "Form_OtimizStatus").toInt(), 1);
}

// "Atualizar Todas": the client's terms, the configured rate, the client library's cost in
// the solution's rows, and the optimisation on them.
TEST_P(Lote, AtualizarTodasCopiesTheClientTermsAndRefreshesFromTheLibrary) {
  const int prod = scalar(db(), "select min(F.Prod_Id) from RelFormProd F inner join RelCliProd R on "
                                "R.Prod_Id = F.Prod_Id and R.Cli_Id = 2 where F.Form_Id = 7")
                       .toInt();
  run(db(),
      "update RelCliProd set RelCliProd_Custo = 1, RelCliProd_Moeda = 0 where Cli_Id = 2 and Prod_Id = ?",
      {prod});
  run(db(), "update Form set Form_Prods_Moeda = 0, Form_Prods_Acresc = 0, Form_Prods_Margem = 0, "
            "Form_CotDolar = 4, Form_CliProdAtual = 'F' where Form_Id = 7");
  SqlTrace::clear();
  SqlTrace::setActive(true);
  const auto itens = rodar(atualizarTodas(), {7});
  SqlTrace::setActive(false);
  // The rate check, the new terms, the refresh and the results each change the rows;
  // every row, the solution's own included, is written once, with its final values.
  const QMap<QString, int> escritas = escritasPorLinha(SqlTrace::lines());
  EXPECT_TRUE(escritas.contains(QStringLiteral("FORM 7")));
  EXPECT_TRUE(escritas.contains(QStringLiteral("RELFORMPROD %1").arg(prod)));
  for (auto it = escritas.cbegin(); it != escritas.cend(); ++it)
    EXPECT_EQ(it.value(), 1) << it.key().toStdString();
  // Rows read in the step's own transaction go whole, through one statement per table.
  QSet<QString> textos;
  for (const QString& linha : SqlTrace::lines())
    if (linha.contains(QStringLiteral(" update RELFORMPROD set ")))
      textos.insert(linha.section(QStringLiteral("  ["), 0, 0).section(QLatin1Char(' '), 1));
  EXPECT_EQ(textos.size(), 1) << QStringList(textos.values()).join('\n').toStdString();
  ASSERT_EQ(itens.size(), 1u);
  ASSERT_TRUE(itens[0].ok && itens[0].otimo) << itens[0].erro.toStdString();
  EXPECT_EQ(formValue(db(), 7, "Form_Prods_Moeda").toInt(), 1);
  EXPECT_DOUBLE_EQ(formValue(db(), 7, "Form_Prods_Acresc").toDouble(), 15.0);
  EXPECT_DOUBLE_EQ(formValue(db(), 7, "Form_Prods_Margem").toDouble(), 8.0);
  EXPECT_DOUBLE_EQ(formValue(db(), 7, "Form_CotDolar").toDouble(), 5.3);
  EXPECT_EQ(flagDe(db(), 7, "Form_CliProdAtual"), "T");
  EXPECT_EQ(formValue(db(), 7, "Form_OtimizStatus").toInt(), 1);
  EXPECT_EQ(prodValue(db(), 7, prod, "RelFormProd_Custo"), 1.0);
  // At one real per tonne the raw material is worth using, and its cost row says so.
  const double qt = prodValue(db(), 7, prod, "RelFormProd_Qt");
  EXPECT_GT(qt, 0);
  EXPECT_NEAR(prodValue(db(), 7, prod, "RelFormProd_CustoTotal"), qt / 1000.0, 1e-4);
  const double custo = scalar(db(), "select sum(RelFormProd_CustoTotal * case when RelFormProd_Moeda = 1 "
                                    "then 5.3 else 1 end) from RelFormProd where Form_Id = 7")
                           .toDouble();
  EXPECT_NEAR(formValue(db(), 7, "Form_Custo").toDouble(), custo, 1e-2);
  // Selling price: (cost + US$ 15 at 5.3) / (1 - 8 %).
  EXPECT_NEAR(formValue(db(), 7, "Form_Preco").toDouble(), (custo + 15 * 5.3) / 0.92, 0.05);
}

// The version of every detail row of the client's solutions: a row that was written
// again, even with the same values, carries the writer's transaction.
QString versoes(QSqlDatabase db) {
  return texto(db,
               "select 'P', Form_Id, Prod_Id, 0, RDB$RECORD_VERSION from RelFormProd where Form_Id between 7 and 10 "
               "union all select 'N', Form_Id, Nutr_Id, 0, RDB$RECORD_VERSION from RelFormNutr "
               "where Form_Id between 7 and 10 union all select 'C', Form_Id, Prod_Id, Nutr_Id, RDB$RECORD_VERSION "
               "from RelFormProdNutr where Form_Id between 7 and 10 order by 1, 2, 3, 4",
               {});
}

// A re-run over an unchanged library stores the same results and writes no detail row;
// a change of one raw material's composition in the library reaches only that raw
// material's rows, replaced, updated and removed as the library has them.
TEST_P(Lote, ARefreshWritesOnlyWhatTheLibraryChanged) {
  ASSERT_TRUE(rodar(atualizarTodas(), {})[0].ok);
  const QString antes = resultados(db());
  const QString versoesAntes = versoes(db());
  for (const BatchItem& i : rodar(atualizarTodas(), {}))
    EXPECT_TRUE(i.ok) << i.erro.toStdString();
  EXPECT_EQ(resultados(db()), antes);
  EXPECT_EQ(versoes(db()), versoesAntes);

  const int prod = scalar(db(), "select min(F.Prod_Id) from RelFormProd F inner join RelCliProd R on "
                                "R.Prod_Id = F.Prod_Id and R.Cli_Id = 2 where F.Form_Id = 7 and exists("
                                "select 1 from RelCliProdNutr C where C.Cli_Id = 2 and C.Prod_Id = F.Prod_Id "
                                "having count(*) >= 2)")
                       .toInt();
  ASSERT_GT(prod, 0);
  const int primeiro = scalar(db(), "select min(Nutr_Id) from RelCliProdNutr where Cli_Id = 2 and Prod_Id = ? "
                                    "and RelCliProdNutr_Qt <> 0", {prod}).toInt();
  const int ultimo = scalar(db(), "select max(Nutr_Id) from RelCliProdNutr where Cli_Id = 2 and Prod_Id = ? "
                                  "and RelCliProdNutr_Qt <> 0", {prod}).toInt();
  const int novo = scalar(db(), "select min(Nutr_Id) from Nutr N where not exists(select 1 from RelCliProdNutr C "
                                "where C.Cli_Id = 2 and C.Prod_Id = ? and C.Nutr_Id = N.Nutr_Id "
                                "and C.RelCliProdNutr_Qt <> 0)", {prod}).toInt();
  ASSERT_GT(novo, 0);
  run(db(), "update RelCliProdNutr set RelCliProdNutr_Qt = RelCliProdNutr_Qt + 1 where Cli_Id = 2 and Prod_Id = ? "
            "and Nutr_Id = ?", {prod, primeiro});
  run(db(), "delete from RelCliProdNutr where Cli_Id = 2 and Prod_Id = ? and Nutr_Id = ?", {prod, ultimo});
  run(db(), "update or insert into RelCliProdNutr (Cli_Id, Prod_Id, Nutr_Id, RelCliProdNutr_Qt) "
            "values (2, ?, ?, 3.25) matching (Cli_Id, Prod_Id, Nutr_Id)", {prod, novo});
  const QString outras = texto(db(), "select Prod_Id, Nutr_Id, RDB$RECORD_VERSION from RelFormProdNutr "
                                     "where Form_Id = 7 and Prod_Id <> ? order by 1, 2", {prod});
  ASSERT_TRUE(rodar(atualizarTodas(), {7})[0].ok);
  EXPECT_EQ(texto(db(), "select Nutr_Id, RelFormProdNutr_Qt from RelFormProdNutr where Form_Id = 7 "
                        "and Prod_Id = ? order by Nutr_Id", {prod}),
            texto(db(), "select Nutr_Id, RelCliProdNutr_Qt from RelCliProdNutr where Cli_Id = 2 "
                        "and Prod_Id = ? and RelCliProdNutr_Qt <> 0 order by Nutr_Id", {prod}));
  EXPECT_EQ(texto(db(), "select Prod_Id, Nutr_Id, RDB$RECORD_VERSION from RelFormProdNutr "
                        "where Form_Id = 7 and Prod_Id <> ? order by 1, 2", {prod}),
            outras);
}

// Every run that writes a solution says when: "Modificação" tells which solutions it changed.
TEST_P(Lote, EveryKindOfRunStampsTheTimeOfTheChange) {
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
  run(db(), "update Form set Form_DHUA = timestamp '2025-01-01 00:00:00' where Cli_Id = 2");
  BatchOptions multi = opcoes();
  multi.multiComandos({.solInt = true});
  BatchOptions otimizar = opcoes();
  const struct {
    const char* nome;
    BatchOptions o;
    int form;
  } casos[] = {{"Atualizar Todas", atualizarTodas(), 7}, {"Multi-Comandos", multi, 8}, {"otimizar", otimizar, 9}};
  for (const auto& k : casos) {
    ASSERT_TRUE(rodar(k.o, {k.form}).at(0).ok) << k.nome;
    EXPECT_GE(formValue(db(), k.form, "Form_DHUA").toDateTime(), antes) << k.nome;
  }
  EXPECT_EQ(formValue(db(), 10, "Form_DHUA").toDateTime(), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
}

// The solution open in an editor while a batch run switches a rule of the solution on:
// the editor's optimisation, built from the old rules, is refused rather than stored as
// optimal and current.
TEST_P(Lote, AnEditorsOptimisationAfterABatchChangedItsRulesIsRefused) {
  SilentPrompter prompter;
  SolutionDocument editor(db(), prompter);
  editor.setDirTemp(m_db.folder() + "/temp/");
  editor.setCotDolarConfig(5.2);
  editor.Abrir(1, true);
  const QVariant custoAntes = formValue(db(), 1, "Form_Custo");
  {
    Conexao outro(m_db.path());
    BatchOptions o = opcoes();
    o.cotDolarConfig = 5.2; // the solution's own
    o.multiComandos({.solInt = true, .refresh = false, .optimise = false});
    BatchOptimiser batch(outro.db, *m_backend, o);
    ASSERT_TRUE(batch.executar({1}).at(0).ok);
  }
  EXPECT_THROW(editor.Otimizar(*m_backend), ESolucaoAlterada);
  EXPECT_EQ(flagDe(db(), 1, "Form_RestrProdInt"), "T");
  EXPECT_EQ(formValue(db(), 1, "Form_OtimizStatus").toInt(), 0);
  EXPECT_EQ(formValue(db(), 1, "Form_Custo"), custoAntes);
  // Read again, the new rule is the one optimised.
  ASSERT_TRUE(editor.Otimizar(*m_backend));
  EXPECT_EQ(formValue(db(), 1, "Form_OtimizStatus").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Otimizadores, Lote, ::testing::Values("mosek", "glpk"));

class LoteGlpk : public Lote {};

// A stop asked during a solution ends the run after it, stored; a stop now leaves the
// solution in hand as it was, its refresh too.
TEST_P(LoteGlpk, StoppingAfterTheSolutionInHandOrAtOnce) {
  run(db(), "update RelCliProd set RelCliProd_Custo = RelCliProd_Custo + 3 where Cli_Id = 2");
  const QString antes8 = retrato(db(), 8), antes9 = retrato(db(), 9);
  bool pedido = false;
  BatchOptions depois = atualizarTodas();
  depois.starting = [&](int pos, int, const QString&) { pedido = pos == 2; };
  depois.stopAfterCurrent = [&] { return pedido; };
  BatchOptimiser batch(db(), *m_backend, depois);
  auto itens = batch.executar(batch.selecionar({.cliente = kCliente}));
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_TRUE(batch.interrompido());
  for (const BatchItem& i : itens)
    EXPECT_TRUE(i.ok && i.otimo) << i.formId << ' ' << i.erro.toStdString();
  EXPECT_EQ(flagDe(db(), 7, "Form_CliProdAtual"), "T");
  EXPECT_EQ(retrato(db(), 8), antes8);

  BatchOptions agora = atualizarTodas();
  pedido = false;
  agora.starting = [&](int pos, int, const QString&) { pedido = pos == 2; };
  agora.cancelado = [&] { return pedido; };
  itens = rodar(agora, {8, 9});
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_TRUE(itens[0].ok);
  EXPECT_TRUE(itens[1].cancelado);
  EXPECT_EQ(retrato(db(), 9), antes9);
  EXPECT_EQ(flagDe(db(), 8, "Form_CliProdAtual"), "T");
}

// "Multi-Comandos": a change applied to the raw materials reaches every row but those a
// rule of their own fixes; a change kept to the solution leaves the rows alone.
TEST_P(LoteGlpk, MultiComandosChangesTheRulesAndTheRowsNotFixed) {
  struct Caso {
    int form;
    BatchChanges c;
    const char* colunaForm;
    const char* colunaLinha;
  };
  const Caso casos[] = {
      {7, {.solInt = true, .solIntMatPrm = true}, "Form_RestrProdInt", "RelFormProd_SolInt"},
      {8, {.opc = true, .opcMatPrm = true}, "Form_RestrProdOpc", "RelFormProd_Opc"},
  };
  for (const Caso& k : casos) {
    run(db(),
        "update RelFormProd set RelFormProd_RestrFixa = 'T' where Form_Id = ? and Prod_Id = (select "
        "min(Prod_Id) from RelFormProd where Form_Id = ?)",
        {k.form, k.form});
    BatchChanges c = k.c;
    c.tolNutr = true;
    c.tolNutrMinMax = 2.5;
    c.refresh = c.optimise = false;
    BatchOptions o = opcoes();
    o.multiComandos(c);
    const auto itens = rodar(o, {k.form});
    ASSERT_TRUE(itens.at(0).ok) << itens[0].erro.toStdString();
    EXPECT_FALSE(itens[0].otimizada);
    EXPECT_EQ(flagDe(db(), k.form, k.colunaForm), "T") << k.colunaForm;
    EXPECT_EQ(flagDe(db(), k.form, "Form_TolNutr"), "T");
    EXPECT_DOUBLE_EQ(formValue(db(), k.form, "Form_TolNutr_MinMax").toDouble(), 2.5);
    const QString contar = QStringLiteral("select count(*) from RelFormProd where Form_Id = ? and "
                                          "RelFormProd_RestrFixa = ? and %1 = 'T'")
                               .arg(QLatin1String(k.colunaLinha));
    const int linhas = scalar(db(), "select count(*) from RelFormProd where Form_Id = ?", {k.form}).toInt();
    EXPECT_EQ(scalar(db(), contar, {k.form, "F"}).toInt(), linhas - 1) << k.colunaLinha;
    EXPECT_EQ(scalar(db(), contar, {k.form, "T"}).toInt(), 0) << k.colunaLinha; // the fixed row
  }
  // Without "Aplicar nos Ingredientes" only the solution's rule changes.
  BatchOptions o = opcoes();
  o.multiComandos({.solInt = true, .refresh = false, .optimise = false});
  ASSERT_TRUE(rodar(o, {9}).at(0).ok);
  EXPECT_EQ(flagDe(db(), 9, "Form_RestrProdInt"), "T");
  EXPECT_EQ(
      scalar(db(), "select count(*) from RelFormProd where Form_Id = 9 and RelFormProd_SolInt = 'T'").toInt(),
      0);
}

TEST_P(LoteGlpk, AClientsChosenSolutionsKeepTheirOrderAndMustBeItsOwn) {
  BatchOptimiser batch(db(), *m_backend, opcoes());
  EXPECT_EQ(batch.selecionar({.cliente = kCliente, .formIds = {9, 7, 9}}), (std::vector<int>{9, 7}));
  const struct {
    std::vector<int> ids;
    const char* mensagem;
  } erros[] = {{{7, 1}, "A solução 1 não é do cliente 'Fazenda Santa Helena'."},
               {{999}, "Solução 999 não encontrada."}};
  for (const auto& e : erros) {
    try {
      batch.selecionar({.cliente = kCliente, .formIds = e.ids});
      ADD_FAILURE() << e.mensagem;
    } catch (const EUserException& x) {
      EXPECT_EQ(x.message(), QString::fromUtf8(e.mensagem));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Glpk, LoteGlpk, ::testing::Values("glpk"));

// What an opened solution holds: the columns (name, type, size, decimals) and values of
// its raw-material rows, group headings included, its nutrient rows and its composition.
QString linhasAbertas(QSqlDatabase db, int formId) {
  SilentPrompter prompter;
  SolutionDocument doc(db, prompter);
  doc.Abrir(formId);
  QString s;
  for (TNDataSet* ds : {static_cast<TNDataSet*>(&doc.cdsRFP()), static_cast<TNDataSet*>(&doc.sdRFN()),
                        static_cast<TNDataSet*>(&doc.sdRFPN1())}) {
    for (int f = 0; f < ds->FieldCount(); ++f) {
      const TNFieldDef& d = ds->Fields(f).def();
      s += QStringLiteral("%1 %2 %3 %4|").arg(d.name).arg(static_cast<int>(d.type)).arg(d.size).arg(d.scale);
    }
    s += QLatin1Char('\n');
    for (ds->First(); !ds->Eof(); ds->Next()) {
      for (int f = 0; f < ds->FieldCount(); ++f)
        s += ds->Fields(f).AsString() + QLatin1Char('|');
      s += QLatin1Char('\n');
    }
  }
  return s;
}

// A row the editor read before another user changed two of its columns: a typed bound
// writes the bound and its rule only, and the other user's values stay.
TEST(GravacaoDeLinhas, AnEditOfARowReadEarlierNamesOnlyItsChangedColumns) {
  FreshDatabase d(true);
  SilentPrompter prompter;
  SolutionDocument doc(d.db(), prompter);
  doc.Abrir(7);
  TNDataSet& p = doc.cdsRFP();
  p.First();
  while (!p.Eof() && p.FieldByName(QStringLiteral("TIPO")).AsInteger() != 2)
    p.Next();
  ASSERT_FALSE(p.Eof());
  const int prod = static_cast<int>(p.FieldByName(QStringLiteral("PROD_ID")).AsInteger());
  {
    Conexao outro(d.path());
    run(outro.db, "update RelFormProd set RelFormProd_Opc = 'T', RelFormProd_Custo = 123 "
                  "where Form_Id = 7 and Prod_Id = ?", {prod});
  }
  SqlTrace::clear();
  SqlTrace::setActive(true);
  p.Edit();
  p.FieldByName(QStringLiteral("RELFORMPROD_MIN")).setValue(1.5);
  p.Post();
  SqlTrace::setActive(false);
  EXPECT_TRUE(SqlTrace::lines().join('\n').contains(
      QStringLiteral("update RELFORMPROD set RELFORMPROD_RESTR = ?, RELFORMPROD_MIN = ? where FORM_ID = ? and "
                     "PROD_ID = ?")))
      << SqlTrace::lines().join('\n').toStdString();
  EXPECT_DOUBLE_EQ(prodValue(d.db(), 7, prod, "RelFormProd_Min"), 1.5);
  EXPECT_DOUBLE_EQ(prodValue(d.db(), 7, prod, "RelFormProd_Custo"), 123.0);
  EXPECT_EQ(scalar(d.db(), "select RelFormProd_Opc from RelFormProd where Form_Id = 7 and Prod_Id = ?", {prod})
                .toString()
                .trimmed(),
            "T");
}

// A database made before the procedures that read a solution opens, refreshes and
// optimises through the plain queries, to the same rows and results.
TEST(LoteSemProcedimentos, ADatabaseWithoutTheReadProceduresStoresTheSameResults) {
  FreshDatabase com(true), sem(true);
  for (const char* p : {"QV_FORMPROD_DESATUALIZADOS", "QV_FORM_ICP", "QV_FORM_PRODS", "QV_FORM_NUTRS"})
    run(sem.db(), QStringLiteral("drop procedure %1").arg(QLatin1String(p)));
  ProcedimentosBanco::esquecer();
  EXPECT_TRUE(ProcedimentosBanco::existe(com.db(), QStringLiteral("QV_FORM_PRODS")));
  EXPECT_FALSE(ProcedimentosBanco::existe(sem.db(), QStringLiteral("QV_FORM_PRODS")));
  auto backend = makeBackend("glpk");
  for (FreshDatabase* d : {&com, &sem}) {
    // New terms for some raw materials, a composition changed for another.
    run(d->db(), "update RelCliProd set RelCliProd_Custo = RelCliProd_Custo + 7 where Cli_Id = 2 and "
                 "mod(Prod_Id, 2) = 0");
    run(d->db(), "update RelCliProdNutr set RelCliProdNutr_Qt = RelCliProdNutr_Qt + 0.5 where Cli_Id = 2 and "
                 "Prod_Id = (select min(Prod_Id) from RelCliProdNutr where Cli_Id = 2 and mod(Prod_Id, 2) = 1)");
  }
  EXPECT_EQ(linhasAbertas(com.db(), 7), linhasAbertas(sem.db(), 7));
  QString resultadosCom, resultadosSem;
  for (FreshDatabase* d : {&com, &sem}) {
    BatchOptions o{.cotDolarConfig = 5.3, .dirTemp = d->folder() + "/temp/"};
    o.atualizarTodas();
    BatchOptimiser batch(d->db(), *backend, o);
    for (const BatchItem& i : batch.executar(batch.selecionar({.cliente = kCliente})))
      EXPECT_TRUE(i.ok) << i.erro.toStdString();
    (d == &com ? resultadosCom : resultadosSem) =
        resultados(d->db()) + texto(d->db(), "select Form_Id, Prod_Id, Nutr_Id, RelFormProdNutr_Qt from "
                                             "RelFormProdNutr where Form_Id between 7 and 10 order by 1, 2, 3", {});
  }
  EXPECT_EQ(resultadosCom, resultadosSem);
  EXPECT_EQ(linhasAbertas(com.db(), 8), linhasAbertas(sem.db(), 8));
}

// A new database keeps the index selectivities of its empty tables. With them a batch
// step (open, refresh, optimise, store) still reaches a solution's rows through its key:
// it reads no library, no client's copy and no other solution from end to end. Only the
// few incompatibility rules are read whole, and the first step of a run reads the
// catalogue for the columns' types.
TEST(LoteLeituras, AStepReadsNoTableFromEndToEnd) {
  FreshDatabase d(true);
  run(d.db(), "update RelCliProd set RelCliProd_Custo = RelCliProd_Custo + 3 where Cli_Id = 2");
  const qint64 regras = scalar(d.db(), "select count(*) from IcpGrpProd").toLongLong();
  ASSERT_GT(regras, 0);
  auto backend = makeBackend("glpk");
  BatchOptions o{.cotDolarConfig = 5.3, .dirTemp = d.folder() + "/temp/"};
  o.atualizarTodas();
  BatchOptimiser batch(d.db(), *backend, o);
  ASSERT_TRUE(batch.executar({7}).at(0).ok); // the connection looks its procedures up once
  qint64 antes = leiturasSequenciais(d.db());
  ASSERT_TRUE(batch.executar({10}).at(0).ok);
  const qint64 umPasso = leiturasSequenciais(d.db()) - antes;
  antes = leiturasSequenciais(d.db());
  for (const BatchItem& i : batch.executar({7, 8, 9}))
    EXPECT_TRUE(i.ok && i.otimo) << i.erro.toStdString();
  EXPECT_EQ(leiturasSequenciais(d.db()) - antes - umPasso, 2 * regras);
  EXPECT_NE(scalar(d.db(), "select count(*) from RelFormProd where Form_Id = 9 and RelFormProd_Custo = "
                           "(select R.RelCliProd_Custo from RelCliProd R where R.Cli_Id = 2 and "
                           "R.Prod_Id = RelFormProd.Prod_Id)")
                .toInt(),
            0); // the refresh did copy the new terms
}

// The command line's batch: its changes, JSON, exit codes and refusals.
TEST(LoteCli, BatchAppliesTheChangesAndTellsEachSolution) {
  TempHome home;
  const QString db = home.path() + "/demo.fdb";
  ASSERT_EQ(cli({"init-db", db, "--demo"}).code, 0);
  const Saida r = cli({"--db", db, "batch", "--client", kCliente, "--forms", "8,7", "--sol-int", "sim",
                       "--in-materials", "--tol", "sim", "--tol-value", "1,5", "--no-optimise", "--json"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
  const QJsonArray sols = o["solucoes"].toArray();
  ASSERT_EQ(sols.size(), 2);
  EXPECT_EQ(sols[0].toObject()["form_id"].toInt(), 8);
  EXPECT_FALSE(sols[0].toObject()["otimizada"].toBool(true));
  EXPECT_EQ(o["sem_otimizar"].toInt(), 2);
  EXPECT_EQ(o["erros"].toInt(), 0);
  EXPECT_TRUE(r.err.contains("[2/2] 7 10-10-10: gravada sem otimizar")) << r.err.toStdString();
  {
    Conexao c(db);
    for (int id : {7, 8}) {
      EXPECT_EQ(flagDe(c.db, id, "Form_RestrProdInt"), "T");
      EXPECT_EQ(flagDe(c.db, id, "Form_TolNutr"), "T");
      EXPECT_DOUBLE_EQ(formValue(c.db, id, "Form_TolNutr_MinMax").toDouble(), 1.5);
      EXPECT_EQ(flagDe(c.db, id, "Form_CliProdAtual"), "T");
      EXPECT_EQ(scalar(c.db,
                       "select count(*) from RelFormProd where Form_Id = ? and RelFormProd_SolInt <> 'T'",
                       {id})
                    .toInt(),
                0);
    }
    EXPECT_EQ(flagDe(c.db, 9, "Form_RestrProdInt"), "F");
    run(c.db, "update Form set Form_Prods_Margem = 100 where Form_Id = 9");
  }
  // A failure is told and the others are done: exit 1.
  const Saida f = cli({"--db", db, "batch", "--client", kCliente, "--forms", "9,8", "--backend", "glpk"});
  EXPECT_EQ(f.code, 1) << f.err.toStdString();
  EXPECT_TRUE(f.err.contains("[1/2] 9 20-00-20: ERRO")) << f.err.toStdString();
  EXPECT_TRUE(f.out.contains("2 soluções: 1 ótimas, 0 inviáveis, 1 com erro")) << f.out.toStdString();

  const struct {
    QStringList args;
    int code;
    const char* mensagem;
  } ruins[] = {
      {{"--tol", "sim"}, 2, "A opção --tol precisa de --tol-value"},
      {{"--tol", "sim", "--tol-value", "muito"}, 2, "precisa ser um número de 0 a 100"},
      {{"--tol", "sim", "--tol-value", "nan"}, 2, "precisa ser um número de 0 a 100"},
      {{"--tol", "sim", "--tol-value", "inf"}, 2, "precisa ser um número de 0 a 100"},
      {{"--tol", "sim", "--tol-value", "-inf"}, 2, "precisa ser um número de 0 a 100"},
      {{"--client", QString(5000, 'x')}, 2, "O nome do cliente em --client tem 5000 caracteres"},
      {{"--tol-value", "2"}, 2, "A opção --tol-value só vale com --tol"},
      {{"--in-materials", "--sol-int", "sim"},
       2,
       "A opção --in-materials precisa vir depois de --sol-int ou --opc"},
      {{"--opc", "talvez"}, 2, "A opção --opc aceita sim ou nao"},
      {{"--forms", "7,x"}, 1, "Código de solução inválido: 'x'."},
      {{"--forms", "1"}, 1, "A solução 1 não é do cliente 'Fazenda Santa Helena'."},
  };
  for (const auto& c : ruins) {
    const Saida b = cli(QStringList{"--db", db, "batch", "--client", kCliente} + c.args);
    EXPECT_EQ(b.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_TRUE(b.err.contains(QString::fromUtf8(c.mensagem))) << b.err.toStdString();
  }
  EXPECT_EQ(cli({"--db", db, "batch", "--forms", "7"}).code, 1);
  EXPECT_EQ(cli({"--db", db, "optimise", "--all", "--sol-int", "sim"}).code, 1);
}

// With no rate set the command line says so for each solution priced in dollars it
// optimises, never gives the default to a solution, refuses --update-rate, and stamps the
// time of each write; a set rate silences it.
TEST(LoteCli, AnUnsetRateIsToldNeverTakenAndNotGiven) {
  TempHome home;
  const QString db = home.path() + "/demo.fdb";
  ASSERT_EQ(cli({"init-db", db, "--demo"}).code, 0);
  {
    Conexao c(db);
    run(c.db, "update Form set Form_DHUA = timestamp '2025-01-01 00:00:00'");
  }
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
  const Saida o = cli({"--db", db, "optimise", "--form", "1", "--backend", "glpk"});
  ASSERT_EQ(o.code, 0) << o.err.toStdString();
  const QStringList avisos = o.err.split('\n').filter(QStringLiteral("cotação"));
  ASSERT_EQ(avisos.size(), 1) << o.err.toStdString();
  EXPECT_TRUE(avisos[0].contains("não foi definida")) << avisos[0].toStdString();
  const Saida b = cli({"--db", db, "batch", "--client", kCliente, "--forms", "7", "--sol-int", "sim"});
  ASSERT_EQ(b.code, 0) << b.err.toStdString();
  EXPECT_EQ(b.err.split('\n').filter(QStringLiteral("cotação")).size(), 1) << b.err.toStdString();
  const Saida u = cli({"--db", db, "optimise", "--form", "1", "--update-rate"});
  EXPECT_EQ(u.code, 1);
  EXPECT_TRUE(u.err.contains("--update-rate não foi aplicado")) << u.err.toStdString();
  {
    Conexao c(db);
    for (int id : {1, 7}) {
      EXPECT_DOUBLE_EQ(formValue(c.db, id, "Form_CotDolar").toDouble(), 5.2) << id;
      EXPECT_GE(formValue(c.db, id, "Form_DHUA").toDateTime(), antes) << id;
    }
    EXPECT_LT(formValue(c.db, 2, "Form_DHUA").toDateTime(), antes);
  }
  QDir().mkpath(home.path() + "/.local/share/Quorvane");
  QFile ini(home.path() + "/.local/share/Quorvane/quorvane.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Geral]\nCotDolar=5,2\n");
  ini.close();
  const Saida d = cli({"--db", db, "optimise", "--form", "1", "--backend", "glpk"});
  ASSERT_EQ(d.code, 0) << d.err.toStdString();
  EXPECT_FALSE(d.err.contains(QStringLiteral("cotação"))) << d.err.toStdString();
}

// optimise --client --refresh stores what the runner's "Atualizar Todas" stores, on a copy
// of the same file.
TEST(LoteCli, OptimiseRefreshTakesTheAtualizarTodasSteps) {
  TempHome home;
  QDir().mkpath(home.path() + "/.local/share/Quorvane");
  QFile ini(home.path() + "/.local/share/Quorvane/quorvane.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Geral]\nCotDolar=5,3\n");
  ini.close();
  const QString a = home.path() + "/a.fdb", b = home.path() + "/b.fdb";
  ASSERT_EQ(cli({"init-db", a, "--demo"}).code, 0);
  {
    Conexao c(a);
    run(c.db, "update RelCliProd set RelCliProd_Custo = RelCliProd_Custo * 0.9 where Cli_Id = 2");
    run(c.db, "update Form set Form_Prods_Margem = 1, Form_CliProdAtual = 'F' where Cli_Id = 2");
  }
  ASSERT_TRUE(QFile::copy(a, b));

  const Saida r =
      cli({"--db", a, "optimise", "--client", kCliente, "--refresh", "--backend", "glpk", "--json"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["otimas"].toInt(), 4);

  Conexao cb(b);
  auto backend = makeBackend("glpk");
  BatchOptions o{.cotDolarConfig = 5.3, .dirTemp = home.path() + "/temp/", .tempoLimite = 30};
  o.atualizarTodas();
  BatchOptimiser batch(cb.db, *backend, o);
  for (const BatchItem& i : batch.executar(batch.selecionar({.cliente = kCliente})))
    EXPECT_TRUE(i.ok && i.otimo) << i.formId << ' ' << i.erro.toStdString();
  Conexao ca(a);
  EXPECT_EQ(resultados(ca.db), resultados(cb.db));
  EXPECT_DOUBLE_EQ(formValue(ca.db, 7, "Form_CotDolar").toDouble(), 5.3);
  EXPECT_DOUBLE_EQ(formValue(ca.db, 7, "Form_Prods_Margem").toDouble(), 8.0);
  EXPECT_EQ(flagDe(ca.db, 7, "Form_CliProdAtual"), "T");
}

} // namespace
