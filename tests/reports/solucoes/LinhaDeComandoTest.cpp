// quorvane-cli report: the solution reports written from the command line, in the format
// the file's extension (or --format) names.
#include "SolucoesFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace qv;
using namespace qv::teste;

namespace {

struct Saida {
  int codigo = -1;
  QString out, err;
};

class LinhaDeComando : public SolucoesFixture {
protected:
  // Every call gets `--db` with the fixture's database path appended, so all runs in a test share
  // the solutions that `otimizar` and `executar` prepared. HOME is set to a folder inside
  // `m_pasta`, so nothing the program reads from the home directory comes from the user running
  // the tests.
  Saida cli(QStringList args) {
    args << "--db" << m_base.path();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_pasta.filePath("home"));
    env.insert("LC_ALL", "C"); // no system locale: numbers as the program shows them, in pt_BR
    p.setProcessEnvironment(env);
    p.start(test::binDir() + "/quorvane-cli", args);
    p.waitForFinished(240000);
    // `codigo` is the process exit code after a normal exit, or -2 when the process crashed, which
    // keeps a crash apart from the default -1 and from any real exit code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
  }

  // `-layout` keeps columns on their lines, and "-" sends the text to standard output. Unlike the
  // fixture's `emPdf`, the whole document comes back as one string, with its pages still joined by
  // form feeds.
  QString texto(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

TEST_F(LinhaDeComando, GravaOsTresRelatoriosPelaExtensaoOuPeloFormato) {
  otimizar({6, 7, 8, 9, 10});
  // Solution 6's stored quantity becomes 2500 kg, which the analytic report shows in tonnes with a
  // decimal comma: 2500 / 1000 = "2,50 t".
  executar("update Form set Form_Qt = 2500 where Form_Id = 6");
  const QString analitico = m_pasta.filePath("analitico.pdf");
  const Saida a = cli({"report", "analitico", "--forms", "6", "--out", analitico});
  ASSERT_EQ(a.codigo, 0) << a.err.toStdString();
  // On success, standard output carries only the path of the written file.
  EXPECT_EQ(a.out.trimmed(), analitico);
  const QString t = texto(analitico);
  EXPECT_TRUE(t.contains("Relatório de Soluções Analítico"));
  EXPECT_TRUE(t.contains("2,50 t")) << t.toStdString();

  // A client's solutions, listed by name.
  const QString lista = m_pasta.filePath("lista.pdf");
  ASSERT_EQ(cli({"report", "materias", "--client", "Fazenda Santa Helena", "--out", lista}).codigo, 0);
  const QString l = texto(lista);
  EXPECT_TRUE(l.contains("Listagem de Soluções e Matérias-Primas"));
  for (const char* nome : {"08-20-20 + 0,3% B", "10-10-10", "12-06-12", "20-00-20"})
    EXPECT_TRUE(l.contains(QString::fromUtf8(nome))) << nome;
  // The listing is sorted by solution name, so "08-20-20" must come before "20-00-20".
  EXPECT_LT(l.indexOf("08-20-20"), l.indexOf("20-00-20"));
  EXPECT_FALSE(l.contains("04-14-08")) << "another client's solution";

  // Pictures: one file per page; --format picks the data sheet of the two ".xls" kinds.
  const Saida png = cli({"report", "analitico", "--client", "Fazenda Santa Helena", "--out",
                         m_pasta.filePath("pag.png"), "--json"});
  ASSERT_EQ(png.codigo, 0) << png.err.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(png.out.toUtf8()).object();
  // A ".png" output writes one file per page, and the JSON reports both the page count and every
  // file name, so the two counts must match.
  EXPECT_GE(o["paginas"].toInt(), 4);
  EXPECT_EQ(o["arquivos"].toArray().size(), o["paginas"].toInt());
  for (const QJsonValue& v : o["arquivos"].toArray())
    EXPECT_TRUE(QFile::exists(v.toString())) << v.toString().toStdString();
  // `--format 4` settles which of the two kinds that share the ".xls" extension is written, and
  // "formato" in the JSON names the one chosen.
  const Saida xls = cli({"report", "nutrientes", "--forms", "7,8", "--out", m_pasta.filePath("n.xls"), "--format",
                         "4", "--json"});
  ASSERT_EQ(xls.codigo, 0) << xls.err.toStdString();
  EXPECT_EQ(QJsonDocument::fromJson(xls.out.toUtf8()).object()["formato"].toString(), "Planilha do Microsoft Excel");
}

TEST_F(LinhaDeComando, RecusaOQueNaoEntendeSemGravarNada) {
  const QString alvo = m_pasta.filePath("r.pdf");
  struct Caso {
    QStringList args;
    int codigo;
    const char* mensagem;
  };
  // Each case pairs arguments with the expected exit code and part of the message: bad data
  // (unknown solution, client, extension or report kind, or a missing `--out`) exits 1, while a
  // `--format` outside 1 to 10 exits 2.
  const Caso casos[] = {
      {{"report", "analitico", "--forms", "1,99", "--out", alvo}, 1, "Solução 99 não encontrada."},
      {{"report", "analitico", "--client", "Ninguém", "--out", alvo}, 1, "Cliente 'Ninguém' não encontrado."},
      {{"report", "analitico", "--forms", "1", "--out", m_pasta.filePath("r.xyz")}, 1, "não é conhecido"},
      {{"report", "resumo", "--forms", "1", "--out", alvo}, 1, "analitico, materias ou nutrientes"},
      {{"report", "analitico", "--forms", "1"}, 1, "--out ARQUIVO"},
      {{"report", "analitico", "--forms", "1", "--out", alvo, "--format", "11"}, 2, "de 1 a 10"},
  };
  for (const Caso& c : casos) {
    const Saida s = cli(c.args);
    EXPECT_EQ(s.codigo, c.codigo) << c.args.join(' ').toStdString();
    EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensagem))) << s.err.toStdString();
  }
  // No refused case may leave any "r.*" file behind, even an empty one.
  EXPECT_TRUE(QDir(m_pasta.path()).entryList({"r.*"}, QDir::Files).isEmpty());
}

} // namespace
