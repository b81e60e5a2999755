/*
 * Turns the visible fields of a dataset into a sheet and hands it to a writer. montar walks every
 * record from the first and asks celula for one cell per visible field. ExpXLSX builds the whole
 * sheet before the writer sees it, so the dataset is no longer being walked while the file is
 * written. celula picks the cell kind from the field's handler, then its nullness, then its data
 * type.
 */
#include "exports/ExportadorPlanilha.h"

#include "framework/NDataSet.h"
#include "framework/NField.h"

#include <algorithm>
#include <vector>

namespace qv {

namespace {

constexpr int kDecimaisReais = 2;

// Pointers to the visible fields in dataset order, taken once so the header and every row use the
// same columns.
std::vector<const TNField*> visiveis(const TNDataSet& ds) {
  std::vector<const TNField*> campos;
  for (int i = 0; i < ds.FieldCount(); ++i)
    if (ds.Fields(i).Visible())
      campos.push_back(&ds.Fields(i));
  return campos;
}

} // namespace

CelulaPlanilha ExportadorPlanilha::celula(const TNField& f) {
  // A field shown through its own handler (a code as its name, a cost with its currency)
  // goes as the user sees it.
  if (f.OnGetText)
    return CelulaPlanilha::texto(f.DisplayText());
  // Checked after the handler, so a null field with a handler still shows its display text;
  // without one, a null gives an empty cell rather than a zero or a blank string.
  if (f.IsNull())
    return CelulaPlanilha::vazia();
  switch (f.DataType()) {
  case TNFieldType::SmallInt:
  case TNFieldType::Integer:
  case TNFieldType::LargeInt:
    // Integers get 0 decimals (format "0"); Float fields get 2, so 3.14159 shows as 3.14 while the
    // full value stays in the cell.
    return CelulaPlanilha::numero(f.AsFloat(), 0);
  case TNFieldType::Float:
    return CelulaPlanilha::numero(f.AsFloat(), kDecimaisReais);
  case TNFieldType::Date:
    return CelulaPlanilha::data(f.Value().toDate());
  case TNFieldType::Time:
    return CelulaPlanilha::hora(f.Value().toTime());
  default:
    // The database's NUMERIC columns keep every digit as text, as do strings and stamps.
    return CelulaPlanilha::texto(f.AsString());
  }
}

FolhaPlanilha ExportadorPlanilha::montar(TNDataSet& ds, const QString& titulo) {
  const TNFreezeDisplays congelar(ds);
  const std::vector<const TNField*> campos = visiveis(ds);
  FolhaPlanilha folha;
  // The title spans every visible column, and at least one column when none is visible.
  if (!titulo.isEmpty())
    folha.novaLinha().adicionar(CelulaPlanilha::texto(titulo)
                                    .emNegrito()
                                    .comBordas()
                                    .fundo(cores::kLaranja)
                                    .abranger(std::max(1, static_cast<int>(campos.size())))
                                    .alinhar(CelulaPlanilha::Alinhamento::Centro));
  LinhaPlanilha& cabecalho = folha.novaLinha();
  for (const TNField* f : campos)
    cabecalho.adicionar(
        CelulaPlanilha::texto(f->DisplayLabel()).emNegrito().comBordas().fundo(cores::kLaranjaClaro));
  // Rows start at the first record whatever the cursor was, and the cursor is put back on the
  // first record afterwards.
  ds.First();
  while (!ds.Eof()) {
    LinhaPlanilha& linha = folha.novaLinha();
    for (const TNField* f : campos)
      linha.adicionar(celula(*f).comBordas());
    ds.Next();
  }
  ds.First();
  return folha;
}

void ExportadorPlanilha::ExpXLSX(TNDataSet& ds, const QString& caminho, const QString& titulo,
                                 const GravadorPlanilha& gravador) {
  gravador.gravar(montar(ds, titulo), caminho);
}

} // namespace qv
