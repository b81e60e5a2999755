/*
 * Checks the shared text, number and display-format helpers with table-driven cases. The cases
 * cover lookups between code-table texts and indices, accent and character filtering, replacement
 * between two markers, and variant-to-number conversion with fallbacks. Number and date masks are
 * rendered under the Brazilian Portuguese locale. The tests share no state apart from the typed
 * null kNull.
 */
#include "framework/Misc.h"
#include "data/CodeTables.h"
#include "framework/DisplayFormat.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
// A null QVariant that still carries the int type, so the helpers receive a typed null rather than
// an invalid variant.
const QVariant kNull = QVariant(QMetaType::fromType<int>());
}

TEST(Misc, TextTables) {
  // "DOLAR" gives 1 and "real" gives 0, so the text match ignores case. A text missing from the
  // table, or an empty table, gives a null variant.
  EXPECT_EQ(IndiceTexto(codes::moeda(), "DOLAR"), QVariant(1));
  EXPECT_EQ(IndiceTexto(codes::moeda(), "real").toInt(), 0);
  EXPECT_TRUE(IndiceTexto(codes::moeda(), "Euro").isNull());
  EXPECT_TRUE(IndiceTexto({}, "Real").isNull());
  EXPECT_EQ(IndiceTexto(codes::tipoForm(), "ADUBAÇÃO").toInt(), 1);
  // An index past the list yields an error text naming that index, while a null index yields an
  // empty string.
  EXPECT_EQ(TextoIndice(5, {"a", "b"}), "Erro: idx(5)");
  EXPECT_EQ(TextoIndice(kNull, {"a", "b"}), "");
  EXPECT_EQ(TextoIndice(1, {"a", "b"}), "b");
  // The text's index in the first table picks the entry at the same index of the second table. A
  // text not found yields "".
  EXPECT_EQ(TraduzirTexto("dolar", codes::moeda(), codes::moedaSimbolo()), "US$");
  EXPECT_EQ(TraduzirTexto("Euro", codes::moeda(), codes::moedaSimbolo()), "");
  QStringList l{"x"};
  // The list's earlier "x" is gone afterwards, so filling replaces the contents.
  // PreencherListaIndices takes entries in the order of the given indices, 3 then 0.
  PreencherLista(l, codes::unidAdub());
  EXPECT_EQ(l, QStringList({"Kg", "g"}));
  PreencherListaIndices(l, codes::otimizStatus(), {3, 0});
  EXPECT_EQ(l, QStringList({"inviável", "não calculado"}));
}

TEST(Misc, Texts) {
  struct Case {
    QString in, accents, letters;
  };
  // Each case holds the input, the input with accents removed, and the input with only letters and
  // digits kept. In the last column letters keep their accents, while spaces and punctuation are
  // dropped.
  const Case cases[] = {
      {"Adubação Ômega", "Adubacao Omega", "AdubaçãoÔmega"},
      {"12.345-X", "12.345-X", "12345X"},
      {"ÁÉÍÓÚàèìòùäëïöüÂÊÎÔÛãõçÇ", "AEIOUaeiouaeiouAEIOUaocC", "ÁÉÍÓÚàèìòùäëïöüÂÊÎÔÛãõçÇ"},
      {"Ñandú ß", "Ñandu ß", "Ñandúß"},
      // Letters above 255 are judged as letters, not by their low byte (U+2041 would be 'A').
      {"x\u2041y\u0141z", "x\u2041y\u0141z", "xy\u0141z"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemoverAcentos(c.in), c.accents) << c.in.toStdString();
    EXPECT_EQ(SomenteLetrasNumeros(c.in), c.letters) << c.in.toStdString();
  }
  // The result is upper-cased, accent-free and has no spaces: "Boa Esperança" becomes
  // "BOAESPERANCA".
  EXPECT_EQ(ChaveBusca("Fazenda Boa Esperança"), "FAZENDABOAESPERANCA");
  // Spaces, tabs and newlines are removed both around and between the items.
  EXPECT_EQ(RemoverEspacos(" FORM_ID ;\tPROD_ID\n; X "), "FORM_ID;PROD_ID;X");
  // Only the listed characters are kept, or only they are removed. A character above 255 is left
  // alone by removal.
  EXPECT_EQ(ManterCaracteres("a1-b2\u0141", CharSet("0123456789")), "12");
  EXPECT_EQ(RemoverCaracteres("a1-b2\u0141", CharSet("0123456789")), "a-b\u0141");
}

