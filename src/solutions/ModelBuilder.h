#pragma once

#include "engine/Solver.h"
#include "solutions/ModelInput.h"

#include <QHash>
#include <vector>

namespace qv {

// The least-cost model of one solution, with the positions the results are read from.
struct BuiltModel {
  TRestr restr;
  TVarList vars;
  std::vector<int> prodVar; // column of "P" + Prod_Id, one per ModelInput::prods
  QHash<int, int> nutrVar;  // Nutr_Id -> column of "N" + Nutr_Id
  int somaRow = -1;         // position of "SomaP"
};

// Builds the model of a solution: raw-material variables with their bounds and costs, the
// sum row, one row and one variable per nutrient, whole-number steps, optional raw
// materials and group incompatibilities, in the order that fixes columns and rows.
class ModelBuilder {
public:
  static constexpr double kCapForm = 100.0;
  static constexpr double kCapAdub = 10000000.0;
  static constexpr double kNutrMaxLivre = 1000000000.0;

  static void build(const ModelInput& in, BuiltModel& m);

  // The cap C of a raw-material variable for the solution type.
  static double cap(int tipo) { return tipo == 0 ? kCapForm : kCapAdub; }
  // A requirement bound as the model stores it: through a 32-bit float.
  static double viaFloat(double v) { return static_cast<double>(static_cast<float>(v)); }

private:
  static void addProds(const ModelInput& in, BuiltModel& m);
  static void addSoma(const ModelInput& in, BuiltModel& m);
  static void addNutrs(const ModelInput& in, BuiltModel& m);
  static void addInteiros(const ModelInput& in, BuiltModel& m);
  static void addIncompat(const ModelInput& in, BuiltModel& m);
};

} // namespace qv
