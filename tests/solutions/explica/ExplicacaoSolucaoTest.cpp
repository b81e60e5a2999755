// Why a stored solution has no blend, with both back-ends: the conflicting rules in the
// solution's names and the smallest change of its limits, which the editor can apply.
#include "../common/CommandLine.h"
#include "../common/StoredSolution.h"

#include "DbFixture.h"
#include "data/Prompter.h"
#include "engine/SolverBackend.h"
#include "engine/choice/BackendChoice.h"
#include "solutions/ExplicacaoSolucao.h"
#include "solutions/SolutionDocument.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// Three raw materials, each the only source of one nutrient at 60 %: any two minimums fit
// in the blend's 100 %, all three do not.
int tresMinimos(QSqlDatabase db, int id, double m1, double m2, double m3) {
  return storeSolution(db, {.id = id},
                       {{.id = 1, .custo = 100, .comp = {{1, 60}}},
                        {.id = 2, .custo = 200, .comp = {{2, 60}}},
                        {.id = 3, .custo = 300, .comp = {{3, 60}}}},
                       {{.id = 1, .restr = "T", .min = m1},
                        {.id = 2, .restr = "T", .min = m2},
                        {.id = 3, .restr = "T", .min = m3}});
}

// Raw material 1 is the only source of two nutrients and its maximum keeps both short.
// With the group rule each raw material's group is bounded by its maximum too.
int umMaximo(QSqlDatabase db, int id, const QString& grupos = "F") {
  return storeSolution(
      db, {.id = id, .icp = grupos},
      {{.id = 1, .custo = 100, .grp = 1, .restr = "T", .max = 40, .comp = {{1, 50}, {2, 30}}},
       {.id = 2, .custo = 50, .grp = 2}},
      {{.id = 1, .restr = "T", .min = 25}, {.id = 2, .restr = "T", .min = 15}});
}

class Explicacao : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    m_backend = makeBackend(GetParam());
    ASSERT_TRUE(m_backend);
    m_temp = m_db.folder() + QStringLiteral("/temp/");
    QDir().mkpath(m_temp);
  }

  std::unique_ptr<SolutionDocument> abrir(int formId) {
    auto doc = std::make_unique<SolutionDocument>(m_db.db(), m_prompter);
    doc->setDirTemp(m_temp);
    doc->setCotDolarConfig(5.0);
    doc->Abrir(formId);
    return doc;
  }

  ExplicacaoInviavel explicar(int formId, SolverBackend& backend) {
    return ExplicacaoSolucao::explicar(*abrir(formId), backend, m_temp);
  }

  // Applies every change in the editor's rows and optimises: the blend must exist and cost
  // what the explanation said.
  void aplicarEOtimizar(int formId, const ExplicacaoInviavel& e) {
    auto doc = abrir(formId);
    for (const AlteracaoProposta& a : e.alteracoes)
      ASSERT_TRUE(ExplicacaoSolucao::aplicar(*doc, a));
    // Until it is optimised again the solution stays infeasible, and its limits now hold.
    const ExplicacaoInviavel depois = ExplicacaoSolucao::explicar(*doc, *m_backend, m_temp);
    EXPECT_FALSE(depois.inviavel);
    if (!depois.regrasInteiras)
      EXPECT_EQ(ExplicacaoSolucao::semConflito(depois),
                "Os limites de nutrientes e matérias-primas podem ser atendidos juntos: otimize de novo.");
    ASSERT_TRUE(doc->Otimizar(*m_backend));
    EXPECT_EQ(formValue(db(), formId, "Form_OtimizStatus").toInt(), 1);
    ASSERT_TRUE(e.custoConhecido);
    EXPECT_NEAR(formValue(db(), formId, "Form_Custo").toDouble(), e.custoDepois, 1e-3);
  }

  QSqlDatabase db() { return m_db.db(); }

  FreshDatabase m_db;
  SilentPrompter m_prompter;
  std::unique_ptr<SolverBackend> m_backend;
  QString m_temp;
};