TEST(Misc, SubstituirEntre) {
  const QString ini = "/*filtro_inicio*/", fim = "/*filtro_fim*/";
  // Only the text between the markers is replaced, and the markers stay. An input missing the end
  // marker, having the markers in reverse order, or having no markers comes back unchanged.
  EXPECT_EQ(SubstituirEntre("select * where /*filtro_inicio*/ 1=1 /*filtro_fim*/ order", "x=2", ini, fim),
            "select * where /*filtro_inicio*/x=2/*filtro_fim*/ order");
  EXPECT_EQ(SubstituirEntre("select /*filtro_inicio*/ 1=1", "x", ini, fim), "select /*filtro_inicio*/ 1=1");
  EXPECT_EQ(SubstituirEntre("a /*filtro_fim*/ b /*filtro_inicio*/", "x", ini, fim),
            "a /*filtro_fim*/ b /*filtro_inicio*/");
  EXPECT_EQ(SubstituirEntre("no markers", "x", ini, fim), "no markers");
}

TEST(Misc, Numbers) {
  EXPECT_EQ(JuntarInteiros({1, 22, -3}, ", "), "1, 22, -3");
  EXPECT_EQ(JuntarInteiros({}, ","), "");
  // The fallback is used for a null or unparsable value, while "2.5" parses with a dot.
  EXPECT_DOUBLE_EQ(VarParaReal(kNull, 7), 7);
  EXPECT_DOUBLE_EQ(VarParaReal("abc", 7), 7);
  EXPECT_DOUBLE_EQ(VarParaReal("2.5", 7), 2.5);
  EXPECT_DOUBLE_EQ(VarParaReal(3, 7), 3);
  EXPECT_DOUBLE_EQ(VarParaRealZero(QVariant()), 0);
  // NaN and values too large for BCD become 0 instead of passing through.
  EXPECT_DOUBLE_EQ(RealParaBCDSeguro(12.5), 12.5);
  EXPECT_DOUBLE_EQ(RealParaBCDSeguro(std::nan("")), 0);
  EXPECT_DOUBLE_EQ(RealParaBCDSeguro(1e300), 0);
  // The substitute replaces only a null; 3 comes back as 3.
  EXPECT_EQ(NuloPara(kNull, 5), QVariant(5));
  EXPECT_EQ(NuloPara(3, 5), QVariant(3));
}

TEST(DisplayFormat, Masks) {
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  struct Case {
    QString mask;
    double v;
    QString text;
  };
  // '#' digits after required '0' digits are optional, so "0.00##" turns 5.1 into "5,10" and
  // 5.123456 into "5,1235". Quoted text and spaces are copied as they are. ';' separates the
  // sections for negative and zero values. -0.04 rounds to "0,0" with no sign.
  const Case cases[] = {
      {"#,###,##0.00", 1234567.891, "1.234.567,89"},
      {"#,###,##0.00", 0, "0,00"},
      {"#,###,##0.00", -12.5, "-12,50"},
      {"0.00##", 5.1, "5,10"},
      {"0.00##", 5.123456, "5,1235"},
      {"0.####", 12, "12"},
      {"0.#### \"p.p.\"", 2.5, "2,5 p.p."},
      {"0.0## %", 12.3456, "12,346 %"},
      {"$ #,0.00", 1500, "$ 1.500,00"},
      {"0.0", 0.04, "0,0"},
      {"0.0", -0.04, "0,0"},
      {"#,##0.00;(#,##0.00)", -3, "(3,00)"},
      {"0.00;;zero", 0, "zero"},
      {"R$ #,###,##0.00", 512.1234000000001, "R$ 512,12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.mask, c.v, br), c.text) << c.mask.toStdString() << " " << c.v;
  const QDateTime dt(QDate(2024, 9, 11), QTime(14, 5, 9));
  // "nn" means minutes, and "mm" after "hh" is read as minutes too. An empty mask shows date and
  // time, or only the date when the time is midnight.
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", dt, br), "11/09/2024 14:05");
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:mm:ss", dt, br), "11/09/2024 14:05:09");
  EXPECT_EQ(FormatDateTime("", dt, br), "11/09/2024 14:05:09");
  EXPECT_EQ(FormatDateTime("", QDateTime(QDate(2024, 9, 11), QTime(0, 0)), br), "11/09/2024");
}
