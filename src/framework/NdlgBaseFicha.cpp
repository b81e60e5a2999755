#include "framework/NdlgBaseFicha.h"

#include "data/Cnpj.h"
#include "frame/RegistrosRelacionados.h"
#include "framework/MinimizarModal.h"
#include "framework/TdlgDBErro.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace qv {

QVariantList ValoresComoLista(const QVariant& values) {
  return values.typeId() == QMetaType::QVariantList ? values.toList() : QVariantList();
}

QVariantList ChavesComoLista(const QVariant& values) {
  if (values.typeId() == QMetaType::QVariantList)
    return values.toList();
  return {values.isValid() ? values : QVariant()};
}

TNdlgBaseFicha::TNdlgBaseFicha(const TNContexto& ctx, QWidget* parent)
    : QDialog(parent), TNComContexto(ctx), dtsMestre(new TNDataSource(this)), Dic(&ctx.dic()) {}

TNdlgBaseFicha::~TNdlgBaseFicha() = default;

TNSimpleDataSet* TNdlgBaseFicha::mestre() const {
  return qobject_cast<TNSimpleDataSet*>(dtsMestre->DataSet());
}

void TNdlgBaseFicha::BindMestre(TNSimpleDataSet& ds) {
  dtsMestre->setDataSet(&ds);
  ds.events.AfterPost = [this](TNDataSet& d) { cdsAfterPost(d); };
  ds.events.AfterDelete = [this](TNDataSet& d) { cdsAfterDelete(d); };
  ds.events.BeforeDelete = [this](TNDataSet& d) { cdsBeforeDelete(d); };
  ds.events.OnReconcileError = [this](TNDataSet& d, const TNDelta& delta, const EDatabaseError& e,
                                      UpdateKind k) { return sdReconcileError(d, delta, e, k); };
}

void TNdlgBaseFicha::BindDetalhe(TNSimpleDataSet& ds) {
  auto aplicar = [](TNDataSet& d) {
    if (d.ApplyUpdates(-1) > 0 && d.UpdateStatus() != TNUpdateStatus::Unmodified)
      d.Edit();
  };
  ds.events.AfterPost = aplicar;
  ds.events.AfterDelete = aplicar;
  ds.events.OnReconcileError = [this](TNDataSet& d, const TNDelta& delta, const EDatabaseError& e,
                                      UpdateKind k) { return sdReconcileError(d, delta, e, k); };
}

void TNdlgBaseFicha::PrepararDataSet(TDBFormAction action, const QString& keyFields,
                                     const QVariant& keyValues) {
  const QVariantList values = ChavesComoLista(keyValues);
  const QStringList names = SplitNames(keyFields);
  TNSimpleDataSet* ds = mestre();
  if (!ds)
    throw EInvalidOperation(QStringLiteral("Janela Ficha imcompatível com o DataSet"));
  for (qsizetype i = 0; i < names.size(); ++i)
    ds->Params().setValue(names[i], action == TDBFormAction::faInc ? QVariant() : values.value(i));
}

void TNdlgBaseFicha::Salvar() {
  dtsMestre->UpdateRecord();
  if (TNDataSet* ds = dtsMestre->DataSet())
    PostarSeAlterado(*ds);
}

// A CNPJ typed in this change whose check digits do not agree: kept as typed (the user may
// know better, or copy it from a document being corrected) but never passes unnoticed.
// One stored earlier is not told again at every save of its record.
QStringList TNdlgBaseFicha::cnpjsInvalidos(const TNDataSet& ds) {
  QStringList r;
  for (int i = 0; i < ds.FieldCount(); ++i) {
    const TNField& f = ds.Fields(i);
    if (!f.FieldName().endsWith(QLatin1String("_CNPJ"), Qt::CaseInsensitive) || f.IsNull())
      continue;
    const QString cnpj = f.AsString().trimmed();
    if (!cnpj.isEmpty() && f.OldValue().toString().trimmed() != cnpj && !CnpjValido(cnpj))
      r << cnpj;
  }
  return r;
}

void TNdlgBaseFicha::cdsAfterPost(TNDataSet& ds) {
  const TNUpdateStatus kind = ds.UpdateStatus();
  const QStringList cnpjs = cnpjsInvalidos(ds);
  const int errors = ds.ApplyUpdates(-1);
  if (errors == 0) {
    RegistrarSucesso(kind);
    if (isVisible())
      for (const QString& cnpj : cnpjs)
        prompter().warning(QStringLiteral("O CNPJ %1 não confere com os seus dígitos verificadores.\nEle foi "
                                          "gravado como digitado; confira o número.")
                               .arg(TextoCnpj(cnpj)));
  } else {
    RegistrarErro();
    // The refused input stays on screen, still being edited, so it is not lost.
    if (ds.UpdateStatus() != TNUpdateStatus::Unmodified)
      ds.Edit();
  }
  if (maAfterPost && kind != TNUpdateStatus::Unmodified)
    maAfterPost(*this);
}

