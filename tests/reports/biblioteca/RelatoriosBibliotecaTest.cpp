// The library, client-library and supplier reports written to PDF and read back as text,
// and to the data sheet and the text report.
#include "../relatorios/Ferramentas.h"
#include "DbFixture.h"
#include "reports/ExportadorRelatorio.h"
#include "reports/Paginador.h"
#include "reports/TRecTipoArq.h"
#include "reports/biblioteca/TdtmRptForn.h"
#include "reports/biblioteca/TdtmRptProd.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using qv::teste::PlanilhaLida;

namespace {

// Fixture with its own database and temporary folder, rebuilt for each test as gtest builds one
// fixture per test, seeded in SetUp with known contents and a Brazilian locale.
class RelatoriosBiblioteca : public ::testing::Test {
protected:
  void SetUp() override {
    // The locale comes first, so the reports print "520,00" with a decimal comma and "13.050"
    // style thousands.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Known contents: Ureia (dollar-priced, 420) with N 45.6 and Cu 0.3; Cloreto de
    // potássio without Cu or N.
    executar("update Prod set Prod_Custo = 100, Prod_Moeda = 1 where Prod_Nome = 'Ureia'");
    executar("update RelProdNutr set RelProdNutr_Qt = 45.6 where Nutr_Id = 1 and Prod_Id = "
             "(select Prod_Id from Prod where Prod_Nome = 'Ureia')");
    // Nutrient 8 does not exist for Ureia in the seed, so it is inserted and not updated.
    executar("insert into RelProdNutr (Prod_Id, Nutr_Id, RelProdNutr_Qt) select Prod_Id, 8, 0.3 from Prod "
             "where Prod_Nome = 'Ureia'");
  }

