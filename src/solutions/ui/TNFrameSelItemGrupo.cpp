/*
 * Shows a SelecaoItensGrupo list in a grid. Open gives the selection's dataset dictionary labels,
 * local caption overrides, and read-only fields except SEL, then wraps it in a model ordered by
 * the given columns. Rows whose TIPO is 1 are painted as group headings and the rest in the small
 * font. Close takes the pieces down in reverse order.
 */
#include "solutions/ui/TNFrameSelItemGrupo.h"

#include "framework/NDBGrid.h"
#include "framework/NDataSetModel.h"
#include "framework/NField.h"
#include "solutions/ui/GradeGrupos.h"

#include <QFont>
#include <QVBoxLayout>

namespace qv {

namespace {

// Keys are matched exactly against FieldName(), so fields must come back with these upper-case
// names for the captions to apply.
const std::map<QString, QString> kRotulos = {{"SEL", "Selecionado"},
                                             {"PROD_NOME", "Matéria-Prima"},
                                             {"PROD_MACRONUTR", "Fonte Macro"},
                                             {"PROD_MICRONUTR", "Fonte Micro"},
                                             {"PROD_CUSTO", "Custo"},
                                             {"NUTR_NOME", "Nutriente"},
                                             {"FORM_NOME", "Solução"}};

} // namespace

TNFrameSelItemGrupo::TNFrameSelItemGrupo(const TNContexto& ctx, ListaSelecao lista, QStringList colunas,
                                         QWidget* parent)
    : QWidget(parent), grdSel(new TNDBGrid(this)), m_ctx(ctx), m_lista(std::move(lista)),
      m_colunas(std::move(colunas)), m_sel(ctx.conexao(), m_lista.sql) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  grdSel->setSortOnTitleClick(false);
  grdSel->OnDrawCell = [this](const QModelIndex& i, TNConfig::CellStyle& s) {
    const TNDataSet& ds = m_sel.cdsSel();
    // Active() is checked first because the grid can paint before Open or after Close, when there
    // is no open dataset to read TIPO from.
    if (ds.Active() && ds.valueAt(i.row(), ds.fieldIndex(QStringLiteral("TIPO"))).toInt() == 1)
      grade::estiloCabecalho(*grdSel, s);
    else
      grade::fonte8(s);
  };
  lay->addWidget(grdSel);
}

TNFrameSelItemGrupo::~TNFrameSelItemGrupo() = default;

void TNFrameSelItemGrupo::Open() {
  m_sel.Open(QStringLiteral("TIPO"), m_lista.grupo, QStringLiteral("SEL"), m_lista.item);
  TNDataSet& ds = m_sel.cdsSel();
  // The dictionary is applied first so the captions set below take precedence over it.
  AplicarDicionario(ds, m_ctx.dic());
  for (int i = 0; i < ds.FieldCount(); ++i) {
    TNField& f = ds.Fields(i);
    const auto it = kRotulos.find(f.FieldName());
    if (it != kRotulos.end())
      f.setDisplayLabel(it->second);
    // Only the tick column stays writable.
    f.setReadOnly(f.FieldName() != QLatin1String("SEL"));
  }
  m_model = std::make_unique<TNDataSetModel>(ds);
  m_model->setColumnOrder(m_colunas);
  grdSel->setDataSetModel(m_model.get());
  AjustarLarguras(*grdSel, *m_model);
}

void TNFrameSelItemGrupo::Close() {
  // The grid lets go of the model before the model is destroyed, and the model goes before the
  // dataset it wraps is closed, so no step works on a freed or closed object.
  grdSel->setDataSetModel(nullptr);
  m_model.reset();
  m_sel.Close();
}

} // namespace qv
