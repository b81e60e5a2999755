/*
 * Shows the HTML help in a non-modal QTextBrowser rooted at a help folder. The browser is given
 * that folder as its search path and the pages' CSS file as its default style sheet. indice gives
 * the start page or an empty string, and callers use it to check that the help is installed before
 * building the window.
 */
#include "app/TfrmAjuda.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qv {

QString TfrmAjuda::indice(const QString& dirHelp) {
  // The file name is appended directly, so dirHelp must already end with a path separator.
  const QString path = dirHelp + QStringLiteral("index.html");
  return QFileInfo::exists(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

TfrmAjuda::TfrmAjuda(const QString& dirHelp, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAjuda"));
  setWindowTitle(QStringLiteral("Ajuda do Quorvane"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  m_browser = new QTextBrowser(this);
  m_browser->setObjectName(QStringLiteral("txtAjuda"));
  m_browser->setOpenLinks(true);
  m_browser->setOpenExternalLinks(true);
  // Relative links in the pages resolve against the help folder.
  m_browser->setSearchPaths({dirHelp});
  // The pages' own style sheet: the browser does not follow their link to it.
  QFile css(dirHelp + QStringLiteral("estilo.css"));
  if (css.open(QIODevice::ReadOnly))
    m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
  auto* home = new QPushButton(QStringLiteral("Índice"), this);
  auto* back = new QPushButton(QStringLiteral("Voltar"), this);
  auto* close = new QPushButton(QStringLiteral("Fechar"), this);
  connect(home, &QPushButton::clicked, m_browser, &QTextBrowser::home);
  connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
  // Voltar follows the browser's history: it is disabled on the first page and enabled once there
  // is a page to go back to.
  connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  back->setEnabled(false);
  auto* bar = new QHBoxLayout;
  bar->addWidget(home);
  bar->addWidget(back);
  bar->addStretch();
  bar->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(m_browser, 1);
  // The start page becomes the browser's home, which the Índice button returns to.
  m_browser->setSource(QUrl::fromLocalFile(indice(dirHelp)));
  resize(760, 600);
}

// The page now shown, as a local path, after any links the user followed.
QString TfrmAjuda::paginaAtual() const {
  return m_browser->source().toLocalFile();
}

} // namespace qv
