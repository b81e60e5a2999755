#pragma once

#include "masterdata/RegistroMestre.h"

namespace qv {

// One raw material of the main library as its record form edits it: the defaults of a
// new one, the code check before it is saved, and a delete that takes its composition
// along.
class CadastroProd : public RegistroMestre {
public:
  static constexpr const char* kMsgCodigoDuplicado =
      "Código de Matéria-Prima duplicado. Use um código diferente.";
  static constexpr double kCustoMax = 1e9; // per tonne, as the optimisation accepts it
  static constexpr double kUsoMaxMax = 100;

  explicit CadastroProd(QSqlDatabase db);

protected:
  void antesDeGravar(TNDataSet& ds) override;
  void aposAbrir(TNDataSet& ds) override;
};

} // namespace qv
