/*
 * Builds a TNDataSetModel over the data source's dataset and hands it to the grid. The model is
 * rebuilt when the source moves to a different dataset, and again whenever setDataSource is
 * called.
 */
#include "framework/NDBGridPanel.h"

#include <QVBoxLayout>

namespace qv {

TNDBGridPanel::TNDBGridPanel(QWidget* parent) : QFrame(parent), m_grid(new TNDBGrid(this)) {
  resize(329, 145);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 0, 4);
  layout->setSpacing(0);
  layout->addWidget(m_grid, 1);
  m_grid->setObjectName(QStringLiteral("Grid"));
}

// The grid goes before its model.
TNDBGridPanel::~TNDBGridPanel() {
  m_grid->setDataSetModel(nullptr);
}

void TNDBGridPanel::setDataSource(TNDataSource* src) {
  // Only this panel's connections to the previous source are dropped.
  if (m_src)
    disconnect(m_src, nullptr, this, nullptr);
  m_src = src;
  if (src)
    connect(src, &TNDataSource::stateChanged, this, [this] {
      // stateChanged fires on every state change, so the model is rebuilt only when the dataset
      // itself has changed.
      if (!m_model || m_model->dataSet() != m_src->DataSet())
        montarModelo();
    });
  montarModelo();
  dataSourceChanged();
}

void TNDBGridPanel::setGridReadOnly(bool on) {
  m_readOnly = on;
  if (m_model)
    m_model->setReadOnly(on);
}

void TNDBGridPanel::montarModelo() {
  // The grid lets go of the old model before the unique_ptr destroys it.
  m_grid->setDataSetModel(nullptr);
  m_model.reset();
  TNDataSet* ds = m_src ? m_src->DataSet() : nullptr;
  if (!ds)
    return;
  m_model = std::make_unique<TNDataSetModel>(*ds);
  m_model->setReadOnly(m_readOnly);
  m_model->setPostOnEdit(false); // the panel's OK button saves the row
  m_grid->setDataSetModel(m_model.get());
}

} // namespace qv
