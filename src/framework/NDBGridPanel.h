/*
 * The panel owns the grid's model through a unique_ptr and watches its source through a QPointer,
 * which turns null if the source is deleted. The read-only flag is kept on the panel and reapplied
 * to each new model.
 */
#pragma once

#include "framework/NDBGrid.h"
#include "framework/NDataSource.h"

#include <QFrame>
#include <QPointer>
#include <memory>

namespace qv {

// A panel holding a data grid that fills it, bound to a data source.
class TNDBGridPanel : public QFrame {
  Q_OBJECT
public:
  explicit TNDBGridPanel(QWidget* parent = nullptr);
  ~TNDBGridPanel() override;

  TNDBGrid* Grid() const { return m_grid; }
  TNDataSource* DataSource() const { return m_src; }
  void setDataSource(TNDataSource* src);
  bool GridReadOnly() const { return m_readOnly; }
  void setGridReadOnly(bool on);
  TNConfig& NConfig() const { return m_grid->NConfig(); }
  void setNConfig(TNConfig* config) { m_grid->setNConfig(config); }

protected:
  // Runs at the end of every setDataSource call, once the new model is in place.
  virtual void dataSourceChanged() {}

private:
  void montarModelo();

  TNDBGrid* m_grid;
  QPointer<TNDataSource> m_src;
  std::unique_ptr<TNDataSetModel> m_model;
  bool m_readOnly = false;
};

} // namespace qv
