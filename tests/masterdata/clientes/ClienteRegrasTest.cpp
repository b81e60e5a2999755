/*
 * Tests the rules of a client's raw-material library: the price formula and margin limit of
 * PrecoBibliotecaCliente, the library grid of BibliotecaCliente, the client composition of
 * ComposicaoCliProd, the DataServices call that adds a raw material to a library, and the
 * selection of SelecaoCliProd. Each fixture test works on the same seeded database and reads
 * results back with plain SQL. Solutions carry two flags that the tests read as three letters.
 * Form_CliProdAtual drops to 'F' when the cost, currency or composition of a raw material the
 * solution holds changes. Form_CliProdTodos drops when the client's library gains a raw material.
 */
#include "DbFixture.h"
#include "data/EUserException.h"
#include "frame/DataServices.h"
#include "frame/SqlTrace.h"
#include "framework/NDataSet.h"
#include "masterdata/BibliotecaCliente.h"
#include "masterdata/ComposicaoCliProd.h"
#include "masterdata/PrecoBibliotecaCliente.h"
#include "masterdata/SelecaoCliProd.h"
#include "solutions/DocRows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Currency codes as stored in Prod_Moeda, RelCliProd_Moeda and the surcharge currency.
constexpr int kReal = 0, kDolar = 1;

// Price = (cost in reais + surcharge in reais) / (1 − margin/100), where the exchange rate
// converts whichever term is in dollars. In the fourth case, the missing cost counts as 0, the
// surcharge is 5 R$ and the margin is 50, giving 5 / 0.5 = 10. In the fifth, 80 US$ × 1.5 = 120 is
// divided by 1 + 0.25 to give 96, so a negative margin lowers the price.
TEST(PrecoCliente, CostAndSurchargeInReaisOverOneMinusTheMargin) {
  struct Caso {
    QVariant custo, moeda;
    double cot;
    QVariant acresc, margem, moedaAcresc;
    double preco;
  };
  const QVariant nulo;
  const Caso casos[] = {
      {100, kDolar, 2, 10, 20, kReal, 262.5},   // (200 + 10) / 0.8
      {100, kReal, 2, 10, 20, kDolar, 150.0},   // (100 + 20) / 0.8
      {100, kReal, 3, nulo, nulo, nulo, 100.0}, // empty terms count as 0
      {nulo, kDolar, 3, 5, 50, kReal, 10.0},
      {80, kDolar, 1.5, 0, -25, kReal, 96.0},
  };
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(PrecoBibliotecaCliente(c.cot, c.acresc, c.margem, c.moedaAcresc).preco(c.custo, c.moeda),
                     c.preco)
        << c.custo.toDouble() << " " << c.margem.toDouble();
}

// The limit holds both when the terms are built and in the static check; an empty margin passes.
TEST(PrecoCliente, AMarginOfAHundredPercentOrMoreIsRefused) {
  for (const double m : {100.0, 100.5, 250.0}) {
    try {
      PrecoBibliotecaCliente(2, 10, m, kReal);
      ADD_FAILURE() << m;
    } catch (const EUserException& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("inferior a 100 %"))) << e.message().toStdString();
    }
    EXPECT_THROW(PrecoBibliotecaCliente::validarMargem(m), EUserException);
  }
  EXPECT_NO_THROW(PrecoBibliotecaCliente::validarMargem(99.9));
  EXPECT_NO_THROW(PrecoBibliotecaCliente::validarMargem(QVariant()));
  // The surcharge label follows the surcharge currency; no currency reads as reais.
  EXPECT_EQ(PrecoBibliotecaCliente::rotuloAcrescimo(kDolar), "Acréscimo (US$)");
  EXPECT_EQ(PrecoBibliotecaCliente::rotuloAcrescimo(QVariant()), "Acréscimo (R$)");
}

