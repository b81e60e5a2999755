/*
 * Walks every row of a dataset with a procedure and, by a guard object, disables the controls
 * during the walk and returns to the starting row when it ends. The selection helpers build on
 * that walk. The static operations rewrite a selection column on each row through one edit and
 * post per row. The free functions only read, collecting ids or texts of ticked rows. A tick is
 * stored as a bool in Boolean columns and as "T"/"F" text otherwise, which Selecionado reads back.
 */
#include "framework/NLoopDataSet.h"

namespace qv {

namespace {

// Remembers the row and freezes the displays; restores both when the walk ends, also
// after an error.
class WalkGuard {
public:
  // The bookmark is taken before the controls are disabled, and the destructor also runs when proc
  // throws.
  explicit WalkGuard(TNDataSet& ds) : m_ds(ds), m_mark(ds.GetBookmark()) { m_ds.DisableControls(); }
  ~WalkGuard() {
    // If the starting row is gone, for example deleted by proc, no move back is made.
    if (m_ds.BookmarkValid(m_mark))
      m_ds.GotoBookmark(m_mark);
    m_ds.EnableControls();
  }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;

private:
  TNDataSet& m_ds;
  TNBookmark m_mark;
};

void walk(TNDataSet& ds, const TNDataSetProc& proc) {
  // An empty dataset returns before the guard exists, so the controls are never disabled.
  if (ds.IsEmpty())
    return;
  WalkGuard guard(ds);
  for (ds.First(); !ds.Eof(); ds.Next())
    proc();
}

void storeSel(TNField& f, bool on) {
  // The value written matches what Selecionado reads back.
  if (f.DataType() == TNFieldType::Boolean)
    f.setValue(on);
  else
    f.setValue(on ? QStringLiteral("T") : QStringLiteral("F"));
}

} // namespace

bool Selecionado(const TNField& f) {
  if (f.IsNull())
    return false;
  if (f.DataType() == TNFieldType::Boolean)
    return f.Value().toBool();
  // Comparison ignores case, so "t" is ticked; NULL, "F" or any other text is not.
  return f.AsString().toUpper() == QLatin1String("T");
}

void TNLoopDataSet::LoopProc(const TNDataSetProc& proc) {
  walk(m_dataSet, proc);
}

void TNLoopDataSet_BoolSel::setEach(const std::function<bool(bool)>& next) {
  // next is captured by reference, which holds because the walk ends before setEach returns.
  LoopProc([this, &next] {
    DataSet().Edit();
    storeSel(m_fldSel, next(Selecionado(m_fldSel)));
    DataSet().Post();
  });
}

void TNLoopDataSet_BoolSel::SelTudo(TNDataSet& ds, TNField& fldSel) {
  TNLoopDataSet_BoolSel(ds, fldSel).setEach([](bool) { return true; });
}

void TNLoopDataSet_BoolSel::SelNada(TNDataSet& ds, TNField& fldSel) {
  TNLoopDataSet_BoolSel(ds, fldSel).setEach([](bool) { return false; });
}

void TNLoopDataSet_BoolSel::InvSel(TNDataSet& ds, TNField& fldSel) {
  // A NULL counts as unticked, so inversion ticks it.
  TNLoopDataSet_BoolSel(ds, fldSel).setEach([](bool v) { return !v; });
}

void TNLoopDataSet_BoolSel::SetSel(TNDataSet& ds, TNField& fldSel, bool selValue) {
  if (selValue)
    SelTudo(ds, fldSel);
  else
    SelNada(ds, fldSel);
}

void IdsSelecionados(TNDataSet& ds, TNField& idField, TNField& selField, TArrayInteger& ids) {
  walk(ds, [&] {
    // AsInteger is 64-bit and is narrowed to 32 bits; ids are appended to what the array already
    // holds.
    if (Selecionado(selField))
      ids.append(static_cast<qint32>(idField.AsInteger()));
  });
}

void ListaSelecionados(TNDataSet& ds, TNField& field, TNField& selField, QString& text, const QString& sep) {
  // text is extended, not cleared. Example: ticked "A" and "B" with sep ", " append "A, B".
  bool first = true;
  walk(ds, [&] {
    if (!Selecionado(selField))
      return;
    if (!first)
      text += sep;
    text += field.AsString();
    first = false;
  });
}

} // namespace qv
