/*
 * Shows one chart frame in a modal dialog under a toolbar for printing, saving and mailing.
 * Colocar moves the frame into the dialog's layout and records its chart and name, and every
 * toolbar action does nothing until then, checking both the chart pointer and the guarded frame
 * pointer. Printing and saving draw from the frame's data rather than from the widget on screen.
 * Mailing writes a picture into the temporary folder and passes its path to the callback given at
 * construction.
 */
#include "solutions/ui/TdlgVisGrp.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "solutions/ui/GraficoPizza.h"
#include "solutions/ui/GravarGrafico.h"
#include "solutions/ui/TframeGrafico.h"

#include <QChart>
#include <QDir>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

TdlgVisGrp::TdlgVisGrp(const TNContexto& ctx, QString dirTemp,
                       std::function<void(const QString&)> enviarArquivo, QWidget* parent)
    : QDialog(parent), TNComContexto(ctx), barra(new QToolBar(QStringLiteral("Ferramentas"), this)),
      m_dirTemp(std::move(dirTemp)), m_enviarArquivo(std::move(enviarArquivo)) {
  setWindowTitle(QStringLiteral("Quorvane - Visualização do Gráfico"));
  // Adds a maximise button to the dialog's title bar.
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Adds a toolbar action with its tooltip and returns it so the caller can adjust it further.
  const auto acao = [this](const QString& texto, const QString& dica, auto fn) {
    QAction* a = barra->addAction(texto, this, fn);
    a->setToolTip(dica);
    return a;
  };
  acao(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), [this] { Imprimir(); });
  acao(QStringLiteral("Salvar"), QStringLiteral("Salvar gráfico como imagem"), [this] { Salvar(); });
  acao(QStringLiteral("Enviar por e-mail"), QStringLiteral("Enviar por e-mail"), [this] {
    EnviarPorEmail();
  })->setVisible(static_cast<bool>(m_enviarArquivo));
  barra->addSeparator();
  // "Primeira Página" closes the dialog through reject, the same way a cancel does.
  acao(QStringLiteral("Primeira Página"), QStringLiteral("Primeira página"), [this] { reject(); });
  lay->addWidget(barra);
}

void TdlgVisGrp::Colocar(TframeGrafico* frameGrp, const QString& grpNome) {
  m_frame = frameGrp;
  // After reparenting, the dialog owns the frame, and the frame is destroyed with it.
  frameGrp->setParent(this);
  layout()->addWidget(frameGrp);
  Chart = frameGrp->chart();
  GrpNome = grpNome;
}

void TdlgVisGrp::VisGrp(TframeGrafico* frameGrp, const QString& grpNome) {
  Colocar(frameGrp, grpNome);
  // The maximised state is set before exec so that the window first appears maximised.
  setWindowState(windowState() | Qt::WindowMaximized);
  exec();
}

void TdlgVisGrp::Imprimir() {
  if (!Chart || !m_frame)
    return;
  QPrintPreviewDialog previa(this);
  previa.setWindowTitle(QStringLiteral("Imprimir gráfico"));
  // The data is read once, and the lambda takes it by reference; that is sound only because
  // paintRequested fires inside previa.exec(), while dados still lives.
  const DadosGrafico dados = m_frame->dados();
  connect(&previa, &QPrintPreviewDialog::paintRequested, this, [&dados](QPrinter* impressora) {
    QPainter p(impressora);
    // Draws into the page's printable area in device pixels at the printer's resolution, for the
    // preview and for the print.
    DesenharGrafico(dados, p, impressora->pageLayout().paintRectPixels(impressora->resolution()));
  });
  previa.exec();
}

void TdlgVisGrp::Salvar() {
  if (!Chart || !m_frame)
    return;
  Prompter& pr = contexto().prompter();
  // The chart name with ".svg" is offered as the file name.
  const std::optional<QString> escolhido =
      pr.saveFileName(QStringLiteral("Salvar gráfico"), GrpNome + QStringLiteral(".svg"), FiltroGrafico());
  // Covers both a cancelled dialog (no value) and an empty name.
  if (!escolhido || escolhido->isEmpty())
    return;
  try {
    // A write error is shown as a message and the dialog stays open.
    GravarGrafico(m_frame->dados(), ComExtensaoGrafico(*escolhido));
  } catch (const EUserException& e) {
    pr.error(e.message());
  }
}

QString TdlgVisGrp::arquivoEmail() const {
  // The file name is fixed, so each mail overwrites the previous picture.
  return QDir(m_dirTemp).filePath(QStringLiteral("quorvane_grp.png"));
}

void TdlgVisGrp::EnviarPorEmail() {
  if (!Chart || !m_frame || !m_enviarArquivo)
    return;
  try {
    // Creates the temporary folder, along with any missing parents.
    QDir().mkpath(m_dirTemp);
    GravarGrafico(m_frame->dados(), arquivoEmail());
    // The callback gets the path only after the write returns; an EUserException skips it.
    m_enviarArquivo(arquivoEmail());
  } catch (const EUserException& e) {
    contexto().prompter().error(e.message());
  }
}

} // namespace qv
