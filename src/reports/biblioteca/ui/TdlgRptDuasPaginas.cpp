/*
 * A two-tab dialog whose subclass fills page 0 and then page 1 through montarPagina, and supplies
 * conferir. The four navigation buttons are created without a parent, and each is placed on one
 * page when that page is filled. Next and previous only switch tabs. OK goes through accept, which
 * closes the dialog only when conferir passes.
 */
#include "reports/biblioteca/ui/TdlgRptDuasPaginas.h"

#include "data/Prompter.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {

TdlgRptDuasPaginas::TdlgRptDuasPaginas(const TNContexto& ctx, const QString& caption, QWidget* parent)
    : QDialog(parent), m_ctx(ctx) {
  setWindowTitle(caption);
  setMinimumSize(560, 480);
  resize(600, 540);
  pgc = new QTabWidget(this);
  // Each page gets its vertical layout now. montarPagina later fetches it back through layout().
  for (QWidget*& p : m_paginas) {
    p = new QWidget;
    new QVBoxLayout(p);
  }
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"));
  btnProximo = new QPushButton(QStringLiteral("Próximo >>"));
  btnAnterior = new QPushButton(QStringLiteral("<< Anterior"));
  btnOk = new QPushButton(QStringLiteral("OK"));
  // The default button, so Enter also goes through the check in accept.
  btnOk->setDefault(true);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(pgc);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnProximo, &QPushButton::clicked, this, [this] { pgc->setCurrentIndex(1); });
  connect(btnAnterior, &QPushButton::clicked, this, [this] { pgc->setCurrentIndex(0); });
  // Connected to the override, not to QDialog::accept, so conferir always runs on OK.
  connect(btnOk, &QPushButton::clicked, this, &TdlgRptDuasPaginas::accept);
}

void TdlgRptDuasPaginas::montarPagina(int pagina, QWidget* conteudo, const QString& titulo, const Selecao& sel) {
  // pagina must be 0 or 1, the size of m_paginas.
  QWidget* p = m_paginas[pagina];
  auto* lay = static_cast<QVBoxLayout*>(p->layout());
  lay->addWidget(conteudo, 1);
  auto* botoes = new QHBoxLayout;
  // Page 0 takes Cancelar and Próximo, and page 1 takes Anterior and OK.
  botoes->addWidget(pagina == 0 ? btnCancelar : btnAnterior);
  botoes->addStretch();
  // The three selection buttons appear only when sel.tudo is set. limpar and inverter are then
  // connected as well.
  if (sel.tudo)
    for (const auto& [texto, acao] : {std::pair{QStringLiteral("Selecionar Tudo"), sel.tudo},
                                      std::pair{QStringLiteral("Limpar Seleção"), sel.limpar},
                                      std::pair{QStringLiteral("Inverter Seleção"), sel.inverter}}) {
      auto* b = new QPushButton(texto);
      connect(b, &QPushButton::clicked, this, acao);
      botoes->addWidget(b);
    }
  botoes->addStretch();
  botoes->addWidget(pagina == 0 ? btnProximo : btnOk);
  lay->addLayout(botoes);
  // The tab is added only while the count is at most pagina. Page 0 must be filled first, or page
  // 1 would become the first tab.
  if (pgc->count() <= pagina)
    pgc->addTab(p, titulo);
}

bool TdlgRptDuasPaginas::faltando(const QString& mensagem, int pagina) {
  m_ctx.prompter().warning(mensagem);
  pgc->setCurrentIndex(pagina);
  // Returns false so that conferir can return this call directly.
  return false;
}

void TdlgRptDuasPaginas::accept() {
  if (conferir())
    QDialog::accept();
}

} // namespace qv