TEST_P(Explicacao, ThreeMinimumsNameTheConflictAndTheLargestGivesWay) {
  const int id = tresMinimos(db(), 1, 20, 25, 30);
  ASSERT_FALSE(abrir(id)->Otimizar(*m_backend));
  const ExplicacaoInviavel e = explicar(id, *m_backend);
  ASSERT_TRUE(e.inviavel);
  EXPECT_EQ(e.conflito, QStringList({"Mínimo de Nutriente 1: 20,00 %", "Mínimo de Nutriente 2: 25,00 %",
                                     "Mínimo de Nutriente 3: 30,00 %", "Total da mistura: 100,0 %"}));
  ASSERT_EQ(e.alteracoes.size(), 1u);
  EXPECT_EQ(e.alteracoes[0].frase, "Reduzir o mínimo de Nutriente 3 de 30,00 % para 15,00 %");
  EXPECT_NEAR(e.violacaoTotal, 0.5, 1e-6);
  EXPECT_NEAR(e.custoDepois, 191.6667, 1e-3);
  EXPECT_TRUE(e.texto().contains("Menor mudança que torna a solução viável:"));
  // Reading it wrote nothing.
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 3);
  EXPECT_NEAR(nutrValue(db(), id, 3, "RelFormNutr_Min"), 30, 1e-9);
  aplicarEOtimizar(id, e);
  EXPECT_NEAR(nutrValue(db(), id, 3, "RelFormNutr_Min"), 15, 1e-9);
}

TEST_P(Explicacao, OneRawMaterialMaximumIsTheOneRaised) {
  for (const QString grupos : {"F", "T"}) {
    SCOPED_TRACE(grupos.toStdString());
    const int id = umMaximo(db(), grupos == "F" ? 2 : 4, grupos);
    ASSERT_FALSE(abrir(id)->Otimizar(*m_backend));
    const ExplicacaoInviavel e = explicar(id, *m_backend);
    ASSERT_TRUE(e.inviavel);
    ASSERT_EQ(e.alteracoes.size(), 1u);
    EXPECT_EQ(e.alteracoes[0].alvo, AlteracaoProposta::MaxMateria);
    EXPECT_EQ(e.alteracoes[0].frase, "Permitir até 50,0 % de Matéria 1 (hoje 40,0 %)");
    EXPECT_NEAR(e.violacaoTotal, 0.25, 1e-6);
    EXPECT_EQ(e.conflito.size(), 2);
    EXPECT_TRUE(e.conflito.contains("Máximo de Matéria 1: 40,0 %"));
    aplicarEOtimizar(id, e);
    EXPECT_NEAR(prodValue(db(), id, 1, "RelFormProd_Max"), 50, 1e-9);
  }
}

TEST_P(Explicacao, FeasibleSolutionReportsNothing) {
  const int id = tresMinimos(db(), 3, 20, 25, 10);
  const ExplicacaoInviavel e = explicar(id, *m_backend);
  EXPECT_FALSE(e.inviavel);
  EXPECT_TRUE(e.conflito.isEmpty());
  EXPECT_TRUE(e.alteracoes.empty());
  EXPECT_TRUE(e.texto().isEmpty());
}

// Each nutrient comes only from a group incompatible with the other's: the limits hold,
// the group rule does not.
int gruposIncompativeis(QSqlDatabase db, int id) {
  addIncompat(db, 1, 2);
  return storeSolution(db, {.id = id, .icp = "T"},
                       {{.id = 1, .custo = 100, .grp = 1, .comp = {{1, 50}}},
                        {.id = 2, .custo = 100, .grp = 2, .comp = {{2, 50}}},
                        {.id = 3, .custo = 10, .grp = 3}},
                       {{.id = 1, .restr = "T", .min = 10}, {.id = 2, .restr = "T", .min = 10}});
}

