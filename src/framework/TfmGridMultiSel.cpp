/*
 * Links a grid to two buttons that set the first visible boolean field of its data set on every
 * record, through TNLoopDataSet_BoolSel. The data set is read from the grid's model at each click,
 * so a model set after construction is picked up.
 */
#include "framework/TfmGridMultiSel.h"

#include "framework/NDBGrid.h"
#include "framework/NLoopDataSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

TfmGridMultiSel::TfmGridMultiSel(QWidget* parent) : QWidget(parent) {
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  grdSel = new TNDBGrid(this);
  grdSel->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Rows are picked one at a time in the grid; the multi-selection lives in the boolean column.
  grdSel->setSelectionMode(QAbstractItemView::SingleSelection);
  raiz->addWidget(grdSel);
  auto* botoes = new QHBoxLayout;
  btnSelTodos = new QPushButton(QStringLiteral("Selecionar Todos"), this);
  btnLimparSel = new QPushButton(QStringLiteral("Limpar Seleção"), this);
  for (QPushButton* b : {btnSelTodos, btnLimparSel}) {
    // Not auto-default, so these buttons do not take the default-button role in a dialog.
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  botoes->addStretch();
  raiz->addLayout(botoes);
  connect(btnSelTodos, &QPushButton::clicked, this, &TfmGridMultiSel::SelecionarTodos);
  connect(btnLimparSel, &QPushButton::clicked, this, &TfmGridMultiSel::LimparSelecao);
}

TNDataSet* TfmGridMultiSel::dataSet() const {
  TNDataSetModel* m = grdSel->dataSetModel();
  return m ? m->dataSet() : nullptr;
}

TNField* TfmGridMultiSel::campoSel() const {
  TNDataSet* ds = dataSet();
  for (int i = 0; ds && i < ds->FieldCount(); ++i)
    if (ds->Fields(i).Visible() && ds->Fields(i).DataType() == TNFieldType::Boolean)
      return &ds->Fields(i);
  return nullptr;
}

void TfmGridMultiSel::marcarTodos(bool marcar) {
  TNDataSet* ds = dataSet();
  TNField* sel = campoSel();
  // Does nothing when there is no model, the data set is closed or there is no visible boolean
  // field.
  if (!ds || !ds->Active() || !sel)
    return;
  TNLoopDataSet_BoolSel::SetSel(*ds, *sel, marcar);
}

} // namespace qv
