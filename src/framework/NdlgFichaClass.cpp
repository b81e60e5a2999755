/*
 * Builds a record form from its class, opens its master dataset for include, edit, delete or
 * consult, writes any preset field values, and then either shows it modally or does the work
 * without showing it. The modal overloads add empty defaults step by step down to
 * exbModalPropSpecParamProc, and the silent ones end in execSilent. Both paths check the preset
 * lists first, then run prepareForm, then move the dataset into the action's state. The TCadRet
 * that is returned tells the caller which action took effect and which key values came back. Each
 * call creates and destroys its own form.
 */
#include "framework/NdlgBaseFicha.h"

#include <QPointer>

namespace qv {

namespace {

// Two pairs of parallel lists: field names with the values to write, and statement parameter names
// with their values.
struct Presets {
  QStringList names;
  QVariantList values;
  QStringList params;
  QVariantList paramValues;
};

Presets checkLists(const QString& fields, const QVariant& values, const QString& paramNames,
                   const QVariant& paramValues) {
  Presets p{SplitNames(fields), ValoresComoLista(values), SplitNames(paramNames),
            ValoresComoLista(paramValues)};
  // Counts must match pair by pair; for example, two field names with one value throws before any
  // form is created.
  if (p.names.size() != p.values.size())
    throw EInvalidOperation(QStringLiteral("AValues e AFields deve ter o mesmo número de elementos!"));
  if (p.params.size() != p.paramValues.size())
    throw EInvalidOperation(QStringLiteral("ParamNames e ParamValues deve ter o mesmo número de elementos!"));
  return p;
}

// Steps shared by the shown and the silent life cycles: the form with its dataset open.
void prepareForm(TNdlgBaseFicha& form, TDBFormAction action, const QString& keyFields,
                 const QVariant& keyValues, const QString& retFields, const Presets& p, TNDBDic* dic) {
  // Dic is chosen before PrepararDataSet, and the context's dictionary is used when none is given.
  form.DBFormAction = action;
  form.Dic = dic ? dic : &form.contexto().dic();
  // CadRet starts as faCon with the keys and wanted return fields, so a form closed without saving
  // reports faCon.
  form.CadRet = TCadRet{TDBFormAction::faCon, keyFields, keyValues, retFields, QVariant()};
  form.PrepararDataSet(action, keyFields, keyValues);
  for (const QString& n : p.params)
    form.FParamNames << n.left(255);
  form.FParamValues = p.paramValues;
  form.mestre()->Open();
}

bool editing(const TNDataSet& ds) {
  return ds.State() == TNDataSetState::Edit || ds.State() == TNDataSetState::Insert;
}

void assignPresets(TNDataSet& ds, const Presets& p, bool liftReadOnly) {
  // Nothing is written unless the dataset ended in Edit or Insert; a record not found leaves it in
  // Browse.
  if (!editing(ds))
    return;
  for (qsizetype i = 0; i < p.names.size(); ++i) {
    TNField& f = ds.FieldByName(p.names[i]);
    const bool ro = f.ReadOnly();
    // The modal path lifts the flag so presets can fill fields the form shows as read-only. The
    // original flag is put back after each write.
    if (liftReadOnly)
      f.setReadOnly(false);
    f.setValue(p.values[i]);
    f.setReadOnly(ro);
  }
}

void naoEncontrado(const TNdlgBaseFicha& form) {
  form.prompter().error(QStringLiteral("Registro não encontrado."));
}

// A cancelled confirmation ends the deletion silently.
void excluir(TNDataSet& ds) {
  try {
    // Any exception other than EAbort still reaches the caller.
    ds.Delete();
  } catch (const EAbort&) {
  }
}

} // namespace

TCadRet TNdlgFichaClass::exbInc(const QString& fields, const QVariant& values, const QString& retFields,
                                TNDBDic* dic) const {
  return exbModalProp(TDBFormAction::faInc, {}, QVariant(), fields, values, retFields, dic);
}

TCadRet TNdlgFichaClass::exbInc(const QString& fields, const QVariant& values, const QString& readOnlyFields,
                                const QString& retFields, TNDBDic* dic) const {
  return exbModalPropSpec(TDBFormAction::faInc, {}, QVariant(), fields, values, readOnlyFields, retFields,
                          dic);
}

TCadRet TNdlgFichaClass::exbEdt(const QString& keyFields, const QVariant& keyValues, const QString& fields,
                                const QVariant& values, const QString& retFields, TNDBDic* dic) const {
  return exbModalProp(TDBFormAction::faEdt, keyFields, keyValues, fields, values, retFields, dic);
}

TCadRet TNdlgFichaClass::exbEdt(const QVariant& keyValues, const QString& fields, const QVariant& values,
                                const QString& retFields, TNDBDic* dic) const {
  const QString keys = DefaultKeyFields();
  // An empty default key cannot pick a record, so the call stops here.
  if (keys.isEmpty())
    throw EInvalidOperation(
        QStringLiteral("Campo chave padrão não definido na classe '%1'").arg(ClassName()));
  return exbEdt(keys, keyValues, fields, values, retFields, dic);
}

TCadRet TNdlgFichaClass::exbExc(const QString& keyFields, const QVariant& keyValues) const {
  return exbModalProp(TDBFormAction::faExc, keyFields, keyValues, {}, QVariant(), {}, nullptr);
}

void TNdlgFichaClass::exbCon(const QString& keyFields, const QVariant& keyValues) const {
  // A consult changes no data, so its result is dropped.
  exbModalProp(TDBFormAction::faCon, keyFields, keyValues, {}, QVariant(), {}, nullptr);
}

TCadRet TNdlgFichaClass::exbModalProp(TDBFormAction action, const QString& keyFields,
                                      const QVariant& keyValues, const QString& fields,
                                      const QVariant& values, const QString& retFields, TNDBDic* dic) const {
  return exbModalPropSpec(action, keyFields, keyValues, fields, values, {}, retFields, dic);
}

TCadRet TNdlgFichaClass::exbModalPropSpec(TDBFormAction action, const QString& keyFields,
                                          const QVariant& keyValues, const QString& fields,
                                          const QVariant& values, const QString& readOnlyFields,
                                          const QString& retFields, TNDBDic* dic) const {
  return exbModalPropSpecParam(action, keyFields, keyValues, fields, values, readOnlyFields, retFields, {},
                               QVariant(), dic);
}

TCadRet TNdlgFichaClass::exbModalPropSpecParam(TDBFormAction action, const QString& keyFields,
                                               const QVariant& keyValues, const QString& fields,
                                               const QVariant& values, const QString& readOnlyFields,
                                               const QString& retFields, const QString& paramNames,
                                               const QVariant& paramValues, TNDBDic* dic) const {
  return exbModalPropSpecParamProc(action, keyFields, keyValues, fields, values, readOnlyFields, retFields,
                                   paramNames, paramValues, nullptr, nullptr, dic);
}

TCadRet TNdlgFichaClass::exbModalPropSpecParamProc(TDBFormAction action, const QString& keyFields,
                                                   const QVariant& keyValues, const QString& fields,
                                                   const QVariant& values, const QString& readOnlyFields,
                                                   const QString& retFields, const QString& paramNames,
                                                   const QVariant& paramValues,
                                                   const TdlgBaseFichaProc& afterInsertEdit,
                                                   const TdlgBaseFichaProc& afterPost, TNDBDic* dic) const {
  const Presets p = checkLists(fields, values, paramNames, paramValues);
  // The form is destroyed when this method returns; only the copied TCadRet survives.
  const std::unique_ptr<TNdlgBaseFicha> form = Create();
  // Set before prepareForm opens the dataset.
  form->maAfterPost = afterPost;
  prepareForm(*form, action, keyFields, keyValues, retFields, p, dic);
  TNSimpleDataSet& ds = *form->mestre();
  struct ReadOnlyMark {
    TNField* field;
    bool was;
  };
  std::vector<ReadOnlyMark> marks;
  switch (action) {
  case TDBFormAction::faInc:
    ds.Append();
    break;
  case TDBFormAction::faEdt:
    if (ds.IsEmpty())
      naoEncontrado(*form);
    else
      ds.Edit();
    break;
  // A delete never shows the form: the row is deleted, or not found, right here.
  case TDBFormAction::faExc:
    if (ds.IsEmpty())
      naoEncontrado(*form);
    else
      excluir(ds);
    break;
  case TDBFormAction::faCon:
    if (ds.IsEmpty())
      naoEncontrado(*form);
    else
      form->dtsMestre->setAutoEdit(false);
    break;
  case TDBFormAction::faErr:
    break;
  }
  if (action != TDBFormAction::faExc) {
    if (action == TDBFormAction::faInc || action == TDBFormAction::faEdt) {
      // Read-only fields are recorded and locked after the presets, so a preset can still fill a
      // field that the caller then locks.
      assignPresets(ds, p, true);
      for (const QString& n : SplitNames(readOnlyFields)) {
        TNField& f = ds.FieldByName(n);
        marks.push_back({&f, f.ReadOnly()});
        f.setReadOnly(true);
      }
    }
    // Runs for consult too, after presets and locks, so it sees the record as the user will.
    if (afterInsertEdit)
      afterInsertEdit(*form);
    // Controls are refreshed so they show the values written above before the window opens.
    form->dtsMestre->dataChanged();
    form->exec();
    // Restored in reverse order so a field listed twice ends with its first flag: for a field not
    // read-only, the marks hold false then true, and undoing them gives true, then false.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
      it->field->setReadOnly(it->was);
  }
  // Undoes the consult's auto-edit change for whatever uses the data source next.
  form->dtsMestre->setAutoEdit(true);
  TCadRet r = form->CadRet;
  // A refused save after a successful one does not hide what was saved.
  if (form->houveSucesso() && (r.DBAction == TDBFormAction::faErr || r.DBAction == TDBFormAction::faCon))
    r.DBAction = form->acaoSucesso();
  return r;
}

TCadRet TNdlgFichaClass::execProp(TDBFormAction action, const QString& keyFields, const QVariant& keyValues,
                                  const QString& fields, const QVariant& values, const QString& retFields,
                                  TNDBDic* dic) const {
  return execPropParam(action, keyFields, keyValues, fields, values, retFields, {}, QVariant(), dic);
}

TCadRet TNdlgFichaClass::execPropParam(TDBFormAction action, const QString& keyFields,
                                       const QVariant& keyValues, const QString& fields,
                                       const QVariant& values, const QString& retFields,
                                       const QString& paramNames, const QVariant& paramValues,
                                       TNDBDic* dic) const {
  return execSilent(action, keyFields, keyValues, fields, values, retFields, paramNames, paramValues, nullptr,
                    dic);
}

TCadRet TNdlgFichaClass::execPropProc(TDBFormAction action, const QString& keyFields,
                                      const QVariant& keyValues, const QString& fields,
                                      const QVariant& values, const QString& retFields,
                                      const TdlgBaseFichaProc& proc, TNDBDic* dic) const {
  // The procedure-only variant has no meaning without a procedure.
  if (!proc)
    throw EInvalidOperation(QStringLiteral("Procedimento não informado."));
  return execSilent(action, keyFields, keyValues, fields, values, retFields, {}, QVariant(), proc, dic);
}

TCadRet TNdlgFichaClass::execSilent(TDBFormAction action, const QString& keyFields, const QVariant& keyValues,
                                    const QString& fields, const QVariant& values, const QString& retFields,
                                    const QString& paramNames, const QVariant& paramValues,
                                    const TdlgBaseFichaProc& proc, TNDBDic* dic) const {
  const Presets p = checkLists(fields, values, paramNames, paramValues);
  const std::unique_ptr<TNdlgBaseFicha> form = Create();
  prepareForm(*form, action, keyFields, keyValues, retFields, p, dic);
  TNSimpleDataSet& ds = *form->mestre();
  if (action == TDBFormAction::faExc) {
    // Without the confirmation question, only an EAbort from the dataset itself can stop the
    // delete.
    form->ConfirmDelete = false;
    if (ds.IsEmpty()) {
      naoEncontrado(*form);
    } else {
      // The procedure sees the record before it is deleted.
      if (proc)
        proc(*form);
      excluir(ds);
    }
  } else if (action == TDBFormAction::faInc || action == TDBFormAction::faEdt) {
    if (action == TDBFormAction::faInc)
      ds.Append();
    else if (ds.IsEmpty())
      naoEncontrado(*form);
    else
      ds.Edit();
    // Here read-only fields are not lifted, unlike the modal path.
    assignPresets(ds, p, false);
    // The procedure and Post are skipped when the record was not found. Post is skipped too if the
    // procedure already posted or cancelled. Consult and faErr only open the dataset.
    if (proc && editing(ds))
      proc(*form);
    if (editing(ds))
      ds.Post();
  }
  return form->CadRet;
}

} // namespace qv
