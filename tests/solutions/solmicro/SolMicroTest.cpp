// The quick micronutrient search on the demo database with the MOSEK-shaped back-end:
// relevance, the two phases, what a result stores and what a blend becomes.
#include "DbFixture.h"

#include "data/EUserException.h"
#include "engine/choice/BackendChoice.h"
#include "solutions/ExplicacaoSolucao.h"
#include "solutions/SolMicro.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// Nutrient ids as linhaNutr takes them.
constexpr int kZn = 12, kB = 7;
constexpr int kCli2 = 2; // buys Sulfato de zinco (14) in US$ in the tests below
// The raw material SetUp adds: 20 of zinc, cost 2000 in currency 0.
constexpr int kZn20 = 901;

class SolMicroTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The text checks expect Brazilian formats such as "R$ 2.000,00 / t" and comma decimals;
    // TearDown restores the C locale for later tests.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); // the program's own
    executar("insert into Prod (Prod_Id, Prod_Nome, Prod_Custo, Prod_Moeda, Prod_UsoMax) "
             "values (901, 'Teste zinco 20', 2000, 0, 100)");
    executar("insert into RelProdNutr (Prod_Id, Nutr_Id, RelProdNutr_Qt) values (901, 12, 20)");
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  void executar(const QString& sql) {
    QSqlQuery q(m_db.db());
    // An ASSERT in a void helper only leaves executar; the calling test goes on.
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  QVariant valor(const QString& sql) {
    QSqlQuery q(m_db.db());
    // An invalid QVariant means either a failed query or no row.
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
  }
  SolMicro nova(int cli = 1) { return SolMicro(m_db.db(), cli); }
  void minimo(SolMicro& s, int nutr, const QString& v) { s.definirMin(s.linhaNutr(nutr), v); }
  // Only these raw materials chosen.
  static void somente(SolMicro& s, std::initializer_list<int> prods) {
    s.limparSelecao();
    for (int p : prods)
      s.setSel(s.linhaProd(p), true);
  }
  // Result files go into the temporary directory. 5.0 is the rate that turns currency 1 into
  // reais: 1000 US$ costs 5000 R$/t below.
  SolMicro::Desfecho procurar(SolMicro& s) { return s.procurar(*m_backend, m_temp.path() + '/', 5.0); }

  FreshDatabase m_db{true};
  QTemporaryDir m_temp;
  std::unique_ptr<SolverBackend> m_backend = makeBackend(QStringLiteral("mosek"));
};

TEST_F(SolMicroTest, WithoutAConstrainedNutrientNothingIsRelevantAndPhaseOneFailsForFormulacao) {
  SolMicro s = nova();
  // A required nutrient without bounds constrains nothing.
  s.definirRestr(s.linhaNutr(kZn), true);
  EXPECT_EQ(s.listaRestritos(), "(0)");
  EXPECT_EQ(procurar(s), SolMicro::Desfecho::Fase1Falhou);
  for (const auto& c : s.candidatos())
    EXPECT_FALSE(c.nutr) << c.nome.toStdString();
  TRestr r;
  TVarList v;
  // The phase-one model has no variables and one constraint, the proportions summing to 100, which
  // nothing can meet, so the phase fails.
  s.montarModelo(1, r, v, 5.0);
  EXPECT_EQ(v.Count(), 0);
  EXPECT_EQ(r.Count(), 1); // only "SomaP" = 100
  EXPECT_FALSE(s.temResultado());
  // Without a result the cost per tonne is refused.
  EXPECT_THROW(s.custoPorTonelada(), EUserException);
}

TEST_F(SolMicroTest, RelevanceQueryKeepsItsMarkersAroundBothLists) {
  // The list is spliced between both pairs of markers.
  const QString sql = SolMicro::consultaRelevancia("(7, 12)");
  EXPECT_TRUE(sql.contains("/* Nutr_Ini1 */ (7, 12) /* Nutr_Fim1 */"));
  EXPECT_TRUE(sql.contains("/* Nutr_Ini2 */ (7, 12) /* Nutr_Fim2 */"));
  EXPECT_FALSE(sql.contains("(10,11,12)"));
  EXPECT_TRUE(SolMicro::consultaRelevancia("(0)").contains("/* Nutr_Ini1 */ (0) /* Nutr_Fim1 */"));
}