void TNdlgBaseFicha::cdsAfterDelete(TNDataSet& ds) {
  int errors = 0;
  try {
    errors = ds.ApplyUpdates(-1);
  } catch (...) {
    RegistrarErro();
    throw;
  }
  if (errors == 0)
    RegistrarSucesso(TNUpdateStatus::Deleted);
  else
    RegistrarErro();
}

// The record's name, as the user knows it: its first "…_NOME" column, else "…_RS", after
// the entity the dictionary gives its table ("Matéria-Prima: Ureia").
QString TNdlgBaseFicha::NomeDoRegistro(const TNDataSet& ds, const TNDBDic* dic) {
  // Columns left empty name nothing.
  QStringList colunas;
  for (int i = 0; i < ds.FieldCount(); ++i)
    colunas << (ds.Fields(i).IsNull() ? QString() : ds.Fields(i).FieldName());
  const int i = ColunaQueNomeia(colunas);
  if (i < 0)
    return {};
  const TNField& f = ds.Fields(i);
  const TNDBDicTable* t = dic ? dic->FindTable(f.FieldName().section(QLatin1Char('_'), 0, 0)) : nullptr;
  const QString nome = f.AsString().trimmed();
  return t ? QStringLiteral("%1: %2").arg(t->GetEntity(), nome) : nome;
}

void TNdlgBaseFicha::cdsBeforeDelete(TNDataSet& ds) {
  if (!ConfirmDelete)
    return;
  const QString nome = NomeDoRegistro(ds, Dic);
  QString pergunta = QStringLiteral("Deseja excluir este registro?");
  if (!nome.isEmpty())
    pergunta += QLatin1Char('\n') + nome;
  if (!prompter().askOkCancel(pergunta))
    throw EAbort();
}

TNReconcileAction TNdlgBaseFicha::sdReconcileError(TNDataSet&, const TNDelta& delta, const EDatabaseError& e,
                                                   UpdateKind kind) {
  // Shown or hidden (a list's deletion runs on a hidden form), the refusal is told through
  // the database error dialog with its details.
  // A refused deletion names who still holds the record.
  const QString quem = kind == UpdateKind::Delete
                           ? RegistrosRelacionados(contexto().conexao(), Dic).descrever(e.message())
                           : QString();
  TdlgDBErro::exb(delta, e.message(), Dic, kind, &prompter(), isVisible() ? this : parentWidget(), quem);
  // A refused deletion brings the row back; a refused insert or change keeps the input.
  return kind == UpdateKind::Delete ? TNReconcileAction::Cancel : TNReconcileAction::Skip;
}

void TNdlgBaseFicha::RegistrarSucesso(TNUpdateStatus kind) {
  if (CadRet.DBAction == TDBFormAction::faCon || CadRet.DBAction == TDBFormAction::faErr) {
    if (kind == TNUpdateStatus::Modified)
      CadRet.DBAction = TDBFormAction::faEdt;
    else if (kind == TNUpdateStatus::Inserted)
      CadRet.DBAction = TDBFormAction::faInc;
    else if (kind == TNUpdateStatus::Deleted)
      CadRet.DBAction = TDBFormAction::faExc;
  }
  if (!m_sucesso && kind != TNUpdateStatus::Unmodified) {
    m_sucesso = true;
    m_acaoSucesso = CadRet.DBAction;
  }
  if (CadRet.DBAction != TDBFormAction::faInc && CadRet.DBAction != TDBFormAction::faEdt)
    return;
  TNDataSet* ds = dtsMestre->DataSet();
  auto read = [ds](const QString& names) -> QVariant {
    const QStringList l = SplitNames(names);
    if (l.size() == 1)
      return ds->FieldByName(l[0]).Value();
    QVariantList v;
    for (const QString& n : l)
      v << ds->FieldByName(n).Value();
    return v;
  };
  if (!CadRet.KeyFields.trimmed().isEmpty())
    CadRet.KeyValues = read(CadRet.KeyFields);
  if (!CadRet.Fields.trimmed().isEmpty())
    CadRet.FieldValues = read(CadRet.Fields);
}

void TNdlgBaseFicha::RegistrarErro() {
  CadRet.DBAction = TDBFormAction::faErr;
}

void TNdlgBaseFicha::changeEvent(QEvent* e) {
  MinimizarAplicacaoSeModal(*this, e);
  QDialog::changeEvent(e);
}

} // namespace qv
