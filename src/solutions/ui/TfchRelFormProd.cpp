/*
 * Builds the raw-material chooser. A RelFormProdSel for the solution and client feeds a one-column
 * grid, where heading rows are shown as "Grupo: " plus their name. An optional callback opens the
 * client's library. Its button shows only when the callback is set, offers to save pending ticks
 * first, and rereads the list when the callback reports a change. exb shows the dialog through
 * exibir, so a save made while it was open also counts as success.
 */
#include "solutions/ui/TfchRelFormProd.h"

#include "solutions/RelFormProdSel.h"

#include <QPushButton>

namespace qv {

TfchRelFormProd::TfchRelFormProd(const TNContexto& ctx, int formId, int cliId, QWidget* parent,
                                 SelecionarBiblioteca selecionarBiblioteca)
    : TfchSelecao(ctx, parent), m_sel(std::make_unique<RelFormProdSel>(ctx.conexao(), formId, cliId)),
      m_selecionarBiblioteca(std::move(selecionarBiblioteca)) {
  setWindowTitle(QStringLiteral("Matérias-Primas da Solução"));
  m_sel->Abrir();
  RelFormProdSel* s = m_sel.get();
  montar(*m_sel, m_sel->cdsRFP(),
         {[s] { return s->count(); },
          [s](int r) { return s->cabecalho(r); },
          [s](int r) { return s->selecionado(r); },
          [s](int r) { return s->alternar(r); },
          {QStringLiteral("Matéria-Prima")},
          [s](int r, int) { return s->cabecalho(r) ? QStringLiteral("Grupo: ") + s->nome(r) : s->nome(r); }});
  btnSelCliProd = botaoNaBarra(QStringLiteral("Selecionar Matérias-Primas do Cliente"));
  btnSelCliProd->setVisible(static_cast<bool>(m_selecionarBiblioteca));
  connect(btnSelCliProd, &QPushButton::clicked, this, &TfchRelFormProd::SelecionarMateriasPrimasCliente);
  // The window is wider when the library button takes room in the bar.
  resize(m_selecionarBiblioteca ? 560 : 420, 520);
}

TfchRelFormProd::~TfchRelFormProd() = default;

bool TfchRelFormProd::exb(const TNContexto& ctx, int formId, int cliId, QWidget* parent,
                          const SelecionarBiblioteca& selecionarBiblioteca) {
  return std::make_unique<TfchRelFormProd>(ctx, formId, cliId, parent, selecionarBiblioteca)->exibir();
}

bool TfchRelFormProd::ConfirmarSalvarAntesBiblioteca() {
  return confirmarSalvarAntes(QString::fromUtf8(kMsgSalvarAntes));
}

void TfchRelFormProd::Reabrir() {
  m_sel->Abrir();
}

void TfchRelFormProd::SelecionarMateriasPrimasCliente() {
  // With no callback, a cancelled question or a refused save, the dialog is left exactly as it
  // was.
  if (!m_selecionarBiblioteca || !ConfirmarSalvarAntesBiblioteca())
    return;
  if (m_selecionarBiblioteca(m_sel->cliId(), this))
    Reabrir();
}

} // namespace qv