TEST_F(SolMicroTest, TheOnlyCandidateOfTwentyPercentMakesTheWholeFormulation) {
  SolMicro s = nova();
  // A minimum of 5% zinc with only the 20% raw material chosen: it takes 100% of the blend, 1000
  // kg per tonne, costing 2000 × 1000 / 1000 = 2000 R$/t.
  minimo(s, kZn, "5");
  somente(s, {kZn20});
  ASSERT_EQ(procurar(s), SolMicro::Desfecho::Otima);
  ASSERT_EQ(s.resultadoProds().size(), 1u);
  EXPECT_EQ(s.resultadoProds()[0].prodId, kZn20);
  EXPECT_NEAR(s.resultadoProds()[0].prop, 100.0, 1e-6);
  EXPECT_NEAR(s.resultadoProds()[0].qt, 1000.0, 1e-4);
  EXPECT_NEAR(s.custoTotal(), 2000.0, 1e-4);
  EXPECT_EQ(s.textoCustoTotal(), "R$ 2.000,00 / t");
  // Switching the type afterwards does not reread a percentage as kilograms.
  s.setTipo(SolMicro::tfAdub);
  EXPECT_EQ(s.textoQtTotal(), "100,00 %");
  EXPECT_NEAR(s.custoPorTonelada(), 2000.0, 1e-4);
  const auto comp = s.resultadoNutrs();
  ASSERT_EQ(comp.size(), 1u);
  EXPECT_EQ(comp[0].nutrId, kZn);
  // The blend is all raw material 901, so it holds its 20% zinc.
  EXPECT_NEAR(comp[0].prop, 20.0, 1e-6);
  // Both phases wrote their model files, and phase two its solution file.
  for (const char* f : {"solmicro1.lp.lp", "solmicro2.lp.lp", "solmicro2.lp.sol"})
    EXPECT_TRUE(QFile::exists(m_temp.filePath(f))) << f;
}

TEST_F(SolMicroTest, ADeselectedRawMaterialNeverEntersTheModel) {
  SolMicro s = nova();
  minimo(s, kZn, "5");
  // Relevance is computed first, so deselecting afterwards shows that the selection wins.
  s.atualizarRelevancia();
  // Teste zinco 20 is the cheapest zinc; deselected, relevant or not, it stays out.
  s.setSel(s.linhaProd(kZn20), false);
  for (int fase : {1, 2}) {
    TRestr r;
    TVarList v;
    s.montarModelo(fase, r, v, 5.0);
    // P901 is the model variable of raw material 901.
    EXPECT_EQ(v.IndexOf("P901"), -1);
  }
  ASSERT_EQ(procurar(s), SolMicro::Desfecho::Otima);
  for (const auto& p : s.resultadoProds()) {
    EXPECT_NE(p.prodId, kZn20);
    EXPECT_GT(p.qt, 0.0) << p.nome.toStdString(); // phase two lists only what phase one used
  }
  EXPECT_FALSE(s.resultadoProds().empty());
}