// Two clients; client 1 has raw materials 1 (100 US$) and 2 (50 R$) in its library, with
// its own composition of 1. Solution 11 holds raw material 1, 12 holds 2, and 21 (client
// 2's) holds 1. Raw materials 3 and 4 are only in the main library.
class Cliente : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* s : {
             "insert into GrpNutr (GrpNutr_Id, GrpNutr_Nome, GrpNutr_Cor, GrpNutr_Ordem) values (1, 'Macro', 0, 1)",
             "insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, Nutr_Padrao) "
             "values (1, 1, 'Nitrogênio', 'N', 0, 0, 1, 'T')",
             "insert into Nutr (Nutr_Id, GrpNutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, Nutr_Padrao) "
             "values (2, 1, 'Fósforo', 'P', 0, 0, 2, 'T')",
             "insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (1, 'Nitrogenados')",
             "insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (2, 'Fosfatados')",
             "insert into Prod (Prod_Id, GrpProd_Id, Prod_Nome, Prod_Custo, Prod_Moeda, Prod_UsoMax) "
             "values (1, 1, 'Ureia', 400, 1, 100)",
             "insert into Prod (Prod_Id, GrpProd_Id, Prod_Nome, Prod_Custo, Prod_Moeda, Prod_UsoMax) "
             "values (2, 2, 'MAP', 3000, 0, 90)",
             "insert into Prod (Prod_Id, GrpProd_Id, Prod_Nome, Prod_Custo, Prod_Moeda, Prod_UsoMax) "
             "values (3, 1, 'Sulfato de amônio', 1200, 0, 80)",
             "insert into Prod (Prod_Id, GrpProd_Id, Prod_Nome, Prod_Custo, Prod_Moeda, Prod_UsoMax) "
             "values (4, 2, 'Superfosfato simples', 300, 1, 70)",
             "insert into RelProdNutr (Prod_Id, Nutr_Id, RelProdNutr_Qt) values (3, 1, 21)",
             "insert into RelProdNutr (Prod_Id, Nutr_Id, RelProdNutr_Qt) values (4, 2, 18)",
             "insert into Cli (Cli_Id, Cli_Nome, Cli_RS, Cli_Prods_Acresc, Cli_Prods_Margem, Cli_Prods_Moeda) "
             "values (1, 'Um', 'Um Ltda', 10, 20, 0)",
             "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (2, 'Dois', 'Dois Ltda')",
             "insert into RelCliProd (Cli_Id, Prod_Id, RelCliProd_Custo, RelCliProd_Moeda, RelCliProd_UsoMax) "
             "values (1, 1, 100, 1, 100)",
             "insert into RelCliProd (Cli_Id, Prod_Id, RelCliProd_Custo, RelCliProd_Moeda, RelCliProd_UsoMax) "
             "values (1, 2, 50, 0, 100)",
             "insert into RelCliProd (Cli_Id, Prod_Id, RelCliProd_Custo, RelCliProd_Moeda, RelCliProd_UsoMax) "
             "values (2, 1, 100, 1, 100)",
             "insert into RelCliProdNutr (Cli_Id, Prod_Id, Nutr_Id, RelCliProdNutr_Qt) values (1, 1, 1, 45)",
         })
      exec(s);
    // Each solution holds one raw material at an exchange rate of 2 with both flags 'T', so any
    // 'F' a test reads was set by the code under test.
    for (const auto& [form, cli, prod] : {std::tuple{11, 1, 1}, std::tuple{12, 1, 2}, std::tuple{21, 2, 1}}) {
      exec("insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, Form_RestrICP, "
           "Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos) "
           "values (?, ?, ?, current_timestamp, 0, 2, 'T', 'T', 'T', 'T')",
           {form, cli, QString::number(form)});
      exec("insert into RelFormProd (Form_Id, Prod_Id) values (?, ?)", {form, prod});
    }
  }
  void exec(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(m_db.db());
    ASSERT_TRUE(Sql::exec(q, sql, values)) << q.lastError().text().toStdString();
  }
  QVariant scalar(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(m_db.db());
    Sql::exec(q, sql, values);
    return q.next() ? q.value(0) : QVariant();
  }
  // The flag of solutions 11, 12 and 21, as "TTF".
  QString flags(const char* coluna) {
    QString s;
    // trim strips any padding of the flag column, so each solution adds exactly one letter.
    for (const int f : {11, 12, 21})
      s += scalar(QStringLiteral("select trim(%1) from Form where Form_Id = ?").arg(QLatin1String(coluna)), {f})
               .toString();
    return s;
  }
  // One column of a client's library row; null when the client does not have the raw material.
  QVariant termo(int cli, int prod, const char* coluna) {
    return scalar(QStringLiteral("select %1 from RelCliProd where Cli_Id = ? and Prod_Id = ?").arg(QLatin1String(coluna)),
                  {cli, prod});
  }
  // Pairs as nutrient=quantity ordered by nutrient id and separated by spaces; empty when nothing
  // is stored.
  QString composicao(int cli, int prod) {
    QStringList l;
    QSqlQuery q(m_db.db());
    Sql::exec(q,
              "select Nutr_Id, RelCliProdNutr_Qt from RelCliProdNutr where Cli_Id = ? and Prod_Id = ? order by 1",
              {cli, prod});
    while (q.next())
      l << QStringLiteral("%1=%2").arg(q.value(0).toInt()).arg(q.value(1).toDouble());
    return l.join(' ');
  }
  // Client 1's terms at an exchange rate of 2.
  static PrecoBibliotecaCliente termos1(double margem = 20) { return {2, 10, margem, kReal}; }

  test::FreshDatabase m_db;
};

