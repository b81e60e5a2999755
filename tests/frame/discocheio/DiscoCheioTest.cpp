// Every kind of file the command line writes, onto a full disk: the command fails with the
// system's reason, the file that was there keeps its bytes and nothing else is left beside it.
#include "../../solutions/common/CommandLine.h"
#include "DiscoCheio.h"
#include "frame/GravacaoSegura.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

QByteArray conteudo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kCliente = QStringLiteral("Cooperativa Vale do Rio Claro");

// One output kind: the command's arguments before the file's name (an empty one stands for
// the backup), the name it writes, whether the file already there is a database, and the
// room left on the disk: the larger files get a little, so that the disk takes a first part.
struct Saidas {
  const char* nome;
  QStringList argumentos;
  QString arquivo;
  bool banco = false;
  qint64 livre = 0;
};

void PrintTo(const Saidas& s, std::ostream* os) {
  *os << s.nome;
}

// The demo database, its first client's two first solutions with quantities as an
// optimisation leaves them, and a backup of it.
class DiscoCheioTest : public ::testing::TestWithParam<Saidas> {
protected:
  static void SetUpTestSuite() {
    s_home = std::make_unique<test::TempHome>();
    s_pasta = std::make_unique<QTemporaryDir>();
    const QString banco = s_pasta->filePath("q.fdb");
    const test::Saida criado = test::cli({"init-db", banco, "--demo"});
    ASSERT_EQ(criado.code, 0) << criado.err.toStdString();
    {
      QSqlDatabase db = test::openConnection(banco, "disco-cheio");
      QSqlQuery q(db);
      for (const char* sql : {"update RelFormProd set RelFormProd_Qt = 10 * Prod_Id where Form_Id in (1, 2)",
                              "update Form set Form_Custo = 1000 + Form_Id, Form_Preco = 1200 + Form_Id "
                              "where Form_Id in (1, 2)"})
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
      db.close();
    }
    QSqlDatabase::removeDatabase("disco-cheio");
    const test::Saida copia = test::cli({"--db", banco, "backup", "--out", s_pasta->filePath("copia.qv1dbz")});
    ASSERT_EQ(copia.code, 0) << copia.err.toStdString();
  }
  static void TearDownTestSuite() {
    s_pasta.reset();
    s_home.reset();
  }

  static QString banco() { return s_pasta->filePath("q.fdb"); }
  static QString backup() { return s_pasta->filePath("copia.qv1dbz"); }

  static inline std::unique_ptr<test::TempHome> s_home;
  static inline std::unique_ptr<QTemporaryDir> s_pasta;
};

TEST_P(DiscoCheioTest, FailsWithTheSystemsReasonAndLeavesTheEarlierFile) {
  const Saidas& s = GetParam();
  const QByteArray anterior = s.banco ? conteudo(banco()) : QByteArray("versão anterior\r\n");
  ASSERT_FALSE(anterior.isEmpty());
  const test::DiscoCheio disco(anterior.size() + (1 << 20));
  if (!disco.montado())
    GTEST_SKIP() << "a small file system cannot be mounted here (needs root)";
  const QString arquivo = disco.caminho(s.arquivo);
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(anterior) == anterior.size());
  }
  ASSERT_TRUE(disco.encher(s.livre));

  QStringList argumentos = QStringList{"--db", banco()} + s.argumentos + QStringList{arquivo};
  for (QString& a : argumentos)
    if (a.isEmpty())
      a = backup();
  const test::Saida r = test::cli(argumentos);
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("No space left on device")) << r.err.toStdString();
  EXPECT_TRUE(conteudo(arquivo) == anterior) << "the earlier file changed";
  QStringList esperados{test::DiscoCheio::kEnchimento, s.arquivo};
  esperados.sort();
  EXPECT_EQ(disco.conteudo(), esperados) << disco.conteudo().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CadaSaida, DiscoCheioTest,
    ::testing::Values(
        Saidas{"ArquivoErp", {"export-erp", "--client", kCliente, "--forms", "1,2", "--out"}, "lista.txt"},
        Saidas{"PlanilhaXlsx", {"export-sheet", "--client", kCliente, "--forms", "1,2", "--out"}, "p.xlsx"},
        Saidas{"PlanilhaXls", {"export-sheet", "--client", kCliente, "--forms", "1,2", "--out"}, "p.xls"},
        Saidas{"RelatorioTexto", {"report", "analitico", "--forms", "1", "--out"}, "r.txt"},
        Saidas{"RelatorioColunas", {"report", "analitico", "--forms", "1", "--out"}, "r.rpt"},
        Saidas{"RelatorioPdf", {"report", "analitico", "--forms", "1", "--out"}, "r.pdf"},
        Saidas{"RelatorioImagens", {"report", "analitico", "--forms", "1,2", "--out"}, "r.png"},
        Saidas{"RelatorioDoc", {"report", "analitico", "--forms", "1", "--out"}, "r.doc"},
        Saidas{"Backup", {"backup", "--out"}, "b.qv1dbz", false, 32 << 10},
        Saidas{"Restauracao", {"restore", "--replace", QString(), "--to"}, "q.fdb", true, 32 << 10}),
    [](const ::testing::TestParamInfo<Saidas>& i) { return std::string(i.param.nome); });

// The windows' own writers (the chart, the list of warnings) go through the same place.
TEST(GravacaoSegura, ACutWriteGivesTheReasonThenWithRoomTheWholeFileTakesItsName) {
  const test::DiscoCheio disco(1 << 20);
  if (!disco.montado())
    GTEST_SKIP() << "a small file system cannot be mounted here (needs root)";
  const QString arquivo = disco.caminho("grafico.svg");
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("antes") == 5);
  }
  ASSERT_TRUE(disco.encher(8 << 10));
  const QByteArray novo(64 << 10, 'x');
  const QString erro = GravacaoSegura::gravar(arquivo, novo);
  EXPECT_TRUE(erro.contains("No space left on device")) << erro.toStdString();
  EXPECT_EQ(conteudo(arquivo), "antes");
  EXPECT_EQ(disco.conteudo(), QStringList({test::DiscoCheio::kEnchimento, "grafico.svg"}));

  ASSERT_TRUE(QFile::remove(disco.caminho(test::DiscoCheio::kEnchimento)));
  EXPECT_EQ(GravacaoSegura::gravar(arquivo, novo, QFileDevice::ReadOwner | QFileDevice::WriteOwner), "");
  EXPECT_EQ(conteudo(arquivo), novo);
  EXPECT_EQ(QFile::permissions(arquivo), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                             QFileDevice::WriteUser);
  EXPECT_EQ(disco.conteudo(), QStringList{"grafico.svg"});
}

} // namespace