TEST_F(SolMicroTest, RawMaterialsOfTheClientsLibraryShowAndCostAsTheClientBuysThem) {
  // Client 2 buys product 14 at 1000 in currency 1.
  executar("update RelCliProd set RelCliProd_Custo = 1000, RelCliProd_Moeda = 1 where Cli_Id = 2 and Prod_Id = 14");
  // Relevance of a library raw material follows the client's composition, not the main one.
  executar("insert into RelCliProdNutr (Cli_Id, Prod_Id, Nutr_Id, RelCliProdNutr_Qt) values (2, 21, 12, 5)");
  SolMicro s = nova(kCli2);
  // candidatos is indexed by the row that linhaProd gives.
  const auto& sz = s.candidatos()[static_cast<std::size_t>(s.linhaProd(14))];
  EXPECT_EQ(sz.cliId.toInt(), kCli2);
  EXPECT_EQ(sz.moeda, 1);
  EXPECT_DOUBLE_EQ(sz.custo, 1000.0);
  const auto& oz = s.candidatos()[static_cast<std::size_t>(s.linhaProd(15))];
  // Product 15 isn't in the library, so it keeps the main price of 14000.
  EXPECT_TRUE(oz.cliId.isNull());
  EXPECT_DOUBLE_EQ(oz.custo, 14000.0);
  minimo(s, kZn, "5");
  s.atualizarRelevancia();
  EXPECT_TRUE(s.candidatos()[static_cast<std::size_t>(s.linhaProd(21))].nutr);

  somente(s, {14, 15});
  ASSERT_EQ(procurar(s), SolMicro::Desfecho::Otima);
  // 1000 US$ x 5 = 5000 R$/t beats 14000 R$/t.
  ASSERT_EQ(s.resultadoProds().size(), 1u);
  const auto& r = s.resultadoProds()[0];
  EXPECT_EQ(r.prodId, 14);
  EXPECT_NEAR(s.custoTotal(), 5000.0, 1e-4);
  // The row's total stays in its own currency.
  EXPECT_EQ(r.moeda, 1);
  // The row total stays at 1000 US$, while the blend total is 5000 R$.
  EXPECT_NEAR(r.custoTotal, 1000.0, 1e-4);
}

TEST_F(SolMicroTest, AdubacaoFindsTheQuantityAndAnEmptyBlendIsNoResult) {
  SolMicro s = nova();
  s.setTipo(SolMicro::tfAdub);
  somente(s, {kZn20});
  // 500 g of zinc from a 20% raw material needs 2.5 kg, costing 2.5 × 2000 / 1000 = 5.0.
  minimo(s, kZn, "500"); // grams of zinc
  ASSERT_EQ(procurar(s), SolMicro::Desfecho::Otima);
  EXPECT_NEAR(s.qtTotal(), 2.5, 1e-6);
  EXPECT_NEAR(s.custoTotal(), 5.0, 1e-6);
  EXPECT_NEAR(s.custoPorTonelada(), 2000.0, 1e-3);
  EXPECT_EQ(s.textoQtTotal(), "2,5 Kg");
  const auto comp = s.resultadoNutrs();
  ASSERT_EQ(comp.size(), 1u);
  EXPECT_NEAR(comp[0].qt, 500.0, 1e-4);
  EXPECT_NEAR(comp[0].prop, 20.0, 1e-6);

  // Only a maximum: the cheapest blend is nothing at all.
  s.definirMin(s.linhaNutr(kZn), "");
  // With no minimum, buying nothing is cheapest, and the search reports Vazia.
  s.definirMax(s.linhaNutr(kZn), "10");
  EXPECT_EQ(procurar(s), SolMicro::Desfecho::Vazia);
  EXPECT_FALSE(s.temResultado());
  EXPECT_THROW(s.custoPorTonelada(), EUserException);
  // The earlier result is still what shows.
  EXPECT_NEAR(s.qtTotal(), 2.5, 1e-6);
}

TEST_F(SolMicroTest, ABlendIsStoredWithTheShownCompositionAndLinkedToTheClient) {
  SolMicro s = nova(kCli2);
  minimo(s, kZn, "5");
  minimo(s, kB, "1");
  ASSERT_EQ(procurar(s), SolMicro::Desfecho::Otima);
  // Product 950 must exist before gravarComposicao writes its composition.
  executar("insert into Prod (Prod_Id, Prod_Nome, Prod_Custo, Prod_Moeda, Prod_UsoMax) values (950, 'Mistura', 0, 0, 0)");
  s.gravarComposicao(950);
  const auto comp = s.resultadoNutrs();
  EXPECT_EQ(valor("select count(*) from RelProdNutr where Prod_Id = 950").toInt(), static_cast<int>(comp.size()));
  for (const auto& n : comp)
    EXPECT_NEAR(valor(QString("select RelProdNutr_Qt from RelProdNutr where Prod_Id = 950 and Nutr_Id = %1")
                          .arg(n.nutrId))
                    .toDouble(),
                n.prop, 1e-6)
        << n.abrev.toStdString();

  // vincular links each raw material of the result to client 2's library.
  s.vincular();
  for (const auto& p : s.resultadoProds())
    EXPECT_EQ(valor(QString("select count(*) from RelCliProd where Cli_Id = 2 and Prod_Id = %1").arg(p.prodId)).toInt(),
              1)
        << p.nome.toStdString();
}

