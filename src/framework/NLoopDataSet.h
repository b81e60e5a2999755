#pragma once

#include "framework/Misc.h"
#include "framework/NDataSet.h"

#include <functional>

namespace qv {

using TNDataSetProc = std::function<void()>;

// Runs a procedure on every row with the displays frozen, then returns to the row it
// started from.
class TNLoopDataSet {
public:
  explicit TNLoopDataSet(TNDataSet& ds) : m_dataSet(ds) {}
  TNDataSet& DataSet() const { return m_dataSet; }
  void LoopProc(const TNDataSetProc& proc);

private:
  TNDataSet& m_dataSet;
};

// Selection operations over a boolean (or 'T'/'F') column.
class TNLoopDataSet_BoolSel : public TNLoopDataSet {
public:
  TNLoopDataSet_BoolSel(TNDataSet& ds, TNField& fldSel) : TNLoopDataSet(ds), m_fldSel(fldSel) {}

  static void SelTudo(TNDataSet& ds, TNField& fldSel);
  static void SelNada(TNDataSet& ds, TNField& fldSel);
  static void InvSel(TNDataSet& ds, TNField& fldSel);
  static void SetSel(TNDataSet& ds, TNField& fldSel, bool selValue);

private:
  void setEach(const std::function<bool(bool)>& next);
  TNField& m_fldSel;
};

// Whether a selection column is ticked: true, or 'T' in any case.
bool Selecionado(const TNField& fldSel);
// Ids of the selected rows, in row order.
void IdsSelecionados(TNDataSet& ds, TNField& idField, TNField& selField, TArrayInteger& ids);
// Texts of the selected rows joined with the separator.
void ListaSelecionados(TNDataSet& ds, TNField& field, TNField& selField, QString& text, const QString& sep);

} // namespace qv
