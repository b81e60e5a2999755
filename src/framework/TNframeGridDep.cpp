/*
 * Lays out a grid over a centred button bar and keeps the three buttons' enabled state in step
 * with the data source's state and contents. The frame owns the grid's model and rebuilds it on
 * each setDataSet.
 */
#include "framework/TNframeGridDep.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

TNframeGridDep::TNframeGridDep(QWidget* parent) : QWidget(parent) {
  dtsFrame = new TNDataSource(this);
  grid = new TNDBGrid(this);
  btnInc = new QPushButton(QStringLiteral("&Incluir"), this);
  btnEdt = new QPushButton(QStringLiteral("&Editar"), this);
  btnExc = new QPushButton(QStringLiteral("E&xcluir"), this);
  m_barra = new QHBoxLayout;
  m_barra->addStretch();
  for (QPushButton* b : {btnInc, btnEdt, btnExc}) {
    // Keeps Enter in the hosting form from pressing these buttons.
    b->setAutoDefault(false);
    m_barra->addWidget(b);
  }
  m_barra->addStretch();
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid, 1);
  lay->addLayout(m_barra);
  connect(dtsFrame, &TNDataSource::dataChanged, this, &TNframeGridDep::AtualizarBotoes);
  connect(dtsFrame, &TNDataSource::stateChanged, this, &TNframeGridDep::AtualizarBotoes);
  // The double click respects the buttons' state, so it does nothing while editing or on an empty
  // grid.
  connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
    if (btnEdt->isEnabled())
      btnEdt->click();
  });
  AtualizarBotoes();
}

void TNframeGridDep::setDataSet(TNDataSet* ds) {
  // The grid lets go of the old model before that model is destroyed.
  grid->setDataSetModel(nullptr);
  m_model.reset();
  dtsFrame->setDataSet(ds);
  if (ds) {
    m_model = std::make_unique<TNDataSetModel>(*ds);
    // Editing goes through the buttons' actions, never the grid cells.
    m_model->setReadOnly(true);
    grid->setDataSetModel(m_model.get());
    AjustarLarguras(*grid, *m_model);
  }
  AtualizarBotoes();
}

void TNframeGridDep::AtualizarBotoes() {
  const TNDataSet* ds = dtsFrame->DataSet();
  const bool navegando = ds && ds->State() == TNDataSetState::Browse;
  btnInc->setEnabled(navegando);
  // When navegando is true, ds is non-null, so IsEmpty is only called with a dataset.
  btnEdt->setEnabled(navegando && !ds->IsEmpty());
  btnExc->setEnabled(navegando && !ds->IsEmpty());
  emit botoesAtualizados();
}

void TNframeGridDep::adicionarBotao(QPushButton* b) {
  // Index count() - 1 is the trailing stretch, so added buttons go before it and stay centred with
  // the others.
  m_barra->insertWidget(m_barra->count() - 1, b);
}

} // namespace qv
