#pragma once

#include "data/NDBDic.h"
#include "data/Prompter.h"
#include "framework/NDataSource.h"
#include "framework/NSimpleDataSet.h"
#include "framework/TNContexto.h"

#include <QDialog>
#include <QModelIndex>
#include <functional>
#include <memory>

namespace qv {

enum class TDBFormAction { faInc, faEdt, faExc, faCon, faErr };

// A call the program should never make (mismatched lists, a form without its dataset).
class EInvalidOperation : public std::logic_error {
public:
  explicit EInvalidOperation(const QString& message)
      : std::logic_error(message.toStdString()), m_message(message) {}
  const QString& message() const { return m_message; }

private:
  QString m_message;
};

// What a record form did, and with which key.
struct TCadRet {
  TDBFormAction DBAction = TDBFormAction::faCon;
  QString KeyFields;
  QVariant KeyValues; // one value, or a list in the order of KeyFields
  QString Fields;
  QVariant FieldValues;
};

class TNdlgBaseFicha;
class TNDBLookupComboBox;
class TNDBGrid;
using TdlgBaseFichaProc = std::function<void(TNdlgBaseFicha&)>;

// Base of every record editor: opens its master dataset for one key, in the state the
// caller asked for, and reports what was saved. Every save of the master row is written
// to the database at once; refused saves are shown through the dictionary's dialog.
class TNdlgBaseFicha : public QDialog, public TNComContexto {
  Q_OBJECT
public:
  explicit TNdlgBaseFicha(const TNContexto& ctx, QWidget* parent = nullptr);
  ~TNdlgBaseFicha() override;

  TNDataSource* dtsMestre;
  TCadRet CadRet;
  TDBFormAction DBFormAction = TDBFormAction::faCon;
  QStringList FParamNames;
  QVariantList FParamValues;
  bool ConfirmDelete = true;
  TNDBDic* Dic;
  TdlgBaseFichaProc maAfterPost;

  // The program's one prompter: every message and question of the form.
  Prompter& prompter() const { return contexto().prompter(); }

  TNSimpleDataSet* mestre() const;
  virtual void PrepararDataSet(TDBFormAction action, const QString& keyFields, const QVariant& keyValues);

  // Handlers a subclass binds to its master dataset (BindMestre does it for it).
  void BindMestre(TNSimpleDataSet& ds);
  // A detail dataset: each posted or deleted row is written at once; a refused row is
  // shown through the error dialog and keeps its input.
  void BindDetalhe(TNSimpleDataSet& ds);
  virtual void cdsAfterPost(TNDataSet& ds);
  virtual void cdsAfterDelete(TNDataSet& ds);
  void cdsBeforeDelete(TNDataSet& ds);
  static QString NomeDoRegistro(const TNDataSet& ds, const TNDBDic* dic);
  static QStringList cnpjsInvalidos(const TNDataSet& ds);
  TNReconcileAction sdReconcileError(TNDataSet& ds, const TNDelta& delta, const EDatabaseError& e,
                                     UpdateKind kind);

  // Saves the master row (writing what the controls hold first); errors pass on.
  void Salvar();

  // An edit box or lookup turns read-only when disabled, in its parent's colour; a combo
  // box only changes its read-only flag.
  static void EnableControl(QWidget& control, bool enabled);
  // A control shown in a grid cell takes the cell's colours and font.
  static void NDBGridShowControl(TNDBGrid& grid, QWidget& control, const QModelIndex& cell);

  // A save already succeeded during this showing (kept even when a later save fails).
  bool houveSucesso() const { return m_sucesso; }
  TDBFormAction acaoSucesso() const { return m_acaoSucesso; }

protected:
  void RegistrarSucesso(TNUpdateStatus kind);
  void RegistrarErro();
  void changeEvent(QEvent* e) override;

private:
  bool m_sucesso = false;
  TDBFormAction m_acaoSucesso = TDBFormAction::faCon;
};

// The record-form class: the class-level entry points, overridable per form class.
class TNdlgFichaClass {
public:
  explicit TNdlgFichaClass(const TNContexto& ctx) : m_ctx(ctx) {}
  virtual ~TNdlgFichaClass() = default;
  const TNContexto& contexto() const { return m_ctx; }
  virtual QString ClassName() const = 0;
  virtual std::unique_ptr<TNdlgBaseFicha> Create() const = 0;
  virtual QString DefaultKeyFields() const { return {}; }

