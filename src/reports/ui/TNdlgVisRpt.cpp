/*
 * Shows a paginated report in a modal preview built on QPrintPreviewWidget, with a toolbar for
 * printing, exporting, mailing, zoom modes and page navigation. exb and exb_pasta lay the
 * Relatorio out with Paginador and open the dialog maximised, deleted on close. The preview asks
 * for its pages through paintRequested, which desenhar answers by painting every page with
 * PintorRelatorio. The zoom and page boxes mirror the preview after each previewChanged, and read
 * typed values through numeroDe. m_noTopo and m_seguindoTopo hold the first page's top in view
 * until a navigation action or a scroll bar action clears m_noTopo.
 */
#include "reports/ui/TNdlgVisRpt.h"

#include "reports/Paginador.h"
#include "reports/PintorRelatorio.h"
#include "reports/TNdtmRptExpRB.h"

#include <QAction>
#include <QGraphicsView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

void prepararImpressora(QPrinter& printer, const RelatorioPaginado& rpt) {
  // The pages carry their own margins: the printer draws on the whole sheet.
  printer.setFullPage(true);
  // Page size and orientation come from the paginated report with zero margins. Both the preview
  // printer and the printer in Imprimir go through this, so screen and paper share one layout.
  printer.setPageLayout(QPageLayout(rpt.pagina.pageSize(), rpt.pagina.orientation(), QMarginsF()));
  printer.setDocName(rpt.nome);
}

// Only digits count; anything else leaves the box's value unused.
std::optional<int> numeroDe(QString texto) {
  texto.remove(u'%');
  bool ok = false;
  const int v = texto.trimmed().toInt(&ok);
  // Zero and negatives are refused too. For example, "125%" gives 125 and " 3 " gives 3, while
  // "0%", "-2" and "abc" give nullopt, so neither box can apply a zoom or page of zero.
  return ok && v > 0 ? std::optional<int>(v) : std::nullopt;
}

} // namespace

TNdlgVisRpt::TNdlgVisRpt(RelatorioPaginado rpt, QString Nome, Prompter& prompter, Pastas pastas,
                         QWidget* parent)
    : QDialog(parent), m_rpt(std::move(rpt)), m_nome(std::move(Nome)), m_prompter(prompter),
      m_pastas(std::move(pastas)) {
  setWindowTitle(QStringLiteral("Visualização do Relatório"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The preview draws at screen resolution on a heap printer the widget keeps using; Imprimir
  // builds its own HighResolution printer.
  auto* printer = new QPrinter(QPrinter::ScreenResolution);
  prepararImpressora(*printer, m_rpt);
  m_preview = new QPrintPreviewWidget(printer, this);
  // The printer lives as long as the preview that draws on it.
  connect(m_preview, &QObject::destroyed, [printer] { delete printer; });
  m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
  m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
  // desenhar is called for every re-render the preview requests, including the one forced by
  // updatePreview below.
  connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &TNdlgVisRpt::desenhar);
  connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] {
    mostrarZoom();
    mostrarPagina();
  });
  // Both boxes must exist before montarBarra, which sizes them and places them in the toolbar.
  // m_status is created only after the bar, so mostrarPagina and irParaPagina test it before use.
  m_zoom = new QLineEdit(this);
  m_pagina = new QLineEdit(this);
  montarBarra();
  layout->addWidget(m_preview, 1);
  m_status = new QStatusBar(this);
  layout->addWidget(m_status);
  // Rendering now gives the first mostrarZoom and mostrarPagina a real zoom factor and page count
  // to show.
  m_preview->updatePreview();
  mostrarZoom();
  mostrarPagina();
}

