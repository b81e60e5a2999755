/*
 * Checks the conversion between numeric codes and their texts in the program's code tables, in
 * both directions.
 */
#include "data/CodeTables.h"

#include <gtest/gtest.h>

using namespace qv;

// A code outside the table or not a number gives an "Erro: idx(...)" text, while a null int gives
// an empty text.
TEST(CodeTables, CodeToText) {
  const struct {
    const QStringList& table;
    QVariant code;
    const char* text;
  } cases[] = {
      {codes::otimizStatus(), 3, "inviável"},
      {codes::otimizStatus(), 7, "Erro: idx(7)"},
      {codes::otimizStatus(), -1, "Erro: idx(-1)"},
      {codes::otimizStatus(), QVariant(QMetaType::fromType<int>()), ""},
      {codes::otimizStatus(), "x", "Erro: idx(x)"},
      {codes::tipoForm(), 1, "Adubação"},
      {codes::moeda(), 1, "Dolar"},
      {codes::unidNutr(), 1, "mg/Kg"},
      {codes::unidAdub(), 0, "Kg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codeToText(c.table, c.code), QString::fromUtf8(c.text)) << c.text;
}

TEST(CodeTables, TextToCodeIgnoresCaseAndGivesNullOtherwise) {
  EXPECT_EQ(textToCode(codes::tipoForm(), "adubação").toInt(), 1);
  EXPECT_EQ(textToCode(codes::otimizStatus(), "INVIÁVEL").toInt(), 3);
  EXPECT_EQ(textToCode(codes::moeda(), "real").toInt(), 0);
  EXPECT_TRUE(textToCode(codes::moeda(), "Euro").isNull());
  EXPECT_TRUE(textToCode(codes::moeda(), "").isNull());
  // Matching ignores case but not spaces, so a trailing blank gives null just as an unknown text
  // does.
  EXPECT_TRUE(textToCode(codes::moeda(), "Real ").isNull());
}