// Opening lists each group heading followed by its raw materials and writes a price for every row
// of this client. For example, MAP is (50 + 10) / 0.8 = 75.
TEST_F(Cliente, TheLibraryListsItsRawMaterialsUnderTheirGroupsPricedOnOpening) {
  BibliotecaCliente b(m_db.db());
  b.Abrir(1, termos1());
  QStringList nomes;
  for (int r = 0; r < b.sdRCP().RecordCount(); ++r)
    nomes << rows::val(b.sdRCP(), r, "PROD_NOME").toString();
  EXPECT_EQ(nomes.join('|'), "Nitrogenados|Ureia|Fosfatados|MAP");
  EXPECT_DOUBLE_EQ(termo(1, 1, "RelCliProd_Preco").toDouble(), 262.5); // (100 × 2 + 10) / 0.8
  EXPECT_DOUBLE_EQ(termo(1, 2, "RelCliProd_Preco").toDouble(), 75.0);
  EXPECT_TRUE(termo(2, 1, "RelCliProd_Preco").isNull()) << "another client's library is not touched";
  EXPECT_EQ(flags("Form_CliProdAtual"), "TTT") << "repricing puts no solution out of date";

  // The client's terms change: every row is repriced; a margin of 100 % has no price.
  b.Calcular_Precos(termos1(50));
  // A margin of 50 reprices Ureia to (100 × 2 + 10) / 0.5 = 420. The refused margin of 100 throws
  // and leaves that 420 stored.
  EXPECT_DOUBLE_EQ(termo(1, 1, "RelCliProd_Preco").toDouble(), 420.0);
  EXPECT_THROW(b.Calcular_Precos(termos1(100)), EUserException);
  EXPECT_DOUBLE_EQ(termo(1, 1, "RelCliProd_Preco").toDouble(), 420.0);

  // With headings hidden only the two raw materials remain, with MAP in the first row; showing the
  // headings again restores four rows.
  b.ocultarGrupos(true);
  ASSERT_EQ(b.sdRCP().RecordCount(), 2);
  EXPECT_EQ(rows::val(b.sdRCP(), 0, "PROD_NOME").toString(), "MAP");
  b.ocultarGrupos(false);
  EXPECT_EQ(b.sdRCP().RecordCount(), 4);

  // Membership is the selection's; headings hold no terms.
  EXPECT_THROW(b.sdRCP().Append(), EAbort);
  EXPECT_THROW(b.sdRCP().Delete(), EAbort);
  EXPECT_THROW(b.definir(0, "RELCLIPROD_CUSTO", 5), EAbort);
  // The price is derived and cannot be typed, and a minimum use above 100 is refused; neither
  // attempt changes the row count.
  EXPECT_THROW(b.definir(b.linhaProd(1), "RELCLIPROD_PRECO", 5), EUserException);
  EXPECT_THROW(b.definir(b.linhaProd(1), "RELCLIPROD_USOMIN", 101), EUserException);
  EXPECT_EQ(b.sdRCP().RecordCount(), 4);

  // Ticking a flag for all rows writes it on both of client 1's rows in RelCliProd, read here as
  // one string.
  b.marcarTodos("RELCLIPROD_SOLINT", true);
  EXPECT_EQ(scalar("select list(trim(RelCliProd_SolInt), '') from RelCliProd where Cli_Id = 1").toString(), "TT");
}

// Cases run in order on one library, so the flags accumulate. Use limits and the optional flag
// neither reprice nor outdate anything. Ureia's cost of 200 gives (200 × 2 + 10) / 0.8 = 512.5 and
// lowers solution 11. MAP turned to dollars gives (50 × 2 + 10) / 0.8 = 137.5 and also lowers 12,
// while 21, which is client 2's, stays.
TEST_F(Cliente, ACostOrCurrencyEditRepricesTheRowAndOutdatesOnlyTheSolutionsHoldingIt) {
  struct Caso {
    int prod;
    const char* campo;
    QVariant valor;
    double preco; // of the edited row afterwards
    const char* atual;
  };
  const Caso casos[] = {
      {2, "RELCLIPROD_USOMIN", 5, 75.0, "TTT"},
      {2, "RELCLIPROD_USOMAX", 60, 75.0, "TTT"},
      {2, "RELCLIPROD_OPC", "T", 75.0, "TTT"},
      {1, "RELCLIPROD_CUSTO", 200, 512.5, "FTT"},
      {2, "RELCLIPROD_MOEDA", kDolar, 137.5, "FFT"}, // the currency alone reprices at once
  };
  BibliotecaCliente b(m_db.db());
  b.Abrir(1, termos1());
  for (const Caso& c : casos) {
    b.definir(b.linhaProd(c.prod), QLatin1String(c.campo), c.valor);
    // The stored column, trimmed, reads back as the typed value.
    EXPECT_EQ(termo(1, c.prod, c.campo).toString().trimmed(), c.valor.toString()) << c.campo;
    EXPECT_DOUBLE_EQ(termo(1, c.prod, "RelCliProd_Preco").toDouble(), c.preco) << c.campo;
    EXPECT_EQ(flags("Form_CliProdAtual"), c.atual) << c.campo;
  }
  // No edit of terms changes whether a solution holds the whole library.
  EXPECT_EQ(flags("Form_CliProdTodos"), "TTT");
}