void TNdlgVisRpt::montarBarra() {
  auto* barra = new QToolBar(this);
  // The dialog's layout is still empty here, so the bar comes first, above the preview and status
  // bar added after montarBarra returns.
  layout()->addWidget(barra);
  // Each action is also recorded in m_acoes, so acao(texto) and the loop at the end of this method
  // can find it by its visible text.
  auto acao = [&](const QString& texto, const QString& dica, QStyle::StandardPixmap icone, auto fn) {
    QAction* a = barra->addAction(style()->standardIcon(icone), texto, this, fn);
    a->setToolTip(dica);
    m_acoes << a;
  };
  acao(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), QStyle::SP_DialogSaveButton,
       [this] { Imprimir(); });
  acao(QStringLiteral("Salvar"), QStringLiteral("Exportar relatório"), QStyle::SP_DialogSaveButton,
       [this] { Salvar(); });
  acao(QStringLiteral("Enviar por e-mail"), QStringLiteral("Enviar por e-mail"), QStyle::SP_ArrowRight,
       [this] { EnviarPorEmail(); });
  barra->addSeparator();
  acao(QStringLiteral("Página Inteira"), QStringLiteral("Visualizar página inteira"),
       QStyle::SP_TitleBarNormalButton, [this] { m_preview->fitInView(); });
  acao(QStringLiteral("Largura da Página"), QStringLiteral("Visualizar largura de página"),
       QStyle::SP_TitleBarMaxButton, [this] { m_preview->fitToWidth(); });
  acao(QStringLiteral("Página 100%"), QStringLiteral("Visualizar em 100%"), QStyle::SP_FileIcon, [this] {
    // The fit modes are left for a fixed factor of 1.0, the page at its natural size.
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(1.0);
  });
  barra->addSeparator();
  // Four characters hold a value such as "125%"; with the sign, nothing above 999% can be typed.
  m_zoom->setMaxLength(4);
  m_zoom->setMaximumWidth(60);
  connect(m_zoom, &QLineEdit::editingFinished, this, &TNdlgVisRpt::aplicarZoom);
  barra->addWidget(m_zoom);
  acao(QStringLiteral("Primeira Página"), QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward,
       [this] { irPara(1); });
  acao(QStringLiteral("Página Anterior"), QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward,
       [this] { irPara(m_preview->currentPage() - 1); });
  m_pagina->setMaxLength(5);
  m_pagina->setMaximumWidth(60);
  // Listening to both signals moves the page while typing; irParaPagina ignores partial, unchanged
  // or out-of-range values, so typing "1" then "12" in a 5-page report stays on page 1.
  connect(m_pagina, &QLineEdit::textEdited, this, &TNdlgVisRpt::irParaPagina);
  connect(m_pagina, &QLineEdit::editingFinished, this, &TNdlgVisRpt::irParaPagina);
  barra->addWidget(m_pagina);
  acao(QStringLiteral("Próxima Página"), QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward,
       [this] { irPara(m_preview->currentPage() + 1); });
  acao(QStringLiteral("Última Página"), QStringLiteral("Última página"), QStyle::SP_MediaSkipForward,
       [this] { irPara(m_preview->pageCount()); });
  barra->addSeparator();
  acao(QStringLiteral("Fechar"), QStringLiteral("Fecha janela"), QStyle::SP_DialogCloseButton,
       [this] { reject(); });
  // The four navigation actions also refresh the page box and status after moving. They are
  // matched by text, so renaming any of them above must be repeated here.
  for (QAction* a : m_acoes)
    if (a->text() == QStringLiteral("Primeira Página") || a->text() == QStringLiteral("Página Anterior") ||
        a->text() == QStringLiteral("Próxima Página") || a->text() == QStringLiteral("Última Página")) {
      connect(a, &QAction::triggered, this, &TNdlgVisRpt::mostrarPagina);
    }
}

QAction* TNdlgVisRpt::acao(const QString& texto) const {
  // A linear search by visible text: the first match wins, and nullptr means no action has that
  // text.
  for (QAction* a : m_acoes)
    if (a->text() == texto)
      return a;
  return nullptr;
}

QString TNdlgVisRpt::textoStatus() const {
  // For example, the third page of seven reads "Página 3 de 7".
  return QStringLiteral("Página %1 de %2").arg(m_preview->currentPage()).arg(m_preview->pageCount());
}

void TNdlgVisRpt::desenhar(QPrinter* printer) {
  // The painter is opened on the printer the preview hands in, and every page is painted on each
  // request.
  QPainter p(printer);
  PintorRelatorio::pintarTodas(p, *printer, m_rpt);
}

void TNdlgVisRpt::mostrarZoom() {
  // A factor of 1.25 is shown as "125%", and 0.504 is rounded to "50%".
  m_zoom->setText(QString::number(qRound(m_preview->zoomFactor() * 100)) + u'%');
}

void TNdlgVisRpt::mostrarPagina() {
  m_pagina->setText(QString::number(m_preview->currentPage()));
  if (m_status)
    m_status->showMessage(textoStatus());
}

void TNdlgVisRpt::aplicarZoom() {
  const auto v = numeroDe(m_zoom->text());
  // Comparing with the shown percentage keeps Enter on unchanged text from switching a fit mode to
  // custom zoom. mostrarZoom then rewrites the box in every case, so invalid text is replaced by
  // the current zoom.
  if (v && *v != qRound(m_preview->zoomFactor() * 100)) {
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(*v / 100.0);
  }
  mostrarZoom();
}

