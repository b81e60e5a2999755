#pragma once

#include <QDialog>

class QTextBrowser;

namespace qv {

// The program's own help, read from the HTML pages beside it; no browser needed.
class TfrmAjuda : public QDialog {
  Q_OBJECT
public:
  TfrmAjuda(const QString& dirHelp, QWidget* parent = nullptr);
  // The start page; empty when the help is not installed.
  static QString indice(const QString& dirHelp);
  QString paginaAtual() const;

private:
  QTextBrowser* m_browser = nullptr;
};

} // namespace qv