// MAP has no stored composition yet, but the grid shows a row for each of the two nutrients.
// Storing 52 for phosphorus lowers only solution 12, the one holding MAP.
TEST_F(Cliente, TheClientCompositionStoresNoZeroAndOutdatesTheSolutionsHoldingTheRawMaterial) {
  ComposicaoCliProd c(m_db.db());
  c.Abrir(1, 2);
  ASSERT_EQ(c.sd().RecordCount(), 2);
  c.definirQt(c.linhaNutr(2), 52);
  EXPECT_EQ(composicao(1, 2), "2=52");
  EXPECT_EQ(flags("Form_CliProdAtual"), "TFT");

  c.Abrir(1, 1);
  struct Caso {
    QVariant qt;
    UpdateKind escrita;
    const char* depois;
  };
  const Caso casos[] = {
      {46, UpdateKind::Modify, "1=46"},
      {0, UpdateKind::Delete, ""},
      {0, UpdateKind::Delete, ""}, // nothing left to write
      {12.5, UpdateKind::Insert, "1=12.5"},
      {QVariant(), UpdateKind::Delete, ""},
  };
  // Cases run in order on Ureia's nitrogen, which starts at 45. A new value modifies the row, zero
  // or empty deletes it, and a value after a delete inserts it again. The grid keeps showing the
  // typed number, and an empty value compares as 0.
  for (const Caso& k : casos) {
    c.definirQt(c.linhaNutr(1), k.qt);
    EXPECT_EQ(c.ultimaGravacao(), k.escrita) << k.qt.toDouble();
    EXPECT_EQ(composicao(1, 1), k.depois) << k.qt.toDouble();
    EXPECT_TRUE(rows::val(c.sd(), c.linhaNutr(1), "RELCLIPRODNUTR_QT").toDouble() == k.qt.toDouble());
  }
  // Ureia's edits lowered solution 11; solution 21 holds Ureia too but belongs to client 2.
  EXPECT_EQ(flags("Form_CliProdAtual"), "FFT");
  EXPECT_EQ(composicao(2, 1), "") << "another client's composition is not touched";
  EXPECT_THROW(c.sd().Append(), EAbort);
}

// Nitrogen is in %, so 250 and −3 are refused with the unit's range; the stored 45 stays and no
// solution is lowered.
TEST_F(Cliente, AClientCompositionIsBoundedByTheUnitOfItsNutrient) {
  ComposicaoCliProd c(m_db.db());
  c.Abrir(1, 1);
  for (const double qt : {250.0, -3.0}) {
    try {
      c.definirQt(c.linhaNutr(1), qt);
      ADD_FAILURE() << qt;
    } catch (const EUserException& e) {
      EXPECT_TRUE(e.message().endsWith("Em % o intervalo permitido é de 0 a 100.")) << e.message().toStdString();
    }
    EXPECT_EQ(composicao(1, 1), "1=45");
  }
  EXPECT_EQ(flags("Form_CliProdAtual"), "TTT");
}

// Every way a raw material enters a client's library ("Nova Matéria-Prima", "Vincular ao
// Cliente", "Salvar como Produto") tells the client's solutions they no longer hold it all;
// one already there changes nothing.
TEST_F(Cliente, ARawMaterialAddedToTheLibraryLowersTheClientsSolutionsHoldingItAll) {
  // Raw material 1 is already in client 1's library, so adding it again changes no flag. Adding 3
  // lowers both of client 1's solutions and copies the main library's composition of 3 (nitrogen
  // 21).
  DataServices(m_db.db()).CP_Prod_CliProd(1, 1);
  EXPECT_EQ(flags("Form_CliProdTodos"), "TTT");
  DataServices(m_db.db()).CP_Prod_CliProd(3, 1);
  EXPECT_EQ(flags("Form_CliProdTodos"), "FFT");
  EXPECT_EQ(composicao(1, 3), "1=21");
}

