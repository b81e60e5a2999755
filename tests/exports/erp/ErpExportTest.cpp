// The ERP technical list on the demo database: the fixed-width file byte by byte, the
// checks that stop it, the client and solution choice, and the command line's export.
#include "DbFixture.h"

#include "../../solutions/common/CommandLine.h"
#include "data/EUserException.h"
#include "exports/CampoErp.h"
#include "exports/ExportacaoErp.h"
#include "exports/SelecaoCliLotes.h"
#include "exports/VerificacaoErp.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// Id of the demo's first client; the SQL in this file addresses the same record as `Cli_Id = 1`.
constexpr int kCli = 1;
// The first client's name as the demo database holds it, passed to `conferirSolucoes` and to the
// command line's `--client` option.
const QString kCliNome = QStringLiteral("Cooperativa Vale do Rio Claro");

// `ASSERT_TRUE` inside a void helper returns only from the helper, so the calling test goes on
// after a failed statement, with the failure recorded.
void run(QSqlDatabase db, const QString& sql) {
  QSqlQuery q(db);
  ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// The demo's solutions are stored unoptimised: give the first client's two first ones
// quantities, a cost and a price, as an optimisation leaves them.
void otimizadas(QSqlDatabase db) {
  // Quantities of `10 * Prod_Id` give each raw material of solutions 1 and 2 a distinct positive
  // amount; for example, raw material 3 gets 30.
  run(db, "update RelFormProd set RelFormProd_Qt = 10 * Prod_Id where Form_Id in (1, 2)");
  // Cost and price differ per solution: solution 1 gets 1001 and 1201, solution 2 gets 1002 and
  // 1202.
  run(db, "update Form set Form_Custo = 1000 + Form_Id, Form_Preco = 1200 + Form_Id where Form_Id in (1, 2)");
}

// A file that cannot be opened reads as an empty array, so a missing file fails the byte
// comparison rather than this helper.
QByteArray lerArquivo(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the array from the literal's raw bytes, so an escape such as `\xE7` stays one byte and is
// not re-encoded.
QByteArray latin(const char* s) {
  return QByteArray(s);
}

TEST(CampoErp, TextsArePaddedAndCutNumbersAreTenDigitsOfHundredths) {
  // Each case gives a value, a field width and the exact bytes expected: padded with spaces, cut
  // at the width, a null value treated as blank, and an accented letter taking one byte.
  struct {
    QVariant valor;
    int largura;
    QByteArray esperado;
  } const textos[] = {
      {QStringLiteral("F01"), 10, "F01       "},
      {QVariant(), 4, "    "},
      {QStringLiteral("abcdefghijk"), 10, "abcdefghij"},
      {QStringLiteral("Adubação"), 10, "Aduba\xE7\xE3o  "},
  };
  for (const auto& c : textos)
    EXPECT_EQ(CampoErp::texto(c.valor, c.largura), c.esperado) << c.valor.toString().toStdString();
  struct {
    QVariant valor;
    QByteArray esperado;
  } const numeros[] = {
      {1234.567, "0000123457"},   {0.004, "0000000000"}, {1234.5, "0000123450"},
      {QVariant(), "0000000000"}, {1.005, "0000000101"}, {99999999.99, "9999999999"},
      {-0.004, "0000000000"},
  };
  for (const auto& c : numeros)
    EXPECT_EQ(CampoErp::numero(c.valor), c.esperado) << c.valor.toDouble();
  // All of these need more than ten digits or are negative. 100000000.0 is 10000000000 hundredths
  // (eleven digits), 99999999.995 rounds up to the same value, and -0.01 is minus one hundredth.
  for (const double foraDaFaixa : {100000000.0, 99999999.995, -0.01, 1e20})
    EXPECT_FALSE(CampoErp::cabe(foraDaFaixa)) << foraDaFaixa;
  // `numero` throws on a value that `cabe` rejects, instead of writing a wrong-width field.
  EXPECT_THROW(CampoErp::numero(100000000.0), EUserException);
  // A character with no single-byte form in the file's text encoding makes `texto` throw rather
  // than write it.
  EXPECT_THROW(CampoErp::texto(QStringLiteral("Ω"), 5), EUserException);
  // A line break or a tab would break the fixed width, wherever it stands.
  for (const char* comControle : {"A\nB", "A\tB", "AB\r", "A\x1b"})
    EXPECT_THROW(CampoErp::texto(QString::fromLatin1(comControle), 10), EUserException) << comControle;
  // Each kind of control character is named once, in order of first appearance: the input holds
  // two line feeds but the text lists LF only once.
  EXPECT_EQ(CampoErp::controles("A\r\nB\n\t"),
            "retorno de carro (CR), quebra de linha (LF), tabulação (TAB)");
  // The escape character has no short name, so `visivel` shows it by its code point instead.
  EXPECT_EQ(CampoErp::visivel(QString::fromLatin1("A\r\nB\x1b")), "A[CR][LF]B[U+001B]");
}

// The demo's first client with one solution whose name has 45 characters and accents.
class ArquivoErp : public ::testing::Test {
protected:
  // Starts from the two optimised solutions, then sets the client's codes and solution 1's name,
  // cost, price and quantities that the byte-by-byte test expects.
  void SetUp() override {
    otimizadas(db.db());
    run(db.db(), "update Cli set Cli_Nome = 'Cooperação Vale', Cli_Cod = 'C0001', Cli_Fabr_Cod = 'F01' "
                 "where Cli_Id = 1");
    run(db.db(), QString("update Form set Form_Nome = '%1', Form_Custo = 1234.567, Form_Preco = 1500.5 "
                         "where Form_Id = 1")
                     .arg(kNome45));
    // Zeroes every quantity of solution 1 first, so only the two raw materials set on the next
    // lines produce item lines.
    run(db.db(), "update RelFormProd set RelFormProd_Qt = 0 where Form_Id = 1");
    // 512.125 is 51212.5 hundredths, which rounds to `0000051213` in the file.
    run(db.db(), "update RelFormProd set RelFormProd_Qt = 512.125 where Form_Id = 1 and Prod_Id = 1");
    // 0.004 is positive, so it still gets a line, but it rounds to `0000000000`.
    run(db.db(), "update RelFormProd set RelFormProd_Qt = 0.004 where Form_Id = 1 and Prod_Id = 8");
  }
  // Forty-five characters with accents: the item line keeps the first 40, dropping " 2026".
  static inline const QString kNome45 = QStringLiteral("Adubação de cobertura para algodão safra 2026");
  FreshDatabase db{true};
  // The folder and the files written into it are deleted when the fixture is destroyed.
  QTemporaryDir pasta;
};

TEST_F(ArquivoErp, HeaderAndItemLinesByteByByte) {
  // The cut to 40 characters checked below relies on this length.
  ASSERT_EQ(kNome45.size(), 45);
  const QString caminho = pasta.filePath("lista.txt");
  ExportacaoErp(db.db(), kCli, {1}).exportar(caminho);
  const QByteArray bytes = lerArquivo(caminho);
  // Splitting on LF leaves each line's CR at its end, which is why the expectations end in `\r`
  // and the widths subtract one.
  const QList<QByteArray> linhas = bytes.split('\n');
  ASSERT_EQ(linhas.size(), 4) << bytes.toStdString(); // header, two items, nothing after the last CR LF
  EXPECT_TRUE(linhas.last().isEmpty());
  // The file must not start with a UTF-8 byte-order mark.
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  // Header layout: the tag `CABE`, the factory code in 10 bytes, the client code in 10 bytes, then
  // the client name in a 60-byte field (15 characters plus 45 spaces), giving 84 bytes before the
  // CR.
  const QByteArray cabe = "CABE" + latin("F01       ") + latin("C0001     ") +
                          latin("Coopera\xE7\xE3o Vale") + QByteArray(45, ' ') + "\r";
  EXPECT_EQ(linhas[0], cabe);
  EXPECT_EQ(linhas[0].size() - 1, ExportacaoErp::kLarguraCabecalho);
  const QByteArray nome40 = latin("Aduba\xE7\xE3o de cobertura para algod\xE3o safra");
  ASSERT_EQ(nome40.size(), 40);
  // Shared by every item line of the solution: its code padded to 10 bytes, its name cut to 40,
  // the cost 1234.567 as `0000123457` and the price 1500.5 as `0000150050`.
  const QByteArray comum = "ITEM" + latin("041408    ") + nome40 + "0000123457" + "0000150050";
  // Each item line then adds the raw material's code in 10 bytes and its quantity, making
  // 4+10+40+10+10+10+10 = 94 bytes.
  EXPECT_EQ(linhas[1], comum + latin("UR45      ") + "0000051213" + "\r");
  EXPECT_EQ(linhas[2], comum + latin("KCL60     ") + "0000000000" + "\r");
  for (int i = 1; i <= 2; ++i)
    EXPECT_EQ(linhas[i].size() - 1, ExportacaoErp::kLarguraItem);
}

TEST_F(ArquivoErp, OnlyTheClientsSolutionsAreRead) {
  // Solution 7 belongs to the demo's second client.
  const ExportacaoErp exp(db.db(), kCli, {1, 7});
  // Solution 7 belongs to another client, so checking the list against the client throws.
  EXPECT_THROW(exp.conferirSolucoes(kCliNome), EUserException);
  // Even with the foreign id in the list, the items come only from solution 1.
  for (const ExportacaoErp::Item& i : exp.itens())
    EXPECT_EQ(i.formId, 1);
  // No ids: every solution of the client, none of another.
  QSqlQuery q(db.db());
  // Counts the view's rows for client 1 directly, to compare with the items an empty id list
  // yields.
  ASSERT_TRUE(q.exec("select count(*) from V_ExpCliForm_OsvikSap V join Form F on F.Form_Id = V.Form_Id "
                     "where F.Cli_Id = 1") &&
              q.next());
  EXPECT_EQ(ExportacaoErp(db.db(), kCli, {}).itens().size(), q.value(0).toInt());
}

TEST_F(ArquivoErp, AFailureLeavesTheFileThatWasThere) {
  const QString caminho = pasta.filePath("lista.txt");
  {
    // Writes a previous file that a failed export must leave untouched.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior\r\n");
  }
  // The name `'Fórmula Ω'` holds a character that the field conversion rejects, so the export
  // fails while building lines.
  run(db.db(), "update Form set Form_Nome = 'Fórmula Ω' where Form_Id = 1");
  EXPECT_THROW(ExportacaoErp(db.db(), kCli, {1}).exportar(caminho), EUserException);
  // The old content is intact, so the failure happened before the target file was opened for
  // writing.
  EXPECT_EQ(lerArquivo(caminho), "anterior\r\n");
  // A folder that cannot be written: neither the old file nor a partial one changes.
  EXPECT_THROW(ExportacaoErp::gravar(pasta.filePath("nao/existe.txt"), {"CABE"}), EUserException);
  // No partial or temporary file is left next to the existing one.
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"lista.txt"});
}

