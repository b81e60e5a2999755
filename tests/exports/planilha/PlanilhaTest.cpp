// The spreadsheets as a spreadsheet program reads them (openpyxl): the cell kinds and looks
// of the writer, a list's rows, and the client solution sheet in both layouts on the demo
// database; the file is replaced only when a sheet is complete.
#include "DbFixture.h"
#include "LeitorPlanilha.h"

#include "../../solutions/common/CommandLine.h"
#include "data/CodeTables.h"
#include "data/EUserException.h"
#include "exports/ExportadorPlanilha.h"
#include "exports/GravadorPlanilha.h"
#include "exports/PlanilhaSolucoesCliente.h"
#include "framework/NSimpleDataSet.h"

#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

using C = CelulaPlanilha;
// Id of the demo's first client; the SQL below addresses the same record as `Cli_Id = 1` and
// `Cli_Id = 1` in queries.
constexpr int kCli = 1;
// Dollar rate given to the client sheet, used to turn dollar costs into reais; for example, 680
// dollars becomes 3400 reais.
constexpr double kCotDolar = 5.0;

// `ASSERT_TRUE` in a void helper returns only from the helper, so the test goes on after a failed
// statement, with the failure recorded.
void run(QSqlDatabase db, const QString& sql) {
  QSqlQuery q(db);
  ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// An unopenable file reads as empty, so the comparison in the test reports the difference.
QByteArray lerArquivo(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the previous content that a failed save must leave in place.
void gravarArquivo(const QString& caminho, const QByteArray& bytes) {
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The reader's value as text; dates and times come back as text too.
QString texto(const QJsonObject& p, const char* ref) {
  return celula(p, ref)["v"].toString();
}
double numero(const QJsonObject& p, const char* ref) {
  return celula(p, ref)["v"].toDouble();
}
// True only when the reader lists the cell with a null value; a cell absent from `celulas` yields
// an undefined value, which `isNull` does not count.
bool vazia(const QJsonObject& p, const char* ref) {
  return celula(p, ref)["v"].isNull();
}

// Merged ranges, in the order the reader lists them.
QStringList mescladas(const QJsonObject& p) {
  QStringList r;
  for (const QJsonValue& v : p["mescladas"].toArray())
    r << v.toString();
  return r;
}

TEST(GravadorPlanilha, EveryCellKindAndLookReadsBack) {
  FolhaPlanilha f;
  // The height is given in pixels; 40 pixels read back as 30 points.
  LinhaPlanilha& l1 = f.novaLinha();
  l1.altura = 40;
  // The title spans 3 columns and 2 rows, so the merge is A1:C2 and the next cell added lands in
  // D1.
  l1.adicionar(
      C::texto("Título").fonte(16).emNegrito().alinhar(C::Alinhamento::Centro).abranger(3, 2).comBordas());
  l1.adicionar(C::texto("Nota").corTexto(cores::kBranco).fundo(cores::kAzulEscuro).comComentario("Um\nDois"));
  l1.adicionar(C::texto("Texto longo").comQuebra().comLargura(150).alinhar(C::Alinhamento::Esquerda));
  LinhaPlanilha& l2 = f.novaLinha();
  // Row 2's first three cells lie under the title's span, so the bordered empty cell added next
  // falls in D2.
  for (int i = 0; i < 3; ++i)
    l2.adicionar(C::vazia()); // under the title's rows: left to its span
  // Only top and bottom borders are set, which read back as `TB`.
  l2.adicionar(C::vazia().comBordas(C::kTopo | C::kBase));
  LinhaPlanilha& l3 = f.novaLinha();
  l3.adicionar(C::numero(7, 0));
  l3.adicionar(C::numero(1.5, 2));
  // The trailing `true` adds the thousands separator: C3 reads `#,##0.00`, while D3, without it,
  // reads `0.00`.
  l3.adicionar(C::moeda(1234.5, "R$", 2, true));
  l3.adicionar(C::moeda(3.25, "US$", 2));
  // The fraction is stored as 0.125 and only formatted as a percentage.
  l3.adicionar(C::percentual(0.125, 2));
  l3.adicionar(C::data(QDate(2026, 12, 14)));
  l3.adicionar(C::hora(QTime(13, 45, 30)));
  // An empty cell turned into a number takes the General format.
  l3.adicionar(C::vazia()).tornarNumero(42);
  l3.adicionar(C::texto("Um texto bem mais comprido")).larguraAuto = true;
  QTemporaryDir pasta;
  const QString arq = pasta.filePath("tipos.xlsx");
  GravadorPlanilha().gravar(f, arq);
  const QJsonObject p = lerPlanilha(arq);
  // The single sheet is named `Principal`.
  EXPECT_EQ(p["folhas"].toArray().first().toString(), "Principal");
  EXPECT_EQ(mescladas(p), QStringList{"A1:C2"});
  const QJsonObject t = celula(p, "A1");
  EXPECT_EQ(t["v"].toString(), "Título");
  EXPECT_TRUE(t["negrito"].toBool());
  EXPECT_EQ(t["fonte"].toDouble(), 16);
  EXPECT_EQ(t["alinhamento"].toString(), "center");
  EXPECT_EQ(t["bordas"].toString(), "TRBL");
  EXPECT_EQ(celula(p, "D1")["cor"].toString(), "FFFFFF");
  EXPECT_EQ(celula(p, "D1")["fundo"].toString(), "244062");
  EXPECT_EQ(p["comentarios"].toObject()["D1"].toString(), "Um\nDois");
  EXPECT_TRUE(celula(p, "E1")["quebra"].toBool());
  EXPECT_EQ(celula(p, "E1")["alinhamento"].toString(), "left");
  EXPECT_EQ(celula(p, "D2")["bordas"].toString(), "TB");
  EXPECT_EQ(p["alturas"].toObject()["1"].toDouble(), 30); // 40 pixels are 30 points
  EXPECT_GT(p["larguras"].toObject()["E"].toDouble(), 20);
  EXPECT_GT(p["larguras"].toObject()["I"].toDouble(), 25); // fitted to its text
  struct {
    const char* ref;
    double valor;
    const char* formato;
  } const numeros[] = {{"A3", 7, "0"},
                       {"B3", 1.5, "0.00"},
                       {"C3", 1234.5, "\"R$\" #,##0.00"},
                       {"D3", 3.25, "\"US$\" 0.00"},
                       {"E3", 0.125, "0.00%"},
                       {"H3", 42, "General"}};
  for (const auto& n : numeros) {
    EXPECT_EQ(celula(p, n.ref)["tipo"].toString(), "n") << n.ref;
    EXPECT_DOUBLE_EQ(numero(p, n.ref), n.valor) << n.ref;
    EXPECT_EQ(celula(p, n.ref)["fmt"].toString(), n.formato) << n.ref;
  }
  // The date comes back as a date-time at midnight, formatted as `dd/mm/yyyy`.
  EXPECT_EQ(texto(p, "F3"), "2026-12-14T00:00:00");
  EXPECT_EQ(celula(p, "F3")["fmt"].toString(), "dd/mm/yyyy");
  EXPECT_EQ(texto(p, "G3"), "13:45:30");
}

TEST(GravadorPlanilha, AFailureLeavesTheFileThatWasThere) {
  QTemporaryDir pasta;
  FolhaPlanilha f;
  f.novaLinha().adicionar(C::texto("novo"));
  struct Caso {
    const char* nome;
    GravadorPlanilha gravador;
  } const casos[] = {{"velho.txt", GravadorPlanilha()},
                     {"velho.xls", GravadorPlanilha(ConversorOffice(pasta.filePath("sem-libreoffice")))}};
  // Both cases make `gravar` throw: a `.txt` target, and an `.xls` target whose converter is given
  // a path that does not exist in the folder.
  for (const Caso& c : casos) {
    const QString arq = pasta.filePath(c.nome);
    gravarArquivo(arq, "conteúdo anterior");
    EXPECT_THROW(c.gravador.gravar(f, arq), EUserException) << c.nome;
    EXPECT_EQ(lerArquivo(arq), QByteArray("conteúdo anterior")) << c.nome;
    // Only the old file remains; no partial or temporary file is left beside it.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1) << "nada ficou ao lado";
    QFile::remove(arq);
  }
}

TEST(ExportadorPlanilha, AListsRowsGoInTheCellKindsOfTheirFields) {
  FreshDatabase fdb(true);
  // Gives solution 1 a cost and a margin that are not whole numbers.
  run(fdb.db(), "update Form set Form_Custo = 1000.5, Form_Prods_Margem = 12.345 where Form_Id = 1");
  TNSimpleDataSet ds;
  ds.setConnection(fdb.db());
  ds.setCommandText("select Form_Id, Form_Nome, Form_Tipo, Form_Custo, Form_Prods_Margem, "
                    "cast(Form_DataCad as date) as Dia, cast(Form_DataCad as time) as Hora, Form_DataCad, "
                    "Form_Obs from Form where Cli_Id = 1 order by Form_Id");
  ds.Open();
  // The type column shows the code table's text, so C3 reads `Fórmula` instead of the stored code.
  ds.FieldByName("FORM_TIPO").OnGetText = [](const TNField& f, bool) {
    return codeToText(codes::tipoForm(), f.Value());
  };
  // The display label becomes B2's header.
  ds.FieldByName("FORM_NOME").setDisplayLabel("Solução");
  // The hidden field is left out, so the 9 selected fields give 8 columns and the title merge
  // A1:H1.
  ds.FieldByName("FORM_OBS").setVisible(false);
  // Moves the cursor to the third record; A3 holding solution 1 shows the export starts from the
  // first record, and `RecNo` shows it returns there afterwards.
  ds.Next();
  ds.Next();
  QTemporaryDir pasta;
  const QString arq = pasta.filePath("Soluções.xlsx");
  ExportadorPlanilha::ExpXLSX(ds, arq, "Soluções");
  EXPECT_EQ(ds.RecNo(), 0) << "a lista volta à primeira linha";
  const QJsonObject p = lerPlanilha(arq);
  EXPECT_EQ(mescladas(p), QStringList{"A1:H1"});
  EXPECT_EQ(texto(p, "A1"), "Soluções");
  EXPECT_EQ(celula(p, "A1")["fundo"].toString(), "E26B0A");
  EXPECT_EQ(texto(p, "B2"), "Solução");
  EXPECT_EQ(celula(p, "B2")["fundo"].toString(), "FABF8F");
  EXPECT_TRUE(celula(p, "H2").contains("v"));
  EXPECT_FALSE(celula(p, "I2").contains("v")) << "o campo oculto não sai";
  // The NUMERIC cost comes out as text; the date, the time and the margin come out typed; the
  // timestamp comes out as text; every data cell is boxed.
  struct {
    const char* ref;
    const char* tipo;
    const char* formato;
  } const tipos[] = {{"A3", "n", "0"},        {"B3", "s", "General"}, {"C3", "s", "General"},
                     {"D3", "s", "General"},  {"E3", "n", "0.00"},    {"F3", "d", "dd/mm/yyyy"},
                     {"G3", "d", "hh:mm:ss"}, {"H3", "s", "General"}};
  for (const auto& t : tipos) {
    EXPECT_EQ(celula(p, t.ref)["tipo"].toString(), t.tipo) << t.ref;
    EXPECT_EQ(celula(p, t.ref)["fmt"].toString(), t.formato) << t.ref;
    EXPECT_EQ(celula(p, t.ref)["bordas"].toString(), "TRBL") << t.ref;
  }
  EXPECT_EQ(numero(p, "A3"), 1);
  EXPECT_EQ(texto(p, "C3"), "Fórmula");
  // The text follows the default locale with 15 significant digits.
  EXPECT_EQ(texto(p, "D3"), QLocale().toString(1000.5, 'g', 15)) << "NUMERIC em texto";
  EXPECT_DOUBLE_EQ(numero(p, "E3"), 12.345);
  // A null cost leaves the cell empty rather than writing zero.
  EXPECT_TRUE(vazia(p, "D4")) << "custo nulo";
  EXPECT_EQ(texto(p, "C8"), "Adubação");
}

// The demo's first client: solutions 1 and 2 optimised, 3 never; solution 2 also uses a raw
// material outside the client's library; 3 has a dollar rate of 0.
class PlanilhaCliente : public ::testing::Test {
protected:
  void SetUp() override {
    QSqlDatabase db = m_fdb.db();
    // Clears every quantity and proportion of solutions 1 to 3, so only the values set below
    // appear.
    run(db, "update RelFormProd set RelFormProd_Qt = 0, RelFormProd_Prop = 0 where Form_Id in (1, 2, 3)");
    run(db, "update RelFormNutr set RelFormNutr_Qt = 0, RelFormNutr_Prop = 0 where Form_Id in (1, 2, 3)");
    // Solution, raw material, quantity, proportion.
    const int prods[][4] = {{1, 1, 300, 30}, {1, 2, 200, 20}, {1, 4, 100, 10},
                            {2, 2, 250, 25}, {2, 4, 400, 40}, {2, 8, 50, 5}};
    // Each entry is solution, raw material, quantity and proportion. Raw materials 2 and 4 appear
    // in both solutions: 20+25 = 45 for material 2 and 10+40 = 50 for material 4.
    for (const auto& v : prods)
      run(db, QStringLiteral("update RelFormProd set RelFormProd_Qt = %3, RelFormProd_Prop = %4 "
                             "where Form_Id = %1 and Prod_Id = %2")
                  .arg(v[0])
                  .arg(v[1])
                  .arg(v[2])
                  .arg(v[3]));
    // Raw material 19, added to solution 2, is outside the client's library, so it gets no column.
    run(db, "insert into RelFormProd (Form_Id, Prod_Id, RelFormProd_Qt, RelFormProd_Prop) values (2, 19, "
            "500, 50)");
    // Each entry is solution, nutrient and proportion; the quantity is set to ten times the
    // proportion.
    const char* const nutrs[] = {"1, 1, 4.5", "1, 2, 14.5", "1, 3, 8.5", "1, 6, 2",
                                 "2, 1, 8.5", "2, 2, 28.5", "2, 3, 16.5"};
    for (const char* v : nutrs) {
      const QStringList n = QString(v).split(", ");
      run(db, QStringLiteral("update RelFormNutr set RelFormNutr_Prop = %3, RelFormNutr_Qt = 10 * %3 "
                             "where Form_Id = %1 and Nutr_Id = %2")
                  .arg(n[0], n[1], n[2]));
    }
    // Solution 1 has status 1, an addition of 80 in currency 0 and a rate of 5, so its addition
    // appears as 80 / 5 = 16 dollars.
    run(db, "update Form set Form_Custo = 1000.5, Form_Preco = 1200.25, Form_OtimizStatus = 1, "
            "Form_Prods_Acresc = 80, Form_Prods_Moeda = 0, Form_CotDolar = 5, Form_Prods_Margem = 12 "
            "where Form_Id = 1");
    // Solution 2 has currency 1, so its addition of 15 is shown unchanged.
    run(db, "update Form set Form_Custo = 2000, Form_Preco = 2500, Form_OtimizStatus = 2, "
            "Form_Prods_Acresc = 15, Form_Prods_Moeda = 1, Form_Prods_Margem = 8 where Form_Id = 2");
    // Solution 3 has status 0, null values and a rate of 0; its cells must come out empty, with no
    // division by the rate.
    run(db, "update Form set Form_Custo = null, Form_Preco = null, Form_OtimizStatus = 0, "
            "Form_Prods_Acresc = 10, Form_Prods_Moeda = null, Form_CotDolar = 0, Form_Prods_Margem = null "
            "where Form_Id = 3");
  }

  // Every call writes the same `cliente.xlsx` with the fixed dollar rate, then returns it as the
  // reader sees it.
  QJsonObject gravar(PlanilhaSolucoesCliente::Layout layout, const QList<int>& ids = {1, 2, 3}) {
    const QString arq = m_pasta.filePath("cliente.xlsx");
    PlanilhaSolucoesCliente(m_fdb.db(), kCli, ids, kCotDolar).gravar(layout, arq);
    return lerPlanilha(arq);
  }

  FreshDatabase m_fdb{true};
  QTemporaryDir m_pasta;
};

// Raw materials used by more solutions come first, and ties go to the larger sum of proportions:
// material 4 (50) before material 2 (45), then material 1 (30) before material 8 (5); material 19
// is absent.
TEST_F(PlanilhaCliente, ColumnsComeByUseThenBySumOnlyFromTheClientsLibrary) {
  const QList<PlanilhaSolucoesCliente::ColunaProd> cols =
      PlanilhaSolucoesCliente(m_fdb.db(), kCli, {1, 2, 3}, kCotDolar).colunasProd();
  QStringList nomes;
  for (const auto& c : cols)
    nomes << c.nome;
  // MAP and sulfate are in two solutions (proportions 50 and 45), urea and potassium chloride in one.
  EXPECT_EQ(nomes, (QStringList{"MAP 11-52", "Sulfato de amônio", "Ureia", "Cloreto de potássio"}));
  // Removes the same characters as the ERP file name and keeps the spaces, inside the prefix and
  // the `.xlsx` extension.
  EXPECT_EQ(PlanilhaSolucoesCliente::nomeArquivo("A/B: \"C\" <D>?*|\\"), "Soluções do cliente - AB C D.xlsx");
}

TEST_F(PlanilhaCliente, StandardLayout) {
  const QJsonObject p = gravar(PlanilhaSolucoesCliente::Layout::Padrao);
  // The three title rows span 12 columns (A to L) regardless; A4:C4 covers name, cost and price,
  // and D4:G4 covers the four raw-material columns.
  EXPECT_EQ(mescladas(p), (QStringList{"A1:L1", "A2:L2", "A3:L3", "A4:C4", "D4:G4"}));
  EXPECT_EQ(texto(p, "A1"), "Relatório de Fórmulas do Cliente");
  EXPECT_EQ(celula(p, "A1")["fonte"].toDouble(), 16);
  // Together, the three title rows form one box: open at the bottom, then the sides, then closed
  // at the bottom.
  EXPECT_EQ(celula(p, "A1")["bordas"].toString(), "TRL");
  EXPECT_EQ(texto(p, "A2"), "Cliente / Grupo de Soluções: Cooperativa Vale do Rio Claro");
  EXPECT_EQ(celula(p, "A2")["bordas"].toString(), "RL");
  EXPECT_EQ(texto(p, "A3"), "Descrição: Cooperativa Agroindustrial Vale do Rio Claro");
  EXPECT_EQ(celula(p, "A3")["bordas"].toString(), "RBL");
  EXPECT_EQ(celula(p, "A4")["fundo"].toString(), "E26B0A");
  EXPECT_EQ(texto(p, "D4"), "Ingrediente");
  const char* const cabecalho[] = {"Fórmula",           "Custo", "Preço de Venda",     "MAP 11-52",
                                   "Sulfato de amônio", "Ureia", "Cloreto de potássio"};
  const char* const refs[] = {"A5", "B5", "C5", "D5", "E5", "F5", "G5"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(texto(p, refs[i]), QString::fromUtf8(cabecalho[i]));
    // The first three headers and the raw-material headers use different fills.
    EXPECT_EQ(celula(p, refs[i])["fundo"].toString(), i < 3 ? "FABF8F" : "FCD5B4") << refs[i];
  }
  const QJsonObject larguras = p["larguras"].toObject();
  // Only the name, cost and price columns and the last raw-material column get a width.
  EXPECT_EQ(QStringList(larguras.keys()), (QStringList{"A", "B", "C", "G"}))
      << "só a última matéria-prima se ajusta";
  EXPECT_GT(larguras["A"].toDouble(), larguras["C"].toDouble());
  EXPECT_GT(larguras["C"].toDouble(), larguras["B"].toDouble());
  // Solutions by name; each quantity under its own raw material.
  EXPECT_EQ(texto(p, "A6"), "04-14-08");
  EXPECT_EQ(texto(p, "A7"), "05-25-15");
  EXPECT_EQ(texto(p, "A8"), "08-28-16");
  EXPECT_DOUBLE_EQ(numero(p, "B6"), 1000.5);
  // This currency format has no thousands separator, unlike the library cost in the Osvik layout.
  EXPECT_EQ(celula(p, "B6")["fmt"].toString(), "\"R$\" 0.00");
  EXPECT_DOUBLE_EQ(numero(p, "C6"), 1200.25);
  EXPECT_EQ(texto(p, "C5"), "Preço de Venda") << "a primeira quantidade não cobre o título";
  EXPECT_DOUBLE_EQ(numero(p, "D6"), 100);
  EXPECT_DOUBLE_EQ(numero(p, "E6"), 200);
  EXPECT_DOUBLE_EQ(numero(p, "F6"), 300);
  // Raw material 8 is not in solution 1, so its cell stays empty.
  EXPECT_TRUE(vazia(p, "G6"));
  // Solution 3 was never optimised: its cells stay empty but keep their borders.
  for (const char* ref : {"B7", "C7", "D7", "E7", "F7", "G7"}) {
    EXPECT_TRUE(vazia(p, ref)) << ref << ": nunca otimizada";
    EXPECT_EQ(celula(p, ref)["bordas"].toString(), "TRBL") << ref;
  }
  // Solution 2: material 4 gives 400, material 2 gives 250, material 1 is absent and material 8
  // gives 50.
  EXPECT_DOUBLE_EQ(numero(p, "D8"), 400);
  EXPECT_DOUBLE_EQ(numero(p, "E8"), 250);
  EXPECT_TRUE(vazia(p, "F8"));
  EXPECT_DOUBLE_EQ(numero(p, "G8"), 50);
  EXPECT_TRUE(vazia(p, "H8")) << "a matéria-prima fora da biblioteca do cliente não aparece";
}

TEST_F(PlanilhaCliente, OsvikLayout) {
  const QJsonObject p = gravar(PlanilhaSolucoesCliente::Layout::Osvik);
  // Group headers sit in row 4 and titles span rows 5 and 6, except the ingredient titles (H to
  // K), whose row 6 holds the library costs.
  EXPECT_EQ(mescladas(p),
            (QStringList{"A1:L1", "A2:L2", "A3:L3", "A5:A6", "B4:C4", "B5:B6", "C5:C6", "D4:G4", "D5:D6",
                         "E5:E6", "F5:F6", "G5:G6", "H4:K4", "L4:O4", "L5:L6", "M5:M6", "N5:N6", "O5:O6"}));
  EXPECT_EQ(texto(p, "A1"), "Relatório Osvik de Fórmulas do Cliente");
  EXPECT_EQ(celula(p, "A1")["alinhamento"].toString(), "left");
  EXPECT_EQ(celula(p, "A1")["bordas"].toString(), "");
  const char* const grupos[][2] = {{"A4", "FECHAMENTO"},
                                   {"B4", "PRODUTOS"},
                                   {"D4", "COMPOSIÇÃO PREÇO"},
                                   {"H4", "INGREDIENTES"},
                                   {"L4", "GARANTIAS"}};
  for (const auto& g : grupos) {
    EXPECT_EQ(texto(p, g[0]), QString::fromUtf8(g[1]));
    EXPECT_EQ(celula(p, g[0])["fundo"].toString(), "244062");
    EXPECT_EQ(celula(p, g[0])["cor"].toString(), "FFFFFF");
    EXPECT_TRUE(celula(p, g[0])["negrito"].toBool());
  }
  const char* const titulos[][2] = {{"A5", "Otimização"},
                                    {"B5", "Código"},
                                    {"C5", "Fórmula"},
                                    {"D5", "Custo"},
                                    {"E5", "Acréscimo (US$)"},
                                    {"F5", "Margem (%)"},
                                    {"G5", "Preço de Venda"},
                                    {"H5", "MAP 11-52"},
                                    {"I5", "Sulfato de amônio"},
                                    {"J5", "Ureia"},
                                    {"K5", "Cloreto de potássio"},
                                    {"L5", "Nitrogênio (%)"},
                                    {"M5", "Fósforo (%)"},
                                    {"N5", "Potássio (%)"},
                                    {"O5", "Enxofre (%)"}};
  for (const auto& t : titulos)
    EXPECT_EQ(texto(p, t[0]), QString::fromUtf8(t[1]));
  EXPECT_EQ(celula(p, "A5")["fundo"].toString(), "EBF1DE");
  EXPECT_EQ(celula(p, "H5")["fundo"].toString(), "D8E4BC");
  EXPECT_TRUE(celula(p, "E5")["quebra"].toBool());
  EXPECT_EQ(p["alturas"].toObject()["5"].toDouble(), 37.5); // 50 pixels
  // Comments sit on D5, E5, F5 and G5, on the first cost cell H6 and on the first quantity cell
  // H7, six in all.
  const QJsonObject com = p["comentarios"].toObject();
  EXPECT_TRUE(com["D5"].toString().startsWith("Custo da Fórmula (R$)\nVaria conforme o tipo de formulação:"));
  EXPECT_EQ(com["E5"].toString(), "Acréscimo (US$) nas matérias-primas definido na Fórmula");
  EXPECT_EQ(com["F5"].toString(), "Margem (%) nas matérias-primas definida na Fórmula");
  EXPECT_TRUE(com["G5"].toString().endsWith("- Fórmula: Preço por Tonelada"));
  EXPECT_TRUE(com["H6"].toString().startsWith("Custo base no Cliente (R$)."));
  EXPECT_EQ(com["H7"].toString(), "Inclusão dos Ingredientes:\n- Adubação: (kg)\n- Formulação: (kg/ton)");
  EXPECT_EQ(com.size(), 6);
  // The library's costs in reais: MAP and urea are in dollars.
  EXPECT_DOUBLE_EQ(numero(p, "H6"), 680 * kCotDolar);
  EXPECT_DOUBLE_EQ(numero(p, "I6"), 1700);
  EXPECT_DOUBLE_EQ(numero(p, "J6"), 420 * kCotDolar);
  EXPECT_EQ(celula(p, "H6")["fmt"].toString(), "\"R$\" #,##0.00");
  EXPECT_EQ(celula(p, "H6")["fundo"].toString(), "C4D79B");
  // First solution: status, code, name, the price build-up, quantities and nutrients.
  EXPECT_EQ(texto(p, "A7"), "atualizado");
  EXPECT_EQ(texto(p, "B7"), "041408");
  EXPECT_EQ(texto(p, "C7"), "04-14-08");
  EXPECT_DOUBLE_EQ(numero(p, "E7"), 16); // 80 reais at 5
  EXPECT_EQ(celula(p, "E7")["fmt"].toString(), "\"US$\" 0.00");
  // A margin of 12 is written as 0.12 with a percentage format.
  EXPECT_DOUBLE_EQ(numero(p, "F7"), 0.12);
  EXPECT_EQ(celula(p, "F7")["fmt"].toString(), "0.00%");
  EXPECT_DOUBLE_EQ(numero(p, "G7"), 1200.25);
  EXPECT_DOUBLE_EQ(numero(p, "H7"), 100);
  EXPECT_DOUBLE_EQ(numero(p, "J7"), 300);
  for (const char* ref : {"L7", "M7", "N7"})
    EXPECT_TRUE(celula(p, ref)["negrito"].toBool()) << ref << ": nutriente garantido";
  EXPECT_DOUBLE_EQ(numero(p, "O7"), 2);
  EXPECT_FALSE(celula(p, "O7")["negrito"].toBool()) << "enxofre sem exigência";
  EXPECT_EQ(celula(p, "O7")["fundo"].toString(), "EBF1DE");
  // The solution never optimised, its rate 0: empty cells, no division by zero.
  EXPECT_EQ(texto(p, "A8"), "não calculado");
  for (const char* ref : {"D8", "E8", "F8", "G8", "H8", "K8", "L8", "O8"})
    EXPECT_TRUE(vazia(p, ref)) << ref;
  EXPECT_EQ(texto(p, "A9"), "não atualizado");
  EXPECT_DOUBLE_EQ(numero(p, "E9"), 15); // already in dollars
  EXPECT_DOUBLE_EQ(numero(p, "K9"), 50);
  // Nutrient columns show the proportion: 28.5 rather than the quantity of 285.
  EXPECT_DOUBLE_EQ(numero(p, "M9"), 28.5);
  // No sulfur proportion was set for solution 2, so the cell is empty.
  EXPECT_TRUE(vazia(p, "O9"));
}

// Solution 3 alone has no positive quantity, so there are no raw-material columns, no merge for D4
// and no width past C.
TEST_F(PlanilhaCliente, WithoutRawMaterialColumnsIngredienteSpansOneColumn) {
  const QJsonObject p = gravar(PlanilhaSolucoesCliente::Layout::Padrao, {3});
  EXPECT_EQ(mescladas(p), (QStringList{"A1:L1", "A2:L2", "A3:L3", "A4:C4"}));
  EXPECT_EQ(texto(p, "D4"), "Ingrediente");
  EXPECT_EQ(QStringList(p["larguras"].toObject().keys()), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(texto(p, "A6"), "05-25-15");
}

TEST_F(PlanilhaCliente, CommandLineWritesBothLayoutsAndBothExtensions) {
  const QString xlsx = m_pasta.filePath("osvik.xlsx");
  const QString xls = m_pasta.filePath("padrao.xls");
  const QStringList db{"--db", m_fdb.path()};
  Saida s = cli(db + QStringList{"export-sheet", "--client", "Cooperativa Vale do Rio Claro", "--forms",
                                 "1,2,3", "--layout", "osvik", "--out", xlsx});
  ASSERT_EQ(s.code, 0) << s.err.toStdString();
  const QJsonObject p = lerPlanilha(xlsx);
  EXPECT_EQ(texto(p, "A1"), "Relatório Osvik de Fórmulas do Cliente");
  // In the Osvik layout, solution 2 is the third data row, row 9.
  EXPECT_EQ(texto(p, "C9"), "08-28-16");
  EXPECT_DOUBLE_EQ(numero(p, "E9"), 15);
  // Without `--forms`, all six solutions of the client are exported, here to the older `.xls`
  // format.
  s = cli(db +
          QStringList{"export-sheet", "--client", "Cooperativa Vale do Rio Claro", "--out", xls, "--json"});
  ASSERT_EQ(s.code, 0) << s.err.toStdString();
  EXPECT_TRUE(s.out.contains("\"solucoes\": 6")) << s.out.toStdString();
  EXPECT_TRUE(lerArquivo(xls).startsWith("\xD0\xCF\x11\xE0")) << "Excel 97";
  struct {
    QStringList args;
    const char* mensagem;
  } const erros[] = {
      {{"export-sheet", "--client", "Ninguém", "--out", xlsx}, "Cliente 'Ninguém' não encontrado."},
      {{"export-sheet", "--client", "Cooperativa Vale do Rio Claro", "--forms", "7", "--out", xlsx},
       "A solução 7 não é do cliente"},
      {{"export-sheet", "--client", "Cooperativa Vale do Rio Claro", "--layout", "outro", "--out", xlsx},
       "--layout aceita padrao ou osvik"},
      {{"export-sheet", "--client", "Cooperativa Vale do Rio Claro", "--out", m_pasta.filePath("x.csv")},
       "não é de planilha"},
  };
  // A snapshot of the file, so that each failing run can be shown to leave it unchanged.
  const QByteArray antes = lerArquivo(xlsx);
  for (const auto& e : erros) {
    s = cli(db + e.args);
    EXPECT_NE(s.code, 0) << e.mensagem;
    EXPECT_TRUE(s.err.contains(QString::fromUtf8(e.mensagem))) << s.err.toStdString();
  }
  EXPECT_EQ(lerArquivo(xlsx), antes);
  // The rejected `.csv` target is never created.
  EXPECT_FALSE(QFile::exists(m_pasta.filePath("x.csv")));
}

} // namespace
