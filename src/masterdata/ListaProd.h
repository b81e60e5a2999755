#pragma once

#include <QString>

namespace qv {

// The raw-material list: each group that has raw materials gives a heading row (TIPO 1,
// its name also as PROD_NOME) followed by its raw materials (TIPO 2) in name order; raw
// materials without a group come first, without a heading. Names sort as a reader
// expects, without regard to case or accents.
struct ListaProd {
  static const QString kSql;
  static constexpr int kTipoCabecalho = 1;
  static constexpr int kTipoProd = 2;
};

} // namespace qv