TEST_P(Explicacao, OnlyTheWholeNumberRulesStopTheBlend) {
  const int id = gruposIncompativeis(db(), 5);
  ASSERT_FALSE(abrir(id)->Otimizar(*m_backend));
  EXPECT_EQ(formValue(db(), id, "Form_OtimizStatus").toInt(), 3);
  const ExplicacaoInviavel e = explicar(id, *m_backend);
  EXPECT_FALSE(e.inviavel);
  EXPECT_TRUE(e.texto().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, Explicacao, ::testing::Values("glpk", "mosek"));

// Equal minimums: many relaxations are as small as each other; both back-ends find one of them.
TEST(ExplicacaoBackends, SameTotalRelativeViolation) {
  FreshDatabase fdb;
  const QString temp = fdb.folder() + QStringLiteral("/temp/");
  const int ids[] = {tresMinimos(fdb.db(), 1, 25, 25, 25), umMaximo(fdb.db(), 2)};
  SilentPrompter prompter;
  for (const int id : ids) {
    std::vector<ExplicacaoInviavel> r;
    for (const char* nome : {"glpk", "mosek"}) {
      SolutionDocument doc(fdb.db(), prompter);
      doc.setCotDolarConfig(5.0);
      doc.Abrir(id);
      r.push_back(ExplicacaoSolucao::explicar(doc, *makeBackend(nome), temp));
    }
    ASSERT_TRUE(r[0].inviavel && r[1].inviavel);
    EXPECT_NEAR(r[0].violacaoTotal, r[1].violacaoTotal, 1e-6) << id;
    EXPECT_GT(r[0].violacaoTotal, 0.0);
  }
}

} // namespace

namespace {

// The command line tells why after "show" of an infeasible solution, as data with --json,
// and alone with "explain"; it stores nothing.
TEST(ExplicacaoLinhaDeComando, ShowAndExplain) {
  TempHome home;
  FreshDatabase fdb;
  const int id = umMaximo(fdb.db(), 2);
  const QString db = fdb.path();
  ASSERT_EQ(cli({"--db", db, "optimise", "--form", QString::number(id)}).code, 0);
  const QString frase = "Permitir até 50,0 % de Matéria 1 (hoje 40,0 %)";
  for (const char* backend : {"mosek", "glpk"}) {
    const Saida s = cli({"--db", db, "--backend", backend, "show", QString::number(id)});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains("Estas exigências não podem ser atendidas juntas:")) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(frase));
    EXPECT_TRUE(s.out.contains("Custo da mistura após a mudança: R$ 75,00"));
  }
  const Saida j = cli({"--db", db, "show", QString::number(id), "--json"});
  ASSERT_EQ(j.code, 0);
  const QJsonObject e = QJsonDocument::fromJson(j.out.toUtf8()).object().value("explicacao").toObject();
  ASSERT_TRUE(e.value("inviavel").toBool());
  const QJsonObject m = e.value("mudancas").toArray().at(0).toObject();
  EXPECT_EQ(m.value("alvo").toString(), "maximoMateriaPrima");
  EXPECT_EQ(m.value("id").toInt(), 1);
  EXPECT_DOUBLE_EQ(m.value("proposto").toDouble(), 50.0);
  EXPECT_NEAR(e.value("custoDepois").toDouble(), 75.0, 1e-6);

  const Saida x = cli({"--db", db, "explain", QString::number(id)});
  ASSERT_EQ(x.code, 0);
  EXPECT_TRUE(x.out.startsWith("Estas exigências")) << x.out.toStdString();
  EXPECT_FALSE(x.out.contains("Matérias-primas")); // only the explanation
  EXPECT_NEAR(prodValue(fdb.db(), id, 1, "RelFormProd_Max"), 40, 1e-9);
  EXPECT_EQ(formValue(fdb.db(), id, "Form_OtimizStatus").toInt(), 3);

  const int grupos = gruposIncompativeis(fdb.db(), 5);
  ASSERT_EQ(cli({"--db", db, "optimise", "--form", QString::number(grupos)}).code, 0);
  EXPECT_EQ(
      cli({"--db", db, "explain", QString::number(grupos)}).out.trimmed(),
      "Os limites de nutrientes e matérias-primas podem ser atendidos juntos: o que impede a mistura são "
      "as regras de inteiros, de matérias-primas opcionais ou de grupos incompatíveis.");
}

} // namespace
