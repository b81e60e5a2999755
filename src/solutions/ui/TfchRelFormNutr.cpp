/*
 * Builds the nutrient chooser. It opens a RelFormNutrSel for the solution and gives the grid
 * lambdas that read and toggle that chooser's rows. The TfchSelecao base then saves the ticks on
 * OK or drops them. Exb shows the dialog modally and reports whether OK closed it.
 */
#include "solutions/ui/TfchRelFormNutr.h"

#include "solutions/RelFormNutrSel.h"

namespace qv {

TfchRelFormNutr::TfchRelFormNutr(const TNContexto& ctx, int formId, QWidget* parent)
    : TfchSelecao(ctx, parent), m_sel(std::make_unique<RelFormNutrSel>(ctx.conexao(), formId)) {
  setWindowTitle(QStringLiteral("Nutrientes da Formulação"));
  m_sel->Abrir();
  RelFormNutrSel* s = m_sel.get();
  TRelFormSelGrid::Fonte f{
      [s] { return s->count(); },
      [s](int r) { return s->cabecalho(r); },
      [s](int r) { return s->selecionado(r); },
      [s](int r) { return s->alternar(r); },
      {QStringLiteral("Nutriente"), QStringLiteral("Abreviação"), QStringLiteral("Obrigatório")},
      [s](int r, int c) -> QString {
        switch (c) {
        case 0:
          return s->nome(r);
        case 1:
          return s->abreviacao(r);
        default:
          // Heading rows leave the third column blank; the other rows show Sim or Não from
          // obrigatorio.
          return s->cabecalho(r) ? QString()
                                 : (s->obrigatorio(r) ? QStringLiteral("Sim") : QStringLiteral("Não"));
        }
      }};
  montar(*m_sel, m_sel->sdRFN(), std::move(f));
  grid->setColumnWidth(1, 190);
  grid->setColumnWidth(2, 80);
  resize(440, 460);
}

TfchRelFormNutr::~TfchRelFormNutr() = default;

bool TfchRelFormNutr::Exb(const TNContexto& ctx, int formId, QWidget* parent) {
  // The unique_ptr deletes the dialog once exec returns, whatever the answer was.
  const auto dlg = std::make_unique<TfchRelFormNutr>(ctx, formId, parent);
  return dlg->exec() == QDialog::Accepted;
}

} // namespace qv
