// The solution reports in the formats that lose the layout: the data sheet holds every
// value shown, numbers as numbers, under the report's captions; the text report holds
// every text whole. Through the engine and through quorvane-cli.
#include "../relatorios/Ferramentas.h"
#include "SolucoesFixture.h"

#include "reports/TextoRelatorio.h"
#include "reports/solucoes/TdtmRptForm.h"
#include "reports/solucoes/TdtmRptLstForm.h"

#include <QDate>
#include <cmath>

using namespace qv;
using namespace qv::teste;

namespace {

// Rounds to two decimals, half away from zero: 3.14159 gives 314.159, which rounds to 314, then
// 3.14.
double centavos(double v) {
  return std::round(v * 100) / 100;
}

class FormatosSolucoes : public SolucoesFixture {
protected:
  QString planilha(const Relatorio& r, const QString& nome) {
    const QString xls = m_pasta.filePath(nome + ".xls");
    // Export format index 3 is the spreadsheet format written as .xls. The file is also copied
    // aside when QV_AMOSTRAS is set.
    ExportadorRelatorio().gravar(Paginador().paginar(r), TRecTipoArq::formatos().at(3), xls);
    guardarAmostras({xls});
    return xls;
  }

  // The analytic sheet of 04-14-08 as the demo stores it once optimised.
  void conferirAnalitico(const PlanilhaLida& p) {
    // Cell (0, 0) holds the report title.
    EXPECT_EQ(p.texto(0, 0), QStringLiteral("Relatório de Soluções Analítico"));
    // Takes the first cell under a caption. When the caption is missing it records a failure and
    // returns an empty object, so the checks after it read empty values instead of indexing an
    // empty vector.
    const auto primeiro = [&](const char* titulo, int desde = 0) {
      const auto v = p.sob(QString::fromUtf8(titulo), desde);
      EXPECT_FALSE(v.empty()) << titulo;
      return v.empty() ? QJsonObject() : v.front();
    };
    EXPECT_EQ(primeiro("Solução")["v"].toString(), QStringLiteral("04-14-08"));
    EXPECT_EQ(primeiro("Cliente")["v"].toString(), QStringLiteral("Cooperativa Vale do Rio Claro"));
    // The date is stored as a date cell; openpyxl gives it in ISO form, so only the day part is
    // compared.
    EXPECT_EQ(primeiro("Cadastro")["tipo"].toString(), "d");
    EXPECT_TRUE(primeiro("Cadastro")["v"].toString().startsWith("2025-02-03"));
    const QJsonObject custo = primeiro("Custo");
    EXPECT_EQ(custo["tipo"].toString(), "n");
    // The stored cost is rounded to cents before comparing, so the sheet must hold the two-decimal
    // value.
    EXPECT_DOUBLE_EQ(custo["v"].toDouble(), centavos(valor("select Form_Custo from Form where Form_Id = 1").toDouble()));
    EXPECT_EQ(primeiro("Dolar")["tipo"].toString(), "n");
    EXPECT_DOUBLE_EQ(primeiro("Dolar")["v"].toDouble(), 5.2);
    EXPECT_EQ(p.achar(QStringLiteral("FORM_NOME")).first, -1) << "captions, not column names";

    // The raw materials, largest share first, each with its quantity and costs as numbers.
    QSqlQuery q(db());
    // Same order as the report's block: largest proportion first, ties by name, and only materials
    // with a positive share.
    ASSERT_TRUE(q.exec("select P.Prod_Nome, RFP.RelFormProd_Qt, RFP.RelFormProd_Prop from RelFormProd RFP "
                       "join Prod P on P.Prod_Id = RFP.Prod_Id where RFP.Form_Id = 1 and RFP.RelFormProd_Prop > 0 "
                       "order by RFP.RelFormProd_Prop desc, P.Prod_Nome"));
    // The three other captions are searched from this row, so each is taken from the same first
    // block rather than from a later one with the same caption.
    const int bloco = p.achar(QStringLiteral("Matéria-Prima")).first;
    ASSERT_GE(bloco, 0);
    const auto nomes = p.sob(QStringLiteral("Matéria-Prima"), bloco);
    const auto quantidades = p.sob(QStringLiteral("Quantidade"), bloco);
    const auto proporcoes = p.sob(QStringLiteral("Proporção"), bloco);
    const auto totais = p.sob(QStringLiteral("Custo Total"), bloco);
    size_t i = 0;
    for (; q.next(); ++i) {
      ASSERT_LT(i, nomes.size());
      ASSERT_EQ(quantidades.size(), nomes.size());
      ASSERT_EQ(totais.size(), nomes.size());
      EXPECT_EQ(nomes[i]["v"].toString(), q.value(0).toString());
      EXPECT_EQ(quantidades[i]["tipo"].toString(), "n");
      EXPECT_DOUBLE_EQ(quantidades[i]["v"].toDouble(), centavos(q.value(1).toDouble()));
      EXPECT_EQ(proporcoes[i]["tipo"].toString(), "n");
      // Proportions are compared loosely, within 0.05, not exactly.
      EXPECT_NEAR(proporcoes[i]["v"].toDouble(), q.value(2).toDouble(), 0.05);
      EXPECT_EQ(totais[i]["tipo"].toString(), "n");
      EXPECT_GT(totais[i]["v"].toDouble(), 0);
    }
    EXPECT_GE(i, 2u);
    // Both directions hold: every query row has a sheet row, and the sheet lists no extra
    // material.
    EXPECT_EQ(i, nomes.size());
    // The nutrients and each raw material's composition are there too.
    EXPECT_FALSE(p.sob(QStringLiteral("Nutriente")).empty());
    EXPECT_GE(p.achar(QStringLiteral("Composição de Matérias-Primas da Solução (por custo)")).first, 0);
    // Searching from the row after the first block skips it and finds the composition block's own
    // "Matéria-Prima" caption.
    const int composicao = p.achar(QStringLiteral("Matéria-Prima"), bloco + 1).first;
    ASSERT_GT(composicao, bloco);
    // ...by name: the first of them in the alphabet.
    QStringList usadas;
    for (const QJsonObject& n : nomes)
      usadas << n["v"].toString();
    usadas.sort();
    // The composition block lists materials by name, so its first entry is the alphabetically
    // first of the used ones.
    EXPECT_EQ(p.sob(QStringLiteral("Matéria-Prima"), composicao).at(0)["v"].toString(), usadas.front());
  }
};

TEST_F(FormatosSolucoes, PlanilhaDoAnaliticoTemCadaValorComNumerosComoNumeros) {
  otimizar({1});
  conferirAnalitico(PlanilhaLida::ler(planilha(TdtmRptForm(db(), {1}).relatorio(), "analitico")));

  // The listing: its blocks' raw materials too, with their quantities as numbers.
  const PlanilhaLida l = PlanilhaLida::ler(planilha(TdtmRptLstForm_Prod(db(), {1}).relatorio(), "listagem"));
  EXPECT_EQ(l.sob(QStringLiteral("Solução")).at(0)["v"].toString(), QStringLiteral("04-14-08"));
  const auto kg = l.sob(QStringLiteral("Quantidade"));
  ASSERT_GE(kg.size(), 2u);
  EXPECT_EQ(kg.front()["tipo"].toString(), "n");
}

TEST_F(FormatosSolucoes, LinhaDeComandoGravaAMesmaPlanilha) {
  otimizar({1});
  const QString xls = m_pasta.filePath("cli.xls");
  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The CLI runs with a HOME inside the test folder and the C locale. conferirAnalitico below then
  // shows the sheet does not depend on the caller's home or locale.
  env.insert("HOME", m_pasta.filePath("home"));
  env.insert("LC_ALL", "C");
  cli.setProcessEnvironment(env);
  cli.start(test::binDir() + "/quorvane-cli",
            {"report", "analitico", "--forms", "1", "--out", xls, "--format", "4", "--db", m_base.path()});
  ASSERT_TRUE(cli.waitForFinished(240000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  conferirAnalitico(PlanilhaLida::ler(xls));

  const QString rpt = m_pasta.filePath("cli.rpt");
  // Called again without --format, writing to a .rpt file that is read back below as UTF-8 text.
  cli.start(test::binDir() + "/quorvane-cli",
            {"report", "analitico", "--forms", "1", "--out", rpt, "--db", m_base.path()});
  ASSERT_TRUE(cli.waitForFinished(240000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  guardarAmostras({xls, rpt});
  QFile f(rpt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString t = QString::fromUtf8(f.readAll());
  // Even under the C locale, the date and the dollar value must appear whole in Brazilian form.
  for (const char* inteiro : {"03/02/2025", "Solução:", "$ 5,2000", "Cooperativa Vale do Rio Claro"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(inteiro))) << inteiro;
}

// Every text of the demo's solution reports whole in the text report.
TEST_F(FormatosSolucoes, RelatorioEmTextoNaoCortaNada) {
  otimizar({1, 2, 6, 7});
  executar("update Form set Form_Qt = 2500 where Form_Id = 6");
  const QList<int> formas{1, 2, 6, 7};
  // Each of the three solution reports, over the same four solutions, must show every page text
  // whole in its text version.
  textoInteiroEmTexto(Paginador().paginar(TdtmRptForm(db(), formas).relatorio()));
  textoInteiroEmTexto(Paginador().paginar(TdtmRptLstForm_Prod(db(), formas).relatorio()));
  textoInteiroEmTexto(Paginador().paginar(TdtmRptLstForm_Nutr(db(), formas).relatorio()));
}

} // namespace
