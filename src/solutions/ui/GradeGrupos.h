#pragma once

#include "framework/NDBGrid.h"
#include "framework/NDataSetModel.h"

#include <QStringList>
#include <functional>

class QBoxLayout;
class QLabel;
class QWidget;

namespace qv {

// Grids of raw materials under group headings (a solution's rules, a client's library):
// heading rows drawn apart and never edited, columns the user only reads, and "T"/"F"
// columns whose titles, underlined in navy, open a menu that marks or unmarks every row.
class ModeloGrupos : public TNDataSetModel {
public:
  // ehCabecalho: whether a row is a heading (empty: no headings).
  ModeloGrupos(TNDataSet& ds, QStringList somenteLeitura, std::function<bool(int row)> ehCabecalho,
               QStringList marcaveis, QObject* parent);
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  bool marcavel(int column) const;
  bool cabecalho(int row) const { return m_ehCabecalho && m_ehCabecalho(row); }
  // Extra tool tips of column titles, by field name.
  QMap<QString, QString> dicasTitulo;

private:
  QStringList m_somenteLeitura;
  std::function<bool(int)> m_ehCabecalho;
  QStringList m_marcaveis;
};

namespace grade {

// Every column of the rows hidden; then the ones shown, with caption and width (characters).
void esconderTodos(TNDataSet& ds);
TNField& mostrar(TNDataSet& ds, const char* name, const QString& label, int width);

// The boxes of "Ajuste de Preços" in their row: currency, surcharge and margin with captions.
void ajustePrecos(QBoxLayout& linha, QWidget* moeda, QLabel* lblAcresc, QWidget* acresc, QWidget* margem);
// A detail grid over a model: titles do not sort it, rows as high as the font needs.
TNDBGrid* nova(TNDataSetModel* model, bool readOnly);
void fonte8(TNConfig::CellStyle& s);
// The VCL's highlight step: the colour's lightness raised by 30 of 240.
QColor clarear(const QColor& c);
// A heading row: bold italic, size 10, the grid's font colour on the fixed colour (or its
// highlight shade when the row is highlighted).
void estiloCabecalho(const TNDBGrid& g, TNConfig::CellStyle& s);
// The mark-all menu of a column title at the mouse: its caption, "Marcar Todos" and
// "Desmarcar Todos".
void menuMarcarTodos(QWidget* parent, const QString& titulo, const std::function<void(bool marcar)>& marcar);

} // namespace grade

} // namespace qv