TEST_F(Cliente, SelectingTakesTheMainLibrarysTermsAndCompositionAndDeselectingRemovesThem) {
  // The client's own cost of MAP, to see it go with the row and come back as the main library's.
  exec("update RelCliProd set RelCliProd_Custo = 55, RelCliProd_UsoMin = 3 where Cli_Id = 1 and Prod_Id = 2");
  SelecaoCliProd s(m_db.db(), 1);
  s.Abrir();
  // Six rows: two group headings and four raw materials, with the raw materials already in the
  // library ticked.
  ASSERT_EQ(s.count(), 6);
  EXPECT_EQ(s.nome(0), "Nitrogenados");
  EXPECT_TRUE(s.selecionado(s.linhaProd(1)));
  EXPECT_FALSE(s.selecionado(s.linhaProd(3)));
  EXPECT_FALSE(s.setSelecionado(0, true)) << "a heading is no raw material";

  // Three raw materials in the library: the one there keeps the client's terms.
  s.selecionarTodas(true);
  s.Salvar();
  EXPECT_TRUE(s.salvou());
  EXPECT_EQ(scalar("select count(*) from RelCliProd where Cli_Id = 1").toInt(), 4);
  // Newly selected rows take the main library's cost, currency and maximum use, and no price is
  // computed for them here.
  EXPECT_DOUBLE_EQ(termo(1, 3, "RelCliProd_Custo").toDouble(), 1200);
  EXPECT_EQ(termo(1, 4, "RelCliProd_Moeda").toInt(), kDolar);
  EXPECT_DOUBLE_EQ(termo(1, 4, "RelCliProd_UsoMax").toDouble(), 70);
  EXPECT_TRUE(termo(1, 4, "RelCliProd_Preco").isNull());
  EXPECT_EQ(composicao(1, 3), "1=21");
  EXPECT_EQ(composicao(1, 4), "2=18");
  EXPECT_DOUBLE_EQ(termo(1, 2, "RelCliProd_Custo").toDouble(), 55);
  EXPECT_EQ(composicao(1, 1), "1=45");
  EXPECT_EQ(flags("Form_CliProdTodos"), "FFT");
  EXPECT_EQ(flags("Form_CliProdAtual"), "TTT");

  // Unticked and ticked again before saving writes nothing.
  exec("update Form set Form_CliProdTodos = 'T'");
  s.setSelecionado(s.linhaProd(2), false);
  s.setSelecionado(s.linhaProd(2), true);
  s.Salvar();
  EXPECT_DOUBLE_EQ(termo(1, 2, "RelCliProd_Custo").toDouble(), 55);
  EXPECT_EQ(flags("Form_CliProdTodos"), "TTT");

  // Deselecting removes the terms and the composition; selecting again restores the main library's.
  for (const int prod : {1, 2, 3})
    s.setSelecionado(s.linhaProd(prod), false);
  s.Salvar();
  // Only raw material 4 remains. The compositions of the removed rows go with them, and client 1's
  // solutions read FFT again.
  EXPECT_EQ(scalar("select list(Prod_Id) from RelCliProd where Cli_Id = 1").toString(), "4");
  EXPECT_EQ(scalar("select count(*) from RelCliProdNutr where Cli_Id = 1 and Prod_Id <> 4").toInt(), 0);
  EXPECT_EQ(flags("Form_CliProdTodos"), "FFT");
  // Reopening reloads the selection from the database, and alternar then turns each of the three
  // unticked rows back on.
  s.Abrir();
  for (const int prod : {1, 2, 3})
    s.alternar(s.linhaProd(prod));
  s.Salvar();
  // Re-added rows carry the main library's terms: MAP's cost is 3000 instead of the client's 55,
  // and it has no minimum use.
  EXPECT_DOUBLE_EQ(termo(1, 2, "RelCliProd_Custo").toDouble(), 3000);
  EXPECT_TRUE(termo(1, 2, "RelCliProd_UsoMin").isNull());
  EXPECT_DOUBLE_EQ(termo(1, 1, "RelCliProd_Custo").toDouble(), 400);
  EXPECT_EQ(composicao(1, 1), "") << "the main library has no composition of Ureia";
  EXPECT_EQ(composicao(1, 3), "1=21");
  // Client 2's single row is untouched.
  EXPECT_EQ(scalar("select count(*) from RelCliProd where Cli_Id = 2").toInt(), 1);
}

} // namespace