TEST(ErpNomeArquivo, CharactersFilesCannotHoldAreRemoved) {
  EXPECT_EQ(ExportacaoErp::nomeArquivo("A/B: \"C\"*<d>?\\|"), QStringLiteral("Lista Técnica - AB Cd.txt"));
}

// Each check stops the export and lets it go on once the data are mended.
struct Quebra {
  // The test's name suffix, produced by the instantiation's name generator; it must be unique and
  // made of identifier characters.
  const char* nome;
  // SQL that introduces exactly one problem into the optimised demo data.
  const char* quebrar;
  // SQL that mends the same record, after which the check must report no error.
  const char* consertar;
  // The summary expected for the single group of the report.
  const char* resumo;
  // The kind of record the single item must point to.
  RegistroErp registro;
  // The id of that record: a client, raw material or solution id, according to `registro`.
  int chave;
  const char* item = nullptr; // the item's text, when the case checks it
};

class ChecagensErp : public ::testing::TestWithParam<Quebra> {};

TEST_P(ChecagensErp, FindsTheProblemAndClearsOnceMended) {
  const Quebra& c = GetParam();
  FreshDatabase db(true);
  otimizadas(db.db());
  // The baseline has no errors, so the single error found after `quebrar` comes from that
  // statement alone.
  EXPECT_EQ(VerificacaoErp(db.db(), kCli, {1, 2}).executar().erros, 0);
  run(db.db(), c.quebrar);
  const VerificacaoErp::Resultado r = VerificacaoErp(db.db(), kCli, {1, 2}).executar();
  // The `falhas` list must stay empty while the data problem is found.
  EXPECT_TRUE(r.falhas.isEmpty()) << r.falhas.join('\n').toStdString();
  ASSERT_EQ(r.erros, 1) << r.linhas().join('\n').toStdString();
  ASSERT_EQ(r.grupos.size(), 1);
  EXPECT_EQ(r.grupos[0].resumo, QString::fromUtf8(c.resumo));
  ASSERT_EQ(r.grupos[0].itens.size(), 1);
  EXPECT_EQ(r.grupos[0].itens[0].registro, c.registro);
  EXPECT_EQ(r.grupos[0].itens[0].chave, c.chave);
  if (c.item)
    EXPECT_EQ(r.grupos[0].itens[0].texto, QString::fromUtf8(c.item));
  // The report ends with the total line, a blank line and the legend.
  EXPECT_EQ(r.linhas().mid(r.linhas().size() - 4),
            (QStringList{"Total de 1 ocorrências", "", "Legenda:", "* clique duplo para abrir"}));
  run(db.db(), c.consertar);
  // Once mended, the same check finds nothing again.
  EXPECT_EQ(VerificacaoErp(db.db(), kCli, {1, 2}).executar().erros, 0);
}

