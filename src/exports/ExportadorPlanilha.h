#pragma once

#include "exports/FolhaPlanilha.h"
#include "exports/GravadorPlanilha.h"

#include <QString>

namespace qv {

class TNDataSet;
class TNField;

// The rows of a list's dataset as a spreadsheet: a title row, a header row with the
// visible fields' labels and one row per record, each value in the cell kind of its field.
class ExportadorPlanilha {
public:
  // Builds the sheet; the dataset's displays are frozen meanwhile and it is left on its
  // first record. An empty title gives no title row.
  static FolhaPlanilha montar(TNDataSet& ds, const QString& titulo);
  // The cell of a field's value on the current record.
  static CelulaPlanilha celula(const TNField& f);
  // Builds and writes the sheet to the file; failures throw EUserException.
  static void ExpXLSX(TNDataSet& ds, const QString& caminho, const QString& titulo,
                      const GravadorPlanilha& gravador = GravadorPlanilha());
};

} // namespace qv
