/*
 * Checks that CNPJ validation accepts well-formed numbers, with or without punctuation, and
 * refuses wrong check digits, the all-ones number, short, long and empty input; also checks
 * display formatting.
 */
#include "data/Cnpj.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(Cnpj, CheckDigitsDecide) {
  const struct {
    const char* cnpj;
    bool valido;
  } casos[] = {
      {"11.222.333/0001-81", true},   {"11222333000181", true},
      {"33.000.167/0001-01", true},   {"11.222.333/0001-82", false},
      {"11.222.333/0001-18", false},  {"11.111.111/1111-11", false},
      {"11.222.333/0001-8", false},   {"", false},
      {"11.222.333/0001-811", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(CnpjValido(QString::fromLatin1(c.cnpj)), c.valido) << c.cnpj;
  EXPECT_EQ(TextoCnpj("11222333000181"), "11.222.333/0001-81");
  // Input that is not 14 digits comes back unchanged instead of being masked.
  EXPECT_EQ(TextoCnpj("1122"), "1122");
}

} // namespace