  // ASSERT_TRUE in a helper returns only from the helper; the test goes on with the failure
  // recorded.
  void executar(const QString& sql) {
    QSqlQuery q(m_base.db());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  int id(const QString& sql) {
    QSqlQuery q(m_base.db());
    // On a failed query the failure is recorded and value(0) gives an invalid QVariant, so the
    // returned id is 0.
    EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
    return q.value(0).toInt();
  }

  QString emPdf(const Relatorio& r, const QString& nome) {
    const QString pdf = m_pasta.filePath(nome + ".pdf");
    // The first format is the PDF entry of the save dialog.
    ExportadorRelatorio().gravar(Paginador().paginar(r), TRecTipoArq::formatos().front(), pdf);
    if (const QString amostras = qEnvironmentVariable("QV_AMOSTRAS"); !amostras.isEmpty()) {
      // The old sample is removed first because QFile::copy does not overwrite an existing file.
      QFile::remove(amostras + u'/' + nome + ".pdf");
      QFile::copy(pdf, amostras + u'/' + nome + ".pdf");
    }
    QProcess p;
    // "-layout" keeps each table row on one text line, which linhaDe relies on, and "-" sends the
    // text to standard output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    // Waits at most 60 seconds; output not ready by then is read as it stands.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  // The line of the table that names a raw material.
  static QString linhaDe(const QString& texto, const QString& nome) {
    // Returns the first line holding the name, or an empty string, so checks on a missing row fail
    // instead of crashing.
    for (const QString& l : texto.split(u'\n'))
      if (l.contains(nome))
        return l;
    return {};
  }

  PlanilhaLida planilha(const Relatorio& r, const QString& nome) {
    const QString xls = m_pasta.filePath(nome + ".xls");
    // Index 3 is the fourth dialog entry, the data sheet, which is then read back cell by cell.
    ExportadorRelatorio().gravar(Paginador().paginar(r), TRecTipoArq::formatos().at(3), xls);
    teste::guardarAmostras({xls});
    return PlanilhaLida::ler(xls);
  }

  test::FreshDatabase m_base{true};
  QTemporaryDir m_pasta;
};

TEST_F(RelatoriosBiblioteca, BibliotecaCruzaMateriasPrimasENutrientes) {
  const int ureia = id("select Prod_Id from Prod where Prod_Nome = 'Ureia'");
  const int kcl = id("select Prod_Id from Prod where Prod_Nome = 'Cloreto de potássio'");
  const int map = id("select Prod_Id from Prod where Prod_Nome = 'MAP 11-52'");
  // N (order 1), Cu (order 8), Zn (order 12); Cloreto de potássio has none of them.
  const QString t = emPdf(TdtmRptProd(m_base.db(), {ureia, kcl, map}, {1, 8, 12}, 5.2).relatorio(), "biblioteca");
  for (const char* s : {"Quorvane", "Composição Nutricional das Matérias-Primas", "Grupo", "Matéria-Prima",
                        "Fornecedor", "Custo (R$)", "Macronutrientes primários", "Micronutrientes", "N (%)",
                        "Cu (%)", "Página 1 de 1"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(t.contains("0000000001")) << "the order prefix is not shown";
  EXPECT_FALSE(t.contains("Zn (%)")) << "a nutrient none of them has gets no column";
  EXPECT_FALSE(t.contains("Cloreto de potássio")) << "a raw material without those contents is left out";
  // 100 dollars at 5.2; 45.6 as 46 and 0.3 as 00.
  const QString u = linhaDe(t, "Ureia");
  // 100 × 5.2 = 520, printed with two decimals and a comma.
  EXPECT_TRUE(u.contains("520,00")) << u.toStdString();
  // The word boundaries stop 46 and 00 from matching inside longer numbers, and 46 must come
  // before 00 on the line.
  EXPECT_TRUE(u.contains(QRegularExpression("\\b46\\b.*\\b00\\b"))) << u.toStdString();
  EXPECT_TRUE(u.contains("Atlântica Sul")) << u.toStdString();
  EXPECT_LT(t.indexOf("N (%)"), t.indexOf("Cu (%)"));
  // Nutrient order decides, not the abbreviation: Zn (12) after Cu (8) though "Cu" < "Zn" anyway, so
  // give the first nutrient an order after the other's.
  executar("update Nutr set Nutr_Ordem = 13 where Nutr_Id = 8");
  // Zinc gets order 3 and is given a content for Ureia, so its column exists and should now come
  // before copper's.
  executar("update Nutr set Nutr_Ordem = 3, GrpNutr_Id = 3 where Nutr_Id = 12");
  executar("insert into RelProdNutr (Prod_Id, Nutr_Id, RelProdNutr_Qt) values (" + QString::number(ureia) + ", 12, 1)");
  const QString o = emPdf(TdtmRptProd(m_base.db(), {ureia}, {8, 12}, 5.2).relatorio(), "ordem");
  EXPECT_LT(o.indexOf("Zn (%)"), o.indexOf("Cu (%)")) << o.toStdString();
}

TEST_F(RelatoriosBiblioteca, BibliotecaDoClienteMostraOsNumerosComoGuardados) {
  // The client's stored value keeps its decimal, "45,6", unlike the main library where 45.6 is
  // shown as 46.
  executar("update RelCliProdNutr set RelCliProdNutr_Qt = 45.6 where Cli_Id = 1 and Nutr_Id = 1 and Prod_Id = "
           "(select Prod_Id from Prod where Prod_Nome = 'Ureia')");
  // Nutrients 1, 2 and 3 give the P2O5 and K2O headings checked below.
  const QString t = emPdf(TdtmRptCliProd(m_base.db(), 1, {1, 2, 3}, 5.2).relatorio(), "cliente");
  for (const char* s : {"Composição Nutricional das Matérias-Primas do Cliente", "Cliente",
                        "Cooperativa Vale do Rio Claro", "Grupo", "Matéria-Prima", "Custo (R$)", "P2O5", "K2O"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(t.contains("Fornecedor"));
  EXPECT_FALSE(t.contains("(%)")) << "headings without unit";
  const QString u = linhaDe(t, "Ureia");
  EXPECT_TRUE(u.contains("45,6")) << u.toStdString();
}

TEST_F(RelatoriosBiblioteca, FornecedoresComESemMateriasPrimas) {
  // A raw material of supplier 1 without a group.
  executar("update Prod set GrpProd_Id = null where Prod_Nome = 'Ureia'");
  const int forn = id("select Forn_Id from Prod where Prod_Nome = 'Ureia'");

  // With false and 0 the listing holds only the suppliers' data, with no raw-material tables.
  const QString soDados = emPdf(TdtmRptForn::porFornecedor(m_base.db(), false, 0, 5.2).relatorio(), "fornecedores");
  EXPECT_TRUE(soDados.contains("Listagem de Fornecedores"));
  EXPECT_FALSE(soDados.contains("Matérias-Primas"));
  for (const char* s : {"Fornecedor:", "CNPJ:", "Inscrição Estadual:", "Telefone:", "Fax:", "web-site:", "e-mail:",
                        "Endereço:", "Bairro:", "CEP:", "Cidade:", "Estado:", "Observações:",
                        "Calcários Campos Gerais Ltda."})
    EXPECT_TRUE(soDados.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(soDados.contains("Custo (R$)")) << "no tables";

  // From the supplier list: that supplier, the raw material without group under an empty heading.
  const QString um = emPdf(TdtmRptForn::porFornecedor(m_base.db(), true, forn, 5.2).relatorio(), "fornecedor");
  EXPECT_TRUE(um.contains("Listagem de Fornecedores e Matérias-Primas"));
  EXPECT_TRUE(um.contains("Ureia"));
  EXPECT_TRUE(um.contains("Custo (R$)"));
  EXPECT_EQ(um.count("Fornecedor:"), 1);

  // From the dialog: the chosen groups only, so it never shows; a supplier without raw
  // materials in them keeps its block.
  const int grupoMicro = id("select GrpProd_Id from GrpProd where GrpProd_Nome = 'Micronutrientes'");
  const QString sel =
      emPdf(TdtmRptForn::selecao(m_base.db(), {forn, 4}, {grupoMicro}, 5.2).relatorio(), "selecao");
  EXPECT_FALSE(sel.contains("Ureia"));
  EXPECT_EQ(sel.count("Fornecedor:"), 2);
  EXPECT_TRUE(sel.contains("Micronutre Insumos Agrícolas Ltda."));
}

TEST_F(RelatoriosBiblioteca, PlanilhasTemATabelaComNumerosComoNumeros) {
  const int ureia = id("select Prod_Id from Prod where Prod_Nome = 'Ureia'");
  const int map = id("select Prod_Id from Prod where Prod_Nome = 'MAP 11-52'");
  const PlanilhaLida b = planilha(TdtmRptProd(m_base.db(), {ureia, map}, {1, 8}, 5.2).relatorio(), "biblioteca");
  // Cell (0, 0) holds the report title as text.
  EXPECT_EQ(b.texto(0, 0), QStringLiteral("Composição Nutricional das Matérias Primas"));
  // achar gives row and column of the first cell with that text, or -1 when none has it.
  const auto [linha, colNome] = b.achar(QStringLiteral("Ureia"));
  ASSERT_GE(linha, 0);
  const int colCusto = b.achar(QStringLiteral("Custo (R$)")).second;
  const int colN = b.achar(QStringLiteral("N (%)")).second;
  ASSERT_GE(colCusto, 0);
  ASSERT_GE(colN, 0);
  // 100 dollars at 5.2; 45.6 shown as 46.
  EXPECT_EQ(b.celula(linha, colCusto)["tipo"].toString(), "n");
  EXPECT_DOUBLE_EQ(b.celula(linha, colCusto)["v"].toDouble(), 520.0);
  EXPECT_EQ(b.celula(linha, colN)["tipo"].toString(), "n");
  EXPECT_DOUBLE_EQ(b.celula(linha, colN)["v"].toDouble(), 46.0);
  EXPECT_EQ(b.texto(linha, b.achar(QStringLiteral("Fornecedor")).second), QStringLiteral("Atlântica Sul Fertilizantes Importados Ltda."));

  // The suppliers: their data under the report's captions, and their raw materials.
  const int forn = id("select Forn_Id from Prod where Prod_Nome = 'Ureia'");
  const PlanilhaLida f = planilha(TdtmRptForn::porFornecedor(m_base.db(), true, forn, 5.2).relatorio(), "fornecedor");
  // sob returns the cells below a caption, so both captions must head some data.
  EXPECT_FALSE(f.sob(QStringLiteral("Fornecedor")).empty());
  EXPECT_FALSE(f.sob(QStringLiteral("CNPJ")).empty());
  // FORN_RS is a column name, which must not appear as a caption.
  EXPECT_EQ(f.achar(QStringLiteral("FORN_RS")).first, -1) << "captions, not column names";
  const auto [lu, cu] = f.achar(QStringLiteral("Ureia"));
  ASSERT_GE(lu, 0);
  const int custo = f.achar(QStringLiteral("Custo (R$)")).second;
  ASSERT_GE(custo, 0);
  EXPECT_DOUBLE_EQ(f.celula(lu, custo)["v"].toDouble(), 520.0);
}

// The cross tables order raw materials as the lists do: accents aside.
TEST_F(RelatoriosBiblioteca, TabelaOrdenaComoAsListas) {
  const QStringList esperada{QStringLiteral("Ácido bórico"), QStringLiteral("Óxido de zinco"), QStringLiteral("Ulexita")};
  // Each name must appear after the previous one; a name that is missing gives -1 and fails.
  const auto emOrdem = [&](const QString& texto, const char* onde) {
    qsizetype antes = -1;
    for (const QString& n : esperada) {
      const qsizetype pos = texto.indexOf(n);
      EXPECT_GT(pos, antes) << onde << ": " << n.toStdString();
      antes = pos;
    }
  };
  // The ids are passed in reverse of the expected order, so the report has to sort them itself.
  const int ids[] = {id("select Prod_Id from Prod where Prod_Nome = 'Ulexita'"),
                     id("select Prod_Id from Prod where Prod_Nome = 'Óxido de zinco'"),
                     id("select Prod_Id from Prod where Prod_Nome = 'Ácido bórico'")};
  QList<int> nutrientes;
  QSqlQuery q(m_base.db());
  ASSERT_TRUE(q.exec("select Nutr_Id from Nutr"));
  while (q.next())
    nutrientes << q.value(0).toInt();
  // All nutrients are asked for, so none of the three is left out for lacking contents.
  emOrdem(emPdf(TdtmRptProd(m_base.db(), {ids[0], ids[1], ids[2]}, nutrientes, 5.2).relatorio(), "ordem_biblioteca"),
          "biblioteca");
  const int forn = id("select Forn_Id from Prod where Prod_Nome = 'Ulexita'");
  emOrdem(emPdf(TdtmRptForn::porFornecedor(m_base.db(), true, forn, 5.2).relatorio(), "ordem_fornecedor"),
          "fornecedor");
}

// Every text of the library reports whole in the text report.
TEST_F(RelatoriosBiblioteca, RelatorioEmTextoNaoCortaNada) {
  QList<int> prods, nutrientes;
  QSqlQuery q(m_base.db());
  ASSERT_TRUE(q.exec("select Prod_Id from Prod"));
  while (q.next())
    prods << q.value(0).toInt();
  ASSERT_TRUE(q.exec("select Nutr_Id from Nutr"));
  while (q.next())
    nutrientes << q.value(0).toInt();
  // Every raw material and nutrient, the client library and the supplier listing with tables are
  // paginated and checked for cut texts.
  teste::textoInteiroEmTexto(Paginador().paginar(TdtmRptProd(m_base.db(), prods, nutrientes, 5.2).relatorio()));
  teste::textoInteiroEmTexto(Paginador().paginar(TdtmRptCliProd(m_base.db(), 1, nutrientes, 5.2).relatorio()));
  teste::textoInteiroEmTexto(Paginador().paginar(TdtmRptForn::porFornecedor(m_base.db(), true, 0, 5.2).relatorio()));
}

} // namespace
