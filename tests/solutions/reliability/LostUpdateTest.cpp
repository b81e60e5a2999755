// Another user's change between reading a solution and storing its optimisation is never
// overwritten by results computed from the old rules.
#include "../common/StoredSolution.h"

#include "DbFixture.h"
#include "data/EUserException.h"
#include "data/Prompter.h"
#include "engine/choice/BackendChoice.h"
#include "solutions/SolutionDocument.h"

#include <QDir>
#include <QSqlDatabase>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

class LostUpdate : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    m_backend = makeBackend(GetParam());
    m_id = storeSolution(db(), {.id = 1},
                         {{.id = 1, .custo = 100, .comp = {{1, 20}}}, {.id = 2, .custo = 300, .comp = {{1, 40}}}},
                         {{.id = 1, .restr = "T", .min = 25}});
  }

  // Optimises while `outro` runs on a second connection after the solve, before the write.
  QString optimiseWhile(const std::function<void(QSqlDatabase)>& outro) {
    SolutionDocument doc(db(), m_prompter);
    doc.setDirTemp(m_db.folder() + QStringLiteral("/temp/"));
    doc.Abrir(m_id);
    doc.antesDeGravarResultados = [&] {
      {
        QSqlDatabase o = openConnection(m_db.path(), QStringLiteral("outro"));
        o.transaction();
        outro(o);
        o.commit();
        o.close();
      }
      QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    };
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
  int m_id = 0;
};

TEST_P(LostUpdate, AChangeByAnotherUserDuringTheSolveIsNeverOverwritten) {
  const struct {
    const char* what;
    const char* sql;
  } cases[] = {
      {"costs doubled", "update RelFormProd set RelFormProd_Custo = RelFormProd_Custo * 2 where Form_Id = 1"},
      {"requirement raised", "update RelFormNutr set RelFormNutr_Min = 30 where Form_Id = 1"},
      {"content changed", "update RelFormProdNutr set RelFormProdNutr_Qt = 21 where Form_Id = 1 and Prod_Id = 1"},
      {"solution row saved", "update Form set Form_DHUA = current_timestamp + 1, Form_RestrProd = 'F'"},
      // The solution's own options, written by a program that does not stamp the row.
      {"whole-number rule", "update Form set Form_RestrProdInt = 'T'"},
      {"optional rule", "update Form set Form_RestrProdOpc = 'T'"},
      {"tolerance", "update Form set Form_TolNutr = 'T', Form_TolNutr_MinMax = 2"},
      {"incompatibility rule", "update Form set Form_RestrICP = 'T'"},
      {"rate", "update Form set Form_CotDolar = 3.1"},
  };
  for (const auto& c : cases) {
    const QString msg = optimiseWhile([&](QSqlDatabase o) { run(o, c.sql); });
    EXPECT_TRUE(msg.contains(QStringLiteral("A solução foi alterada por outro usuário durante a otimização")))
        << c.what << ": " << msg.toStdString();
    EXPECT_EQ(formValue(db(), m_id, "Form_OtimizStatus").toInt(), 0) << c.what;
    EXPECT_TRUE(formValue(db(), m_id, "Form_Custo").isNull()) << c.what;
    EXPECT_EQ(prodValue(db(), m_id, 1, "RelFormProd_Prop"), 0) << c.what;
  }
  // Optimised again, the stored rules give the result.
  EXPECT_EQ(optimiseWhile([](QSqlDatabase) {}), QString());
  EXPECT_EQ(formValue(db(), m_id, "Form_OtimizStatus").toInt(), 1);
  // 200 and 600 per tonne, 21 % and 40 %, at least 30 %: 52.63 % of the cheaper one.
  EXPECT_NEAR(formValue(db(), m_id, "Form_Custo").toDouble(), 389.4737, 1e-3);
}

// A field outside the model's rules written by another program without saving the row
// (a note) lets the results be stored, and keeps its value.
TEST_P(LostUpdate, AChangeOutsideTheRulesDoesNotBlockTheResults) {
  const QString msg = optimiseWhile([](QSqlDatabase o) { run(o, "update Form set Form_Obs = 'nota'"); });
  EXPECT_EQ(msg, QString());
  EXPECT_EQ(formValue(db(), m_id, "Form_OtimizStatus").toInt(), 1);
  EXPECT_EQ(formValue(db(), m_id, "Form_Obs").toString(), "nota");
}

INSTANTIATE_TEST_SUITE_P(Otimizadores, LostUpdate, ::testing::Values("mosek", "glpk"));

} // namespace
