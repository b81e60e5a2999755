/*
 * Runs a parameterised statement into a dataset with an extra tick column and shows it in a grid
 * where only that column can be edited. After OK, the ticked rows are read back either as keys and
 * joined names or as copied rows. Exb builds, opens and runs the dialog, then reads the selection
 * before the dialog is destroyed. Reading is done in the statement's order by clearing any user
 * sort while it lasts.
 */
#include "framework/TNdlgListaMultiSel.h"

#include "framework/NDBGrid.h"
#include "framework/NDataSetModel.h"
#include "framework/NLoopDataSet.h"
#include "framework/NSimpleDataSet.h"
#include "framework/Tfm2btnHorz.h"
#include "framework/TfmGridMultiSel.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {

// Serves as both the tick field's name and its caption.
const QString kSel = QStringLiteral("SEL");

// The statement's order, whatever column the user sorted the grid by.
class OrdemOriginal {
public:
  // Saves the current sort and clears it. The destructor puts it back, so the grid's order is
  // restored even when reading throws.
  explicit OrdemOriginal(TNDataSet& ds) : m_ds(ds), m_indice(ds.IndexFieldNames()) {
    m_ds.setIndexFieldNames({});
  }
  ~OrdemOriginal() { m_ds.setIndexFieldNames(m_indice); }
  OrdemOriginal(const OrdemOriginal&) = delete;
  OrdemOriginal& operator=(const OrdemOriginal&) = delete;

private:
  TNDataSet& m_ds;
  QString m_indice;
};

void copiarEstrutura(const TNDataSet& origem, TNDataSet& destino) {
  for (int i = 0; i < origem.FieldCount(); ++i) {
    const TNFieldDef& d = origem.def(i);
    // Each field is copied by name, type, size and scale as a plain data field.
    destino.AddField(d.name, d.type, d.size, TNFieldKind::Data, d.scale);
  }
}

} // namespace

TNdlgListaMultiSel::TNdlgListaMultiSel(const TNContexto& ctx, const QString& caption, const QString& sql,
                                       const TNParams& params, QWidget* parent)
    : QDialog(parent), TNComContexto(ctx) {
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Lista de Seleção") : caption);
  cdsSel = new TNSimpleDataSet(ctx.conexao(), this);
  cdsSel->setCommandText(sql);
  for (const QString& n : params.names())
    cdsSel->Params().setValue(n, params.value(n));
  // Declared before Abrir opens the dataset, alongside the statement's columns.
  TNField& sel = cdsSel->AddField(kSel, TNFieldType::Boolean, 0, TNFieldKind::InternalCalc);
  sel.setDisplayLabel(kSel);
  sel.setDisplayWidth(4);
  sel.setAlignment(Qt::AlignCenter);
  model = new TNDataSetModel(*cdsSel, this);
  auto* raiz = new QVBoxLayout(this);
  fmGrid = new TfmGridMultiSel(this);
  fmGrid->grdSel->setDataSetModel(model);
  raiz->addWidget(fmGrid);
  fm2btnHorz = new Tfm2btnHorz(this);
  raiz->addWidget(fm2btnHorz);
  connect(fm2btnHorz->btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(fm2btnHorz->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A starting size only; showEvent sets the width from the columns.
  resize(kLarguraMinimaLista, 400);
}

TNdlgListaMultiSel::~TNdlgListaMultiSel() = default;

TNField& TNdlgListaMultiSel::fldSel() const {
  return cdsSel->FieldByName(kSel);
}

void TNdlgListaMultiSel::Abrir() {
  cdsSel->Open();
  AplicarDicionario(*cdsSel, contexto().dic());
  for (int i = 0; i < cdsSel->FieldCount(); ++i)
    cdsSel->Fields(i).setReadOnly(&cdsSel->Fields(i) != &fldSel());
  AjustarLarguras(*fmGrid->grdSel, *model);
}

void TNdlgListaMultiSel::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The width is recomputed on each showing from the grid's columns plus kLarguraExtra, and the
  // height is kept.
  resize(LarguraLista(*fmGrid->grdSel, kLarguraExtra), height());
}

void TNdlgListaMultiSel::Selecionados(const QString& nameField, const QString& keyField, QString& texts,
                                      TArrayInteger& keys) const {
  // Held for both reads, so keys and names come out in the same statement order.
  const OrdemOriginal ordem(*cdsSel);
  IdsSelecionados(*cdsSel, cdsSel->FieldByName(keyField), fldSel(), keys);
  ListaSelecionados(*cdsSel, cdsSel->FieldByName(nameField), fldSel(), texts, QStringLiteral(", "));
}

void TNdlgListaMultiSel::CopiarSelecionados(TNDataSet& destino) const {
  destino.Close();
  // An existing structure is kept, and then only the fields whose names match in this list are
  // filled.
  if (destino.FieldCount() == 0)
    copiarEstrutura(*cdsSel, destino);
  destino.Open();
  const OrdemOriginal ordem(*cdsSel);
  // Displays bound to the destination are held still while the rows are appended.
  const TNFreezeDisplays congelar(destino);
  TNLoopDataSet(*cdsSel).LoopProc([&] {
    if (!Selecionado(fldSel()))
      return;
    destino.Append();
    for (int i = 0; i < destino.FieldCount(); ++i)
      if (const TNField* f = cdsSel->FindField(destino.Fields(i).FieldName()))
        destino.Fields(i).setValue(f->Value());
    destino.Post();
  });
  // The copy is the table's content, not changes waiting to be written.
  destino.MergeChangeLog();
  // Leaves the destination on its first row.
  destino.First();
}

bool TNdlgListaMultiSel::Exb(const TNContexto& ctx, const QString& caption, QString& texts,
                             TArrayInteger& keys, const QString& nameField, const QString& keyField,
                             const QString& sql, const TNParams& params, QWidget* parent) {
  // The dialog is destroyed on return, so the selection must be read before then.
  const auto dlg = std::make_unique<TNdlgListaMultiSel>(ctx, caption, sql, params, parent);
  dlg->Abrir();
  // Anything but OK returns false and leaves texts and keys untouched.
  if (dlg->exec() != QDialog::Accepted)
    return false;
  // Cleared so that earlier contents do not mix with the new selection.
  texts.clear();
  keys.clear();
  dlg->Selecionados(nameField, keyField, texts, keys);
  return true;
}

bool TNdlgListaMultiSel::Exb(const TNContexto& ctx, const QString& caption, TNDataSet* destino,
                             const QString& sql, const TNParams& params, QWidget* parent) {
  const auto dlg = std::make_unique<TNdlgListaMultiSel>(ctx, caption, sql, params, parent);
  dlg->Abrir();
  if (dlg->exec() != QDialog::Accepted)
    return false;
  // With no destination, OK still returns true and nothing is copied.
  if (destino)
    dlg->CopiarSelecionados(*destino);
  return true;
}

} // namespace qv