TEST_F(SolMicroTest, RequirementsRefuseWhatCannotBeABound) {
  SolMicro s = nova();
  const int zn = s.linhaNutr(kZn);
  const struct {
    const char* texto;
    bool max;
    bool aceito;
  } casos[] = {{"abc", false, false}, {"-1", false, false}, {"100001", true, false}, {"100000", true, true},
               {"2,5", false, true},  {"", false, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    if (c.aceito)
      EXPECT_NO_THROW(c.max ? s.definirMax(zn, c.texto) : s.definirMin(zn, c.texto));
    else
      EXPECT_THROW(c.max ? s.definirMax(zn, c.texto) : s.definirMin(zn, c.texto), EUserException);
  }
  // The last accepted minimum was "", so none is left; the maximum 100000 remains and the nutrient
  // is marked as required.
  EXPECT_FALSE(s.nutrientes()[static_cast<std::size_t>(zn)].min.has_value());
  EXPECT_EQ(s.nutrientes()[static_cast<std::size_t>(zn)].max, 100000.0);
  EXPECT_TRUE(s.nutrientes()[static_cast<std::size_t>(zn)].restr);
  // The first heading row is sought, as bounds on a heading are refused.
  int grupo = 0;
  while (!s.nutrientes()[static_cast<std::size_t>(grupo)].grupo)
    ++grupo;
  EXPECT_THROW(s.definirMin(grupo, "1"), EUserException);
}

TEST_F(SolMicroTest, SelectionToolsFollowRelevance) {
  SolMicro s = nova();
  minimo(s, kZn, "5");
  s.atualizarRelevancia();
  s.limparSelecao();
  // Clearing and then selecting the relevant ones leaves the selection equal to relevance.
  s.selecionarRelevantes();
  for (const auto& c : s.candidatos())
    EXPECT_EQ(c.sel, c.nutr) << c.nome.toStdString();
  s.inverterSelecao();
  for (const auto& c : s.candidatos())
    EXPECT_EQ(c.sel, !c.nutr);
  s.selecionarTodos();
  s.limparIrrelevantes();
  for (const auto& c : s.candidatos())
    EXPECT_EQ(c.sel, c.nutr);
}

} // namespace

// A failed phase is explained as a solution's would be: the requirement no chosen raw
// material can reach, and the smallest change, which once typed lets the search succeed.
TEST_F(SolMicroTest, AFailedPhaseIsExplainedAndTheProposedRequirementSucceeds) {
  SolMicro s = nova();
  // A 20% raw material can give at most 20% zinc, so a minimum of 50 fails, and 20 is the proposed
  // minimum.
  minimo(s, kZn, "50");
  s.atualizarRelevancia();
  somente(s, {kZn20});
  ASSERT_EQ(procurar(s), SolMicro::Desfecho::Fase1Falhou);
  const ExplicacaoInviavel e = ExplicacaoSolucao::explicar(s.entrada(1, 5.0), *m_backend, m_temp.path() + '/');
  ASSERT_TRUE(e.inviavel);
  ASSERT_EQ(e.conflito.size(), 1u) << e.texto().toStdString();
  EXPECT_TRUE(e.conflito[0].contains(QStringLiteral("Mínimo de Zinco"))) << e.texto().toStdString();
  ASSERT_EQ(e.alteracoes.size(), 1u) << e.texto().toStdString();
  const AlteracaoProposta& a = e.alteracoes[0];
  EXPECT_EQ(a.alvo, AlteracaoProposta::MinNutriente);
  EXPECT_EQ(a.id, kZn);
  EXPECT_NEAR(a.proposto, 20.0, 1e-6);
  EXPECT_TRUE(a.frase.startsWith(QStringLiteral("Reduzir o mínimo de "))) << a.frase.toStdString();
  // The proposal is typed back in the default locale's format, as a user would enter it.
  minimo(s, kZn, QLocale().toString(a.proposto, 'f', 2));
  EXPECT_EQ(procurar(s), SolMicro::Desfecho::Otima);
}
