#pragma once

#include <QSqlDatabase>

namespace qv {

// The selectivity the engine keeps for each index. It computes it when the index is made
// and at a restore, never as rows arrive: a database made by the scripts holds those of
// its empty tables, and with them the optimiser walks whole tables (every product, every
// client's library, every solution's contents) to find a few rows.
class EstatisticasIndices {
public:
  // Recomputes each user index that has no selectivity while its table has rows, in a
  // transaction of its own, and names them in the SQL trace. A user without the right to
  // do so keeps the old figures: the refusal goes to the trace, the program works on,
  // only slower.
  static void atualizarVazias(QSqlDatabase db);
};

} // namespace qv
