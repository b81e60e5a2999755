#pragma once

#include "framework/NDataSetModel.h"
#include "framework/TNConfig.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace qv {

// How a column is edited: as text, through a list of its coded texts, or by a check box.
enum class TControlStyle { csSimple, csEllipsis, csPickList, csDataList, csCustom };

class TNDBGrid;

// Paints the cells with the grid's colour scheme and edits coded and yes/no columns
// through a pick list and a check box.
class TNDBGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TNDBGridDelegate(TNDBGrid& grid);

  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& opt,
                   const QModelIndex& index) override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& opt,
                 const QModelIndex& index) override;

private:
  TNDBGrid& m_grid;
  // The text of a cell the dataset refused, put back in the cell's editor for correction.
  mutable QPersistentModelIndex m_recusada;
  mutable QString m_textoRecusado;
};

// A data grid over a dataset model: rows in the colour scheme, a check box on yes/no
// columns, a pick list on coded columns, sorting by a title click, the wheel moving rows.
class TNDBGrid : public QTableView {
  Q_OBJECT
public:
  explicit TNDBGrid(QWidget* parent = nullptr);

  void setDataSetModel(TNDataSetModel* model);
  // Opens a cell's editor again (after its value was refused), unless one is open.
  void editarDeNovo(const QPersistentModelIndex& celula);
  TNDataSetModel* dataSetModel() const { return m_model; }

  // The scheme set on this grid, or else the application's.
  TNConfig& NConfig() const { return m_config ? *m_config : TNConfig::scheme(); }
  void setNConfig(TNConfig* config) { m_config = config; }

  // The list grids paint read-only columns in fixed greys.
  void setReadOnlyGreys(bool on) { m_readOnlyGreys = on; }
  // Off when the hosting form orders the rows itself.
  void setSortOnTitleClick(bool on) { m_sortOnTitleClick = on; }
  // Added to the row number when counting odd and even rows.
  void setZebraOffset(int offset) { m_zebraOffset = offset; }

  TControlStyle ColumnControlStyle(int column) const;
  // The first n columns stay in place while the others scroll sideways.
  void setFixedCols(int n);
  int FixedColsNumber() const { return m_fixas; }
  QTableView* colunasFixas() const { return m_colunasFixas; }

  // The hosting form's own drawing of a cell (fonts, colours), after the scheme's.
  std::function<void(const QModelIndex&, TNConfig::CellStyle&)> OnDrawCell;
  // The scheme's colours and font for a cell as it stands now.
  TNConfig::CellStyle cellStyle(const QModelIndex& index) const;
  // A control shown in a cell takes the cell's colours and font.
  void AplicarEstiloCelula(QWidget& control, const QModelIndex& index) const;
  // Orders the dataset by the column (data and calculated columns only).
  void OrdenarPorTitulo(int column);

protected:
  void wheelEvent(QWheelEvent* event) override;
  // Enter saves the row being edited, Esc drops its changes (outside a cell editor).
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
  void seguirDataSet();

  void montarFixas();
  void ocultarNaoFixas();
  void posicionarFixas();

  TNDataSetModel* m_model = nullptr;
  QTableView* m_colunasFixas = nullptr;
  int m_fixas = 0;
  TNConfig* m_config = nullptr;
  bool m_readOnlyGreys = false;
  bool m_sortOnTitleClick = true;
  int m_zebraOffset = 0;
  int m_coluna = 0; // kept across model resets
};

// Whether a column shows as a check box: a boolean one or a "T"/"F" one.
bool ColunaSimNao(const TNField& field);
// Whether such a cell shows ticked.
bool CelulaMarcada(const QModelIndex& index);
// The stored codes of a coded column's texts (yes/no columns are check boxes instead).
QStringList TextosCodigos(const TNField& field);

// A list window's width: its grid's visible columns plus `extra` for its frame and
// buttons, no narrower than kLarguraMinimaLista and no wider than the screen.
constexpr int kLarguraMinimaLista = 350;
int LarguraLista(const QTableView& grade, int extra);

} // namespace qv