// One case per check. The cost case fails at 100000000 and passes at 99999999.99, the largest
// value that fits ten digits of hundredths; Ω fails where Ô passes; CR, LF and TAB fail in a name
// or a code. The cases whose `item` is null do not check the item text.
INSTANTIATE_TEST_SUITE_P(
    Quebras, ChecagensErp,
    ::testing::Values(
        Quebra{"CliCod", "update Cli set Cli_Cod = null where Cli_Id = 1",
               "update Cli set Cli_Cod = 'C0001' where Cli_Id = 1",
               "Cliente / Grupo de Soluções: 1 clientes sem código corporativo.", RegistroErp::Cliente, 1},
        Quebra{"CliFabrCod", "update Cli set Cli_Fabr_Cod = null where Cli_Id = 1",
               "update Cli set Cli_Fabr_Cod = 'F01' where Cli_Id = 1",
               "Cliente / Grupo de Soluções: 1 clientes sem código de fábrica.", RegistroErp::Cliente, 1},
        Quebra{"ProdCod", "update Prod set Prod_Cod = null where Prod_Id = 1",
               "update Prod set Prod_Cod = 'UR45' where Prod_Id = 1",
               "Matérias-Primas: 1 matérias-primas sem código.", RegistroErp::MateriaPrima, 1},
        Quebra{"FormCod", "update Form set Form_Cod = '' where Form_Id = 2",
               "update Form set Form_Cod = '082816' where Form_Id = 2",
               "Formulações: 1 formulações sem código.", RegistroErp::Solucao, 2},
        Quebra{"Custo", "update Form set Form_Custo = 100000000 where Form_Id = 2",
               "update Form set Form_Custo = 99999999.99 where Form_Id = 2",
               "Valores e textos: 1 dados que o arquivo da lista técnica não comporta.", RegistroErp::Solucao,
               2},
        Quebra{"NomeForaDoCodigo", "update Form set Form_Nome = 'NPK Ω' where Form_Id = 1",
               "update Form set Form_Nome = 'NPK Ômega' where Form_Id = 1",
               "Valores e textos: 1 dados que o arquivo da lista técnica não comporta.", RegistroErp::Solucao,
               1},
        // A line break in a name would forge a line of its own in the file.
        Quebra{"NomeComQuebraDeLinha",
               "update Form set Form_Nome = 'NPK' || ascii_char(13) || ascii_char(10) || "
               "'ITEM forjado' where Form_Id = 1",
               "update Form set Form_Nome = 'NPK forjado' where Form_Id = 1",
               "Valores e textos: 1 dados que o arquivo da lista técnica não comporta.", RegistroErp::Solucao,
               1,
               "Formulação: NPK[CR][LF]ITEM forjado (nome com caracteres de controle que o "
               "arquivo não comporta: retorno de carro (CR), quebra de linha (LF))"},
        Quebra{"CodigoComTabulacao",
               "update Form set Form_Cod = '08' || ascii_char(9) || '2816' where Form_Id = 2",
               "update Form set Form_Cod = '082816' where Form_Id = 2",
               "Valores e textos: 1 dados que o arquivo da lista técnica não comporta.", RegistroErp::Solucao,
               2, nullptr},
        Quebra{"ClienteComQuebraDeLinha",
               "update Cli set Cli_Nome = 'Cooperativa' || ascii_char(10) || 'Vale' where Cli_Id = 1",
               "update Cli set Cli_Nome = 'Cooperativa Vale' where Cli_Id = 1",
               "Valores e textos: 1 dados que o arquivo da lista técnica não comporta.", RegistroErp::Cliente,
               1,
               "Cliente / Grupo de Soluções: Cooperativa[LF]Vale (nome com caracteres de "
               "controle que o arquivo não comporta: quebra de linha (LF))"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ChecagensErpEscopo, OnlyTheChosenSolutionsAndPositiveQuantitiesCount) {
  FreshDatabase db(true);
  otimizadas(db.db());
  // A raw material without code used by an unchosen solution only, or with a zero quantity.
  run(db.db(), "update Prod set Prod_Cod = null where Prod_Id = 1");
  // Solution 1 keeps raw material 1 only with a zero quantity.
  run(db.db(), "update RelFormProd set RelFormProd_Qt = 0 where Form_Id = 1 and Prod_Id = 1");
  QSqlQuery q(db.db());
  // Confirms that other solutions do use raw material 1 with a positive quantity.
  ASSERT_TRUE(
      q.exec("select count(*) from RelFormProd where Prod_Id = 1 and RelFormProd_Qt > 0 and Form_Id <> 1") &&
      q.next());
  ASSERT_GT(q.value(0).toInt(), 0); // others use it, so the check can tell the difference
  // With only solution 1 chosen and its quantity at zero, the raw material without a code does not
  // count.
  EXPECT_EQ(VerificacaoErp(db.db(), kCli, {1}).executar().erros, 0);
  // Another client's solution without code does not stop this client's export.
  run(db.db(), "update Form set Form_Cod = null where Form_Id = 7");
  // Solution 7 is the second client's, so its missing code is outside this client's check.
  EXPECT_EQ(VerificacaoErp(db.db(), kCli, {1}).executar().erros, 0);
  // Without a choice every solution of the client counts: solution 2 uses the raw material
  // (and the demo's solution 6 has no code).
  const VerificacaoErp::Resultado todas = VerificacaoErp(db.db(), kCli, {}).executar();
  // Two errors: raw material 1, now reached through solution 2, and the demo's solution 6 without
  // a code.
  EXPECT_EQ(todas.erros, 2) << todas.linhas().join('\n').toStdString();
  // The raw-material group comes first in the report.
  EXPECT_EQ(todas.grupos.value(0).resumo, "Matérias-Primas: 1 matérias-primas sem código.");
}

// A chosen solution with no positive quantity would leave no line in the file: told as a
// warning, which does not stop the export.
TEST(ChecagensErpEscopo, AChosenSolutionNeverOptimisedIsAWarning) {
  FreshDatabase db(true);
  otimizadas(db.db());
  // Solution 3 is not touched by `otimizadas`, so it has no positive quantity.
  const VerificacaoErp::Resultado r = VerificacaoErp(db.db(), kCli, {1, 3}).executar();
  EXPECT_EQ(r.erros, 0) << r.linhas().join('\n').toStdString();
  ASSERT_EQ(r.advertencias.size(), 1);
  EXPECT_EQ(
      r.advertencias[0].resumo,
      "Aviso - Formulações: 1 formulações sem quantidades (nunca otimizadas ou inviáveis) ficam fora do "
      "arquivo; a exportação continua.");
  ASSERT_EQ(r.advertencias[0].itens.size(), 1);
  EXPECT_EQ(r.advertencias[0].itens[0].chave, 3);
  EXPECT_EQ(r.advertencias[0].itens[0].registro, RegistroErp::Solucao);
  // The total line mentions the warning alongside the zero errors.
  EXPECT_EQ(r.linhas().mid(r.linhas().size() - 4),
            (QStringList{"Total de 0 ocorrências e 1 aviso", "", "Legenda:", "* clique duplo para abrir"}));
  // Solutions 1 and 2 both have quantities, so no warning is given.
  EXPECT_TRUE(VerificacaoErp(db.db(), kCli, {1, 2}).executar().advertencias.isEmpty());
}

// Rows are built as id, text, a third field and a checked flag; the last argument of `recusa` and
// `resultado` drops rows whose third field is 2 (row C here).
TEST(SelecaoCliLotes, OkNeedsAClientAndAVisibleCheckedSolution) {
  const QList<SelecaoCliLotes::Linha> linhas{{3, "C", 2, true}, {1, "A", 1, true}, {2, "B", 1, false}};
  // Without a client the refusal names the client first, whatever the rows hold.
  EXPECT_EQ(SelecaoCliLotes::recusa(QVariant(), linhas, false),
            QStringLiteral("Selecione um Cliente / Grupo de Soluções para continuar."));
  // The only row is hidden by the filter, so no solution is left to take.
  EXPECT_EQ(SelecaoCliLotes::recusa(1, {{3, "C", 2, true}}, true),
            QStringLiteral("Selecione alguma Solução para continuar."));
  // A client and a visible checked row leave nothing to refuse.
  EXPECT_FALSE(SelecaoCliLotes::recusa(1, linhas, true));
  // Without the filter, the checked rows are kept in list order, and their texts are joined with a
  // comma and a space.
  const auto todas = SelecaoCliLotes::resultado(1, "X", linhas, false);
  EXPECT_EQ(todas.vetId, (QList<int>{3, 1}));
  EXPECT_EQ(todas.vetTexto, "C, A");
  // A checked row hidden by "exibir só atualizadas" is not taken.
  EXPECT_EQ(SelecaoCliLotes::resultado(1, "X", linhas, true).vetId, QList<int>{1});
}

TEST(ExportErpCli, ChecksFirstAndWritesOnlyWhenAllIsRight) {
  TempHome home;
  QTemporaryDir pasta;
  const QString dbPath = pasta.filePath("q.fdb");
  // Creates a demo database for the command line to use.
  ASSERT_EQ(cli({"init-db", dbPath, "--demo"}).code, 0);
  const QString arquivo = pasta.filePath("lista.txt");
  {
    // The connection lives only inside the block, so no handle to it remains when `removeDatabase`
    // is called after the block.
    const QSqlDatabase c = openConnection(dbPath, "erp-cli");
    otimizadas(c);
    // A client without a corporate code makes the check fail.
    run(c, "update Cli set Cli_Cod = null where Cli_Id = 1");
  }
  QSqlDatabase::removeDatabase("erp-cli");
  // The check runs before any writing: the exit code is 1 and no file appears.
  const Saida falha =
      cli({"--db", dbPath, "--json", "export-erp", "--client", kCliNome, "--forms", "1,2", "--out", arquivo});
  EXPECT_EQ(falha.code, 1) << falha.err.toStdString();
  EXPECT_FALSE(QFile::exists(arquivo));
  // The JSON output reports the error count and each record, with its kind in lowercase and its
  // id.
  const QJsonObject j = QJsonDocument::fromJson(falha.out.toUtf8()).object();
  EXPECT_EQ(j["erros"].toInt(), 1) << falha.out.toStdString();
  EXPECT_EQ(j["grupos"][0]["itens"][0]["registro"].toString(), "cliente");
  EXPECT_EQ(j["grupos"][0]["itens"][0]["id"].toInt(), 1);

  // A solution of another client is refused with a message on the error stream.
  const Saida alheia =
      cli({"--db", dbPath, "export-erp", "--client", kCliNome, "--forms", "7", "--out", arquivo});
  EXPECT_EQ(alheia.code, 1);
  EXPECT_TRUE(alheia.err.contains("não é do cliente")) << alheia.err.toStdString();

  {
    const QSqlDatabase c = openConnection(dbPath, "erp-cli");
    // Restores the client code so the export can go through.
    run(c, "update Cli set Cli_Cod = 'C0001' where Cli_Id = 1");
  }
  QSqlDatabase::removeDatabase("erp-cli");
  // The solutions are given in the order 2, 1, and the expected lines below are built with the
  // same order.
  const Saida ok =
      cli({"--db", dbPath, "export-erp", "--client", kCliNome, "--forms", "2,1", "--out", arquivo});
  ASSERT_EQ(ok.code, 0) << ok.err.toStdString() << ok.out.toStdString();
  QByteArray esperado;
  {
    const QSqlDatabase c = openConnection(dbPath, "erp-cli");
    // The file must equal `linhas()` with CR LF after each line, the last one included.
    for (const QByteArray& l : ExportacaoErp(c, kCli, {2, 1}).linhas())
      esperado += l + "\r\n";
  }
  QSqlDatabase::removeDatabase("erp-cli");
  EXPECT_EQ(lerArquivo(arquivo), esperado);
  EXPECT_TRUE(esperado.startsWith("CABEF01       C0001     Cooperativa Vale do Rio Claro"));
  EXPECT_EQ(esperado.count("\r\nITEM"), 13); // six raw materials in solution 1, seven in 2
}

// A control character in a name stops the export with the record named; a solution never
// optimised is told before the file is written, which still is.
TEST(ExportErpCli, ControlCharactersStopItAndSolutionsWithoutLinesAreTold) {
  TempHome home;
  QTemporaryDir pasta;
  const QString dbPath = pasta.filePath("q.fdb");
  ASSERT_EQ(cli({"init-db", dbPath, "--demo"}).code, 0);
  const QString arquivo = pasta.filePath("lista.txt");
  // Opens, changes and releases the named connection each time, so none stays open between changes
  // or during the command line runs.
  const auto alterar = [&](const QString& sql) {
    {
      const QSqlDatabase c = openConnection(dbPath, "erp-cli");
      run(c, sql);
    }
    QSqlDatabase::removeDatabase("erp-cli");
  };
  // Gives solutions 1 and 2 quantities only; unlike `otimizadas`, cost and price keep the demo's
  // values.
  alterar("update RelFormProd set RelFormProd_Qt = 10 * Prod_Id where Form_Id in (1, 2)");
  // A line feed in solution 1's name stops any export that includes solution 1.
  alterar("update Form set Form_Nome = 'NPK' || ascii_char(10) || 'ITEM' where Form_Id = 1");
  const struct {
    const char* nome;
    const char* forms;
    bool json;
    int codigo;
    const char* saida; // in the output
  } casos[] = {
      {"quebra", "1,2", false, 1,
       "* Formulação: NPK[LF]ITEM (nome com caracteres de controle que o arquivo não comporta: quebra de "
       "linha (LF))"},
      {"quebra-json", "1,2", true, 1, "\"registro\": \"solucao\""},
      {"sem-itens", "2,3", false, 0, "* Formulação: "},
      {"sem-itens-json", "2,3", true, 0, "\"avisos\""},
  };
  // Each case starts without the file, so its existence reflects only that run.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    QFile::remove(arquivo);
    QStringList args{"--db",    dbPath,  "export-erp", "--client", kCliNome,
                     "--forms", c.forms, "--out",      arquivo};
    if (c.json)
      args << "--json";
    const Saida s = cli(args);
    EXPECT_EQ(s.code, c.codigo) << s.err.toStdString() << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QString::fromUtf8(c.saida))) << s.out.toStdString();
    // The file exists exactly when the exit code is 0: the control-character cases write nothing,
    // and the cases with solution 3 only warn and still write.
    EXPECT_EQ(QFile::exists(arquivo), c.codigo == 0);
    if (!c.json)
      continue;
    const QJsonObject j = QJsonDocument::fromJson(s.out.toUtf8()).object();
    // On failure the JSON names solution 1 and the control character; on success it lists solution
    // 3 as a warning.
    if (c.codigo == 1) {
      EXPECT_EQ(j["grupos"][0]["itens"][0]["id"].toInt(), 1);
      EXPECT_TRUE(j["grupos"][0]["itens"][0]["texto"].toString().contains("quebra de linha (LF)"));
    } else {
      EXPECT_EQ(j["avisos"][0]["itens"][0]["id"].toInt(), 3) << s.out.toStdString();
      EXPECT_EQ(j["avisos"][0]["itens"][0]["registro"].toString(), "solucao");
    }
  }
  // The file holds a line per raw material of solution 2, none of solution 3.
  const QList<QByteArray> linhas = lerArquivo(arquivo).split('\n');
  // The last case wrote solutions 2 and 3: the header, solution 2's seven items, and the empty
  // piece after the final line feed.
  EXPECT_EQ(linhas.size(), 1 + 7 + 1) << lerArquivo(arquivo).toStdString();
}

} // namespace
