/*
 * Links a lookup combo box to a record form class. The user can list, include or edit the combo's
 * choices, then the choices are read again and the returned key and text are written into the
 * record being edited. It also holds two helpers of the base record form: enabling or disabling a
 * control with a matching background colour, and styling a control shown over a grid cell.
 */
#include "framework/NDBControls.h"
#include "framework/NDBGrid.h"
#include "framework/NDBLookupComboBox.h"
#include "framework/NdlgBaseFicha.h"

#include <QApplication>

namespace qv {

namespace {

// The record the lookup edits and its dataset of choices; null when either is missing.
TNDataSet* editado(const TNDBLookupComboBox& combo) {
  return combo.DataSource() ? combo.DataSource()->DataSet() : nullptr;
}

bool temDataSets(const TNDBLookupComboBox& combo) {
  return editado(combo) && combo.GridDataSet();
}

QString camposRetorno(const TNDBLookupComboBox& combo) {
  // With key field "ID" and text field "NOME" this gives "ID; NOME". The form returns the values
  // in that order, read as entries 0 and 1 in tomarRetorno.
  return combo.GridKeyField() + QStringLiteral("; ") + combo.GridTextField();
}

// Reads the choices again and makes the returned row the record's choice.
void tomarRetorno(TNDBLookupComboBox& combo, const TCadRet& r) {
  TNDataSet& choices = *combo.GridDataSet();
  // Reopened first so the new or changed row is among the choices when the key is set.
  choices.Close();
  choices.Open();
  TNDataSet& ds = *editado(combo);
  // A record in Browse is put into Insert when the dataset is empty, otherwise into Edit.
  if (ds.State() == TNDataSetState::Browse) {
    if (ds.IsEmpty())
      ds.Insert();
    else
      ds.Edit();
  }
  const QVariantList valores = r.FieldValues.toList();
  // A list shorter than expected yields a null value rather than failing.
  ds.FieldByName(combo.KeyField()).setValue(valores.value(0));
  if (!combo.TextField().isEmpty())
    ds.FieldByName(combo.TextField()).setValue(valores.value(1));
}

} // namespace

void TNdlgFichaClass::LookupList(TNDBLookupComboBox& combo) const {
  if (!temDataSets(combo))
    return;
  // The choices are read again after the list closes, whatever was done in it.
  List();
  combo.GridDataSet()->Close();
  combo.GridDataSet()->Open();
}

void TNdlgFichaClass::LookupInc(TNDBLookupComboBox& combo, const QString& defaultFields,
                                const QVariant& defaultValues) const {
  if (!temDataSets(combo))
    return;
  const TCadRet r = exbInc(defaultFields, defaultValues, camposRetorno(combo));
  if (r.DBAction == TDBFormAction::faInc)
    tomarRetorno(combo, r);
}

void TNdlgFichaClass::LookupEdt(TNDBLookupComboBox& combo) const {
  if (!temDataSets(combo))
    return;
  const QVariant key = editado(combo)->FieldByName(combo.KeyField()).Value();
  // A record with no chosen key has nothing to edit.
  if (key.isNull())
    return;
  const TCadRet r = exbEdt(combo.GridKeyField(), key, {}, {}, camposRetorno(combo));
  if (r.DBAction == TDBFormAction::faEdt)
    tomarRetorno(combo, r);
}

void TNdlgBaseFicha::EnableControl(QWidget& control, bool enabled) {
  // Combos only become read-only, and their colours stay as they are.
  if (auto* combo = qobject_cast<TNDBComboBox*>(&control)) {
    combo->setReadOnly(!enabled);
    return;
  }
  auto* edit = qobject_cast<QLineEdit*>(&control);
  if (!edit)
    return;
  edit->setReadOnly(!enabled);
  QPalette pal = edit->palette();
  const QWidget* pai = edit->parentWidget();
  // A disabled edit takes the parent's window colour so it looks like the panel behind it;
  // enabled, it takes the application's base colour. Widgets that are neither kind are left
  // untouched.
  pal.setColor(QPalette::Base,
               enabled ? QApplication::palette().color(QPalette::Base)
                       : (pai ? pai->palette() : QApplication::palette()).color(QPalette::Window));
  edit->setPalette(pal);
}

void TNdlgBaseFicha::NDBGridShowControl(TNDBGrid& grid, QWidget& control, const QModelIndex& cell) {
  grid.AplicarEstiloCelula(control, cell);
}

} // namespace qv
