/*
 * Supplies a row-set model for grids whose rows may be group headings, and helpers that build and
 * style those grids. ModeloGrupos narrows item flags for heading rows and read-only columns, and
 * decorates the titles of markable columns. The grade functions set which columns show, create the
 * grid, paint heading cells and show the mark-all menu, which hands the choice to the caller's
 * callback.
 */
#include "solutions/ui/GradeGrupos.h"

#include <QBoxLayout>
#include <QCursor>
#include <QLabel>
#include <QHeaderView>
#include <QMenu>

namespace qv {

ModeloGrupos::ModeloGrupos(TNDataSet& ds, QStringList somenteLeitura, std::function<bool(int)> ehCabecalho,
                           QStringList marcaveis, QObject* parent)
    : TNDataSetModel(ds, parent), m_somenteLeitura(std::move(somenteLeitura)),
      m_ehCabecalho(std::move(ehCabecalho)), m_marcaveis(std::move(marcaveis)) {}

// Heading rows lose both editing and enabling; other cells lose only editing, and only when their
// field is in the read-only list, compared without regard to case.
Qt::ItemFlags ModeloGrupos::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = TNDataSetModel::flags(index);
  if (!index.isValid())
    return f;
  if (cabecalho(index.row()))
    return f & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled);
  const TNField* fld = fieldOfColumn(index.column());
  if (fld && m_somenteLeitura.contains(fld->FieldName(), Qt::CaseInsensitive))
    f &= ~Qt::ItemIsEditable;
  return f;
}

bool ModeloGrupos::marcavel(int column) const {
  const TNField* f = fieldOfColumn(column);
  return f && m_marcaveis.contains(f->FieldName(), Qt::CaseInsensitive);
}

QVariant ModeloGrupos::headerData(int section, Qt::Orientation o, int role) const {
  // Title styling applies only when a heading predicate was given; otherwise every role falls
  // through to the base model.
  if (o == Qt::Horizontal && m_ehCabecalho) {
    if (role == Qt::ForegroundRole && marcavel(section))
      return QColor(Qt::darkBlue);
    if (role == Qt::FontRole && marcavel(section)) {
      QFont fn;
      fn.setUnderline(true);
      return fn;
    }
    if (role == Qt::BackgroundRole)
      return QColor(Qt::white);
    if (role == Qt::ToolTipRole)
      if (const TNField* f = fieldOfColumn(section); f && dicasTitulo.contains(f->FieldName().toUpper()))
        return dicasTitulo.value(f->FieldName().toUpper());
  }
  return TNDataSetModel::headerData(section, o, role);
}

namespace grade {

void esconderTodos(TNDataSet& ds) {
  for (int i = 0; i < ds.FieldCount(); ++i)
    ds.Fields(i).setVisible(false);
}

TNField& mostrar(TNDataSet& ds, const char* name, const QString& label, int width) {
  TNField& f = ds.FieldByName(QLatin1String(name));
  f.setVisible(true);
  f.setDisplayLabel(label);
  f.setDisplayWidth(width);
  return f;
}

void ajustePrecos(QBoxLayout& linha, QWidget* moeda, QLabel* lblAcresc, QWidget* acresc, QWidget* margem) {
  linha.addWidget(new QLabel(QStringLiteral("Moeda")));
  linha.addWidget(moeda);
  linha.addWidget(lblAcresc);
  linha.addWidget(acresc);
  linha.addWidget(new QLabel(QStringLiteral("Margem (%)")));
  linha.addWidget(margem);
}

TNDBGrid* nova(TNDataSetModel* model, bool readOnly) {
  auto* g = new TNDBGrid;
  g->setDataSetModel(model);
  g->setSortOnTitleClick(false);
  model->setReadOnly(readOnly);
  // Row height follows the grid's font: a font 13 pixels high gives rows of 19.
  g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
  return g;
}

void fonte8(TNConfig::CellStyle& s) {
  s.font.font.setPointSize(8);
}

QColor clarear(const QColor& c) {
  // 30 * 255 / 240 is 31 in integer arithmetic, so lightness 200 becomes 231, and anything above
  // 224 is capped at 255.
  const int l = std::min(255, c.lightness() + 30 * 255 / 240);
  return QColor::fromHsl(c.hslHue(), c.hslSaturation(), l);
}

void estiloCabecalho(const TNDBGrid& g, TNConfig::CellStyle& s) {
  const TNConfig& cfg = g.NConfig();
  const QColor fixa = g.palette().color(QPalette::Button);
  // A cell on either normal band colour gets the lightened button colour; any other background,
  // such as a selected row, gets the plain button colour.
  s.background = (s.background == cfg.bkGridColor1 || s.background == cfg.bkGridColor2) ? clarear(fixa) : fixa;
  s.font.color = cfg.GridFont1.color;
  s.font.font.setBold(true);
  s.font.font.setItalic(true);
  s.font.font.setPointSize(10);
}

void menuMarcarTodos(QWidget* parent, const QString& titulo, const std::function<void(bool)>& marcar) {
  QMenu menu(parent);
  menu.setObjectName(QStringLiteral("menuMarcarTodos"));
  // The disabled first entry serves as the menu's caption.
  menu.addAction(titulo)->setEnabled(false);
  menu.addSeparator();
  menu.addAction(QStringLiteral("Marcar Todos"), parent, [&marcar] { marcar(true); });
  menu.addAction(QStringLiteral("Desmarcar Todos"), parent, [&marcar] { marcar(false); });
  // exec blocks until the menu closes, so the actions capturing marcar by reference never outlive
  // it.
  menu.exec(QCursor::pos());
}

} // namespace grade

} // namespace qv