  TCadRet exbInc(const QString& fields, const QVariant& values, const QString& retFields,
                 TNDBDic* dic = nullptr) const;
  TCadRet exbInc(const QString& fields, const QVariant& values, const QString& readOnlyFields,
                 const QString& retFields, TNDBDic* dic) const;
  TCadRet exbEdt(const QString& keyFields, const QVariant& keyValues, const QString& fields,
                 const QVariant& values, const QString& retFields, TNDBDic* dic = nullptr) const;
  TCadRet exbEdt(const QVariant& keyValues, const QString& fields, const QVariant& values,
                 const QString& retFields, TNDBDic* dic = nullptr) const;
  TCadRet exbExc(const QString& keyFields, const QVariant& keyValues) const;
  void exbCon(const QString& keyFields, const QVariant& keyValues) const;
  virtual void exbList(const QString& sqlWhere) const { Q_UNUSED(sqlWhere); }
  virtual void List() const {}
  // The full list of a lookup's entity, then its choices read again.
  virtual void LookupList(TNDBLookupComboBox& combo) const;
  // A new or edited entity through the form, taken as the lookup's choice when saved.
  virtual void LookupInc(TNDBLookupComboBox& combo, const QString& defaultFields,
                         const QVariant& defaultValues) const;
  void LookupInc(TNDBLookupComboBox& combo) const { LookupInc(combo, {}, {}); }
  virtual void LookupEdt(TNDBLookupComboBox& combo) const;

  virtual TCadRet exbModalProp(TDBFormAction action, const QString& keyFields, const QVariant& keyValues,
                               const QString& fields, const QVariant& values, const QString& retFields,
                               TNDBDic* dic) const;
  virtual TCadRet exbModalPropSpec(TDBFormAction action, const QString& keyFields, const QVariant& keyValues,
                                   const QString& fields, const QVariant& values,
                                   const QString& readOnlyFields, const QString& retFields,
                                   TNDBDic* dic) const;
  virtual TCadRet exbModalPropSpecParam(TDBFormAction action, const QString& keyFields,
                                        const QVariant& keyValues, const QString& fields,
                                        const QVariant& values, const QString& readOnlyFields,
                                        const QString& retFields, const QString& paramNames,
                                        const QVariant& paramValues, TNDBDic* dic) const;
  virtual TCadRet exbModalPropSpecParamProc(TDBFormAction action, const QString& keyFields,
                                            const QVariant& keyValues, const QString& fields,
                                            const QVariant& values, const QString& readOnlyFields,
                                            const QString& retFields, const QString& paramNames,
                                            const QVariant& paramValues,
                                            const TdlgBaseFichaProc& afterInsertEdit,
                                            const TdlgBaseFichaProc& afterPost, TNDBDic* dic) const;
  virtual TCadRet execProp(TDBFormAction action, const QString& keyFields, const QVariant& keyValues,
                           const QString& fields, const QVariant& values, const QString& retFields,
                           TNDBDic* dic) const;
  virtual TCadRet execPropParam(TDBFormAction action, const QString& keyFields, const QVariant& keyValues,
                                const QString& fields, const QVariant& values, const QString& retFields,
                                const QString& paramNames, const QVariant& paramValues, TNDBDic* dic) const;
  virtual TCadRet execPropProc(TDBFormAction action, const QString& keyFields, const QVariant& keyValues,
                               const QString& fields, const QVariant& values, const QString& retFields,
                               const TdlgBaseFichaProc& proc, TNDBDic* dic) const;

private:
  const TNContexto& m_ctx;

  TCadRet execSilent(TDBFormAction action, const QString& keyFields, const QVariant& keyValues,
                     const QString& fields, const QVariant& values, const QString& retFields,
                     const QString& paramNames, const QVariant& paramValues, const TdlgBaseFichaProc& proc,
                     TNDBDic* dic) const;
};

// The class object of a record form type.
template <class Form> class TNFichaClass : public TNdlgFichaClass {
public:
  using TNdlgFichaClass::TNdlgFichaClass;
  QString ClassName() const override {
    return QString::fromLatin1(Form::staticMetaObject.className()).section(QStringLiteral("::"), -1);
  }
  std::unique_ptr<TNdlgBaseFicha> Create() const override { return std::make_unique<Form>(contexto()); }
};

// Preset values: a list as it is; anything else counts as an empty list.
QVariantList ValoresComoLista(const QVariant& values);
// Key values: a list as it is; any other value (NULL or none included) as a one-element list.
QVariantList ChavesComoLista(const QVariant& values);

} // namespace qv
