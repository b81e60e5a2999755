/*
 * Specializes the generic list for raw materials whose query mixes group heading rows, with TIPO
 * equal to ListaProd::kTipoCabecalho, with the raw materials themselves. Headings always pass the
 * filter and are drawn bold and italic on a button-coloured band. They show no cost and turn edit
 * and delete off. formatar reapplies the six visible columns, their titles and order after every
 * open of the dataset.
 */
#include "masterdata/ui/TlstProd.h"

#include "data/CodeTables.h"
#include "masterdata/ListaProd.h"
#include "solutions/SolutionViews.h"

#include <QPointer>
#include <QPushButton>

namespace qv {

namespace {

// Rows outside 0 to RecordCount() - 1 count as not headings.
bool Cabecalho(const TNDataSet& ds, int row) {
  return row >= 0 && row < ds.RecordCount() &&
         ds.valueAt(row, ds.fieldIndex(QStringLiteral("TIPO"))).toInt() == ListaProd::kTipoCabecalho;
}

} // namespace

TlstProd::TlstProd(const TNContexto& ctx, QWidget* parent) : TNdlgLista(ctx, parent) {
  setObjectName(QStringLiteral("lstProd"));
  OrdenarPeloTitulo = false;
  SempreNoFiltro = [](const TNRecord& rec) {
    return rec.value(QStringLiteral("TIPO")).toInt() == ListaProd::kTipoCabecalho;
  };
  const TdlgListaButtonEvent naoNoCabecalho = [](TNdlgLista& lista, TNDataSet&, bool& applied) {
    // On a heading, applied is true and the base does nothing; on a raw material it is false and
    // the base edits or deletes.
    applied = static_cast<TlstProd&>(lista).cabecalhoAtual();
  };
  evtBtnEdt = naoNoCabecalho;
  evtBtnExc = naoNoCabecalho;
  connect(cdsMestre, &TNDataSet::scrolled, this, &TlstProd::AtualizarBotoes);
  // After every opening (the list reopens after each record form), over the dictionary's.
  cdsMestre->events.AfterOpen = [this, prev = cdsMestre->events.AfterOpen](TNDataSet& ds) {
    if (prev)
      prev(ds);
    formatar();
  };
  grdMestre->OnDrawCell = [this](const QModelIndex& index, TNConfig::CellStyle& s) {
    if (!Cabecalho(*cdsMestre, index.row())) {
      s.font.font.setPointSize(8);
      return;
    }
    const TNConfig& cfg = grdMestre->NConfig();
    s.font.font.setBold(true);
    s.font.font.setItalic(true);
    s.font.font.setPointSize(10);
    s.font.color = cfg.GridFont1.color;
    const QColor fixa = grdMestre->palette().color(QPalette::Button);
    // Rows painted in either alternating grid colour get the button colour 30 lightness points
    // darker, never below 0. Any other background takes the plain button colour.
    const bool destacada = s.background == cfg.bkGridColorA || s.background == cfg.bkGridColorB;
    s.background =
        destacada ? QColor::fromHsl(fixa.hslHue(), fixa.hslSaturation(), std::max(0, fixa.lightness() - 30))
                  : fixa;
  };
}

void TlstProd::Preparar(const TNdlgFichaClass* ficha) {
  TNdlgLista::Preparar(QStringLiteral("Cadastro de Matérias-Primas"), ListaProd::kSql, ficha,
                       &contexto().dic(), QStringLiteral("Prod_Id"));
  // Six columns: wide enough to read a name, its supplier and its cost.
  setMinimumSize(640, 400);
  // Only grows the window: a size already larger than 760 by 520 is kept.
  resize(std::max(width(), 760), std::max(height(), 520));
}

void TlstProd::formatar() {
  if (!cdsMestre->Active())
    return;
  TNDataSet& ds = *cdsMestre;
  for (int i = 0; i < ds.FieldCount(); ++i)
    ds.Fields(i).setVisible(false);
  const QList<QPair<const char*, QString>> colunas = {
      {"PROD_NOME", QStringLiteral("Matéria Prima")},    {"PROD_COD", QStringLiteral("Código")},
      {"FORN_RS", QStringLiteral("Fornecedor")},         {"PROD_CUSTO", QStringLiteral("Custo ($/t)")},
      {"PROD_MACRONUTR", QStringLiteral("Fonte Macro")}, {"PROD_MICRONUTR", QStringLiteral("Fonte Micro")}};
  QStringList ordem;
  for (const auto& [nome, titulo] : colunas) {
    TNField& f = ds.FieldByName(QLatin1String(nome));
    f.setVisible(true);
    f.setDisplayLabel(titulo);
    ordem << QLatin1String(nome);
  }
  ds.FieldByName(QStringLiteral("PROD_CUSTO")).OnGetText = [](const TNField& f, bool) {
    // Heading rows have no cost, so the cell stays empty instead of showing a currency text.
    if (f.DataSet().FieldByName(QStringLiteral("TIPO")).Value().toInt() == ListaProd::kTipoCabecalho)
      return QString();
    return TextoMoeda(f.Value(), f.DataSet().FieldByName(QStringLiteral("PROD_MOEDA")).Value());
  };
  model->setColumnOrder(ordem);
  // layoutChanged is emitted so the view takes the new visibility, titles and order before the
  // widths are fitted.
  emit ds.layoutChanged();
  AjustarLarguras(*grdMestre, *model);
}

void TlstProd::exb(const TNdlgFichaClass* ficha, QWidget* parent) {
  QPointer<TlstProd> dlg = new TlstProd(ficha->contexto(), parent);
  const std::unique_ptr<TlstProd> owner(dlg.data());
  dlg->Preparar(ficha);
  dlg->exec();
  if (dlg)
    dlg->cdsMestre->Close();
}

bool TlstProd::cabecalhoAtual() const {
  return cdsMestre->Active() && Cabecalho(*cdsMestre, cdsMestre->RecNo());
}

void TlstProd::AtualizarBotoes() {
  TNdlgLista::AtualizarBotoes();
  // The base decides first; on a heading, edit and delete are then turned off whatever it set.
  if (cabecalhoAtual()) {
    btnEdt->setEnabled(false);
    btnExc->setEnabled(false);
  }
}

} // namespace qv
