/*
 * Shows, inside a framed panel, either an infeasibility explanation with one button per proposed
 * change, or a plain text when there is no conflict. Each mostrar throws away the previous content
 * widget and builds a new one. The panel hides itself whenever there is nothing to show.
 */
#include "solutions/ui/PainelInviabilidade.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

PainelInviabilidade::PainelInviabilidade(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  m_lay = new QVBoxLayout(this);
  hide();
}

void PainelInviabilidade::limpar() {
  // Deleting the content widget also deletes the label and buttons it parents, so their pointers
  // are cleared rather than left dangling.
  delete m_conteudo;
  m_conteudo = nullptr;
  lblTexto = nullptr;
  botoes.clear();
  hide();
}

void PainelInviabilidade::mostrar(const ExplicacaoInviavel& e, const QString& semConflito) {
  limpar();
  // With nothing to show, the panel stays hidden after limpar.
  if (!e.inviavel && semConflito.isEmpty())
    return;
  m_conteudo = new QWidget(this);
  auto* v = new QVBoxLayout(m_conteudo);
  v->setContentsMargins(0, 0, 0, 0);
  lblTexto = new QLabel(e.inviavel ? e.cabecalho().trimmed() : semConflito, m_conteudo);
  lblTexto->setWordWrap(true);
  lblTexto->setTextInteractionFlags(Qt::TextSelectableByMouse);
  v->addWidget(lblTexto);
  for (const AlteracaoProposta& a : e.alteracoes) {
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("  - ") + a.frase, m_conteudo), 1);
    // The bound goes into the editor; the user optimises when ready.
    auto* b = new QPushButton(QStringLiteral("Aplicar mudança"), m_conteudo);
    // The button never becomes a dialog's default button when it takes focus, so Enter does not
    // apply a change.
    b->setAutoDefault(false);
    // The change is captured by value, so each button applies its own. The button is disabled only
    // when aoAplicar is set and returns true, so a refused change can be tried again.
    connect(b, &QPushButton::clicked, this, [this, a, b] {
      if (aoAplicar && aoAplicar(a)) {
        b->setEnabled(false);
        b->setText(QStringLiteral("Mudança aplicada"));
      }
    });
    h->addWidget(b);
    v->addLayout(h);
    botoes.push_back(b);
  }
  if (e.custoConhecido)
    v->addWidget(new QLabel(e.custoTexto, m_conteudo));
  m_lay->addWidget(m_conteudo);
  show();
}

} // namespace qv