void TNdlgVisRpt::irParaPagina() {
  const auto v = numeroDe(m_pagina->text());
  // A valid number beyond pageCount, or the current page, changes nothing, and the box keeps what
  // was typed.
  if (v && *v != m_preview->currentPage() && *v <= m_preview->pageCount()) {
    irPara(*v);
    if (m_status)
      m_status->showMessage(textoStatus());
  }
}

void TNdlgVisRpt::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The QGraphicsView is the preview's internal child; if it is not found, nothing follows the
  // top. m_seguindoTopo makes the three connections once per dialog, however often it is shown.
  if (auto* vista = m_preview->findChild<QGraphicsView*>(); vista && !m_seguindoTopo) {
    // A report is read from its title: until the user moves through it, every refit of the
    // page (the window settling its size) keeps the first page's top in view, where the
    // preview itself would centre the page.
    m_seguindoTopo = true;
    QScrollBar* barra = vista->verticalScrollBar();
    // A refit changes the scroll range; while m_noTopo holds, the view is snapped to the new
    // minimum, the first page's top.
    connect(barra, &QScrollBar::rangeChanged, this, [this, barra](int minimo, int) {
      if (m_noTopo)
        barra->setValue(minimo);
    });
    connect(barra, &QScrollBar::valueChanged, this, [this, barra](int valor) {
      if (m_noTopo && valor != barra->minimum())
        barra->setValue(barra->minimum());
    });
    // actionTriggered comes only from user actions on the bar, not from the setValue calls above,
    // so only the user's scrolling releases the top.
    connect(barra, &QScrollBar::actionTriggered, this, [this] { m_noTopo = false; });
  }
  // Every show refits to the page width and returns to the top before the zoom box is refreshed.
  m_preview->fitToWidth();
  irParaOTopo();
  mostrarZoom();
}

// The user moves through the report: the view no longer holds the first page's top.
void TNdlgVisRpt::irPara(int pagina) {
  // m_noTopo is cleared first; otherwise the valueChanged handler would pull the view back to the
  // first page's top as soon as the page changed.
  m_noTopo = false;
  m_preview->setCurrentPage(pagina);
}

void TNdlgVisRpt::irParaOTopo() {
  if (auto* vista = m_preview->findChild<QGraphicsView*>())
    vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->minimum());
  mostrarPagina();
}

void TNdlgVisRpt::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // A fit mode changes the zoom factor when the window is resized, so the box is refreshed to
  // match.
  mostrarZoom();
}

void TNdlgVisRpt::Imprimir() {
  QPrinter printer(QPrinter::HighResolution);
  prepararImpressora(printer, m_rpt);
  // If the print dialog is cancelled, nothing is painted. The QPointer is null if the dialog was
  // destroyed during exec, and deleting null does nothing.
  QPointer<QPrintDialog> dlg = new QPrintDialog(&printer, this);
  if (dlg->exec() == QDialog::Accepted) {
    QPainter p(&printer);
    PintorRelatorio::pintarTodas(p, printer, m_rpt);
  }
  delete dlg;
}

void TNdlgVisRpt::Salvar() {
  TNdtmRptExpRB dtm(m_rpt, m_prompter, m_pastas.exportar, m_pastas.temp);
  // m_nome is offered as the file name, and Pasta is the folder set by exb_pasta, empty when the
  // dialog was opened through exb.
  dtm.Exportar(m_nome, Pasta);
}

void TNdlgVisRpt::EnviarPorEmail() {
  TNdtmRptExpRB dtm(m_rpt, m_prompter, m_pastas.exportar, m_pastas.temp);
  dtm.EnviarEmail();
}

void TNdlgVisRpt::exb(const Relatorio& rpt, const QString& Nome, const QString& ajuda, Prompter& prompter,
                      const Pastas& pastas, QWidget* parent) {
  // exb is exb_pasta with an empty starting folder.
  exb_pasta(rpt, Nome, ajuda, QString(), prompter, pastas, parent);
}

void TNdlgVisRpt::exb_pasta(const Relatorio& rpt, const QString& Nome, const QString& ajuda,
                            const QString& Pasta, Prompter& prompter, const Pastas& pastas, QWidget* parent) {
  // An empty Nome is replaced by a fixed default name, which is then used both for the printer's
  // document name and for saving.
  QPointer<TNdlgVisRpt> dlg =
      new TNdlgVisRpt(Paginador().paginar(rpt), Nome.isEmpty() ? QStringLiteral("Relatório Quorvane") : Nome,
                      prompter, pastas, parent);
  dlg->Pasta = Pasta;
  dlg->setWhatsThis(ajuda);
  // The dialog deletes itself when closed, so nothing here deletes dlg after exec returns.
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowState(Qt::WindowMaximized);
  dlg->exec();
}

} // namespace qv
