#include "solutions/ui/TfchRelFormNutr.h"

#include "solutions/RelFormNutrSel.h"

#include <QVBoxLayout>

namespace qv {

TfchRelFormNutr::TfchRelFormNutr(const TNContexto& ctx, int formId, QWidget* parent)
    : TNdlgFicha(ctx, parent), m_sel(std::make_unique<RelFormNutrSel>(ctx.conexao(), formId)) {
  setWindowTitle(QStringLiteral("Nutrientes da Formulação"));
  m_sel->Abrir();
  dtsMestre->setDataSet(&m_sel->sdRFN());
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
          return s->cabecalho(r) ? QString()
                                 : (s->obrigatorio(r) ? QStringLiteral("Sim") : QStringLiteral("Não"));
        }
      }};
  grid = new TRelFormSelGrid(m_sel->sdRFN(), std::move(f), this);
  grid->setColumnWidth(1, 190);
  grid->setColumnWidth(2, 80);
  corpo->addWidget(grid);
  btnApl->hide();
  // A refused row keeps the window open with the ticks as they were.
  btnOk->OnAction = [this] {
    if (salvar())
      done(QDialog::Accepted);
  };
  resize(440, 460);
}

TfchRelFormNutr::~TfchRelFormNutr() = default;

bool TfchRelFormNutr::salvar() {
  try {
    m_sel->Salvar();
    return true;
  } catch (const EDatabaseError& e) {
    prompter().error(Dic ? Dic->GetErrMsg(e.message(), m_sel->ultimaGravacao()) : e.message());
    return false;
  }
}

bool TfchRelFormNutr::Exb(const TNContexto& ctx, int formId, QWidget* parent) {
  const auto dlg = std::make_unique<TfchRelFormNutr>(ctx, formId, parent);
  return dlg->exec() == QDialog::Accepted;
}

} // namespace qv
