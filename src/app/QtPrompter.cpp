/*
 * Implements the Prompter interface with Qt message boxes and with input, file, folder and colour
 * dialogs. Every dialog gets its parent from parentWidget and takes the application's display name
 * as its title. Message texts pass through lines so the engine's line breaks display. The three
 * save calls share salvar, which reopens the save dialog until a name is accepted or the dialog is
 * cancelled.
 */
#include "app/QtPrompter.h"

#include "frame/DestinoSaida.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace qv {

namespace {

// The engine's texts break lines with a lone carriage return; Qt wants a line feed.
QString lines(const QString& text) {
  QString t = text;
  // The pair is replaced first, so "\r\n" becomes one line feed and not two.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace('\r', '\n');
  return t;
}

// Falls back to a fixed name when no display name was set.
QString title() {
  return QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Quorvane")
                                                          : QApplication::applicationDisplayName();
}

// The Qt file dialogs return an empty string when cancelled, which becomes an empty optional here.
std::optional<QString> chosen(const QString& path) {
  if (path.isEmpty())
    return std::nullopt;
  return path;
}

// The extension of a filter entry's first pattern: "pdf" for "Arquivo PDF (*.pdf)", none for "(*)".
QString extensaoDoFiltro(const QString& entrada) {
  // Static, so the pattern is built once; captured(1) is empty when nothing matches, and only the
  // first pattern counts, so "(*.csv *.txt)" gives "csv".
  static const QRegularExpression padrao(QStringLiteral("\\*\\.(\\w+)"));
  return padrao.match(entrada).captured(1);
}

} // namespace

// The active modal widget comes before the active window, and the constructor's widget is the last
// resort; m_parent is a QPointer, so it yields null once that widget is deleted, and the dialog is
// then top-level.
QWidget* QtPrompter::parentWidget() const {
  if (QWidget* active = QApplication::activeModalWidget())
    return active;
  if (QWidget* active = QApplication::activeWindow())
    return active;
  return m_parent.data();
}

void QtPrompter::information(const QString& text) {
  QMessageBox::information(parentWidget(), title(), lines(text));
}

void QtPrompter::warning(const QString& text) {
  QMessageBox::warning(parentWidget(), title(), lines(text));
}

void QtPrompter::error(const QString& text) {
  QMessageBox::critical(parentWidget(), title(), lines(text));
}

bool QtPrompter::askYesNo(const QString& text) {
  // No is the default button, so Yes has to be picked explicitly.
  return QMessageBox::question(parentWidget(), title(), lines(text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

bool QtPrompter::warnYesNo(const QString& text) {
  return QMessageBox::warning(parentWidget(), title(), lines(text), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

bool QtPrompter::askOkCancel(const QString& text) {
  return QMessageBox::question(parentWidget(), title(), lines(text), QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Cancel) == QMessageBox::Ok;
}

Prompter::Answer QtPrompter::askYesNoCancel(const QString& text) {
  switch (QMessageBox::question(parentWidget(), title(), lines(text),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                QMessageBox::Cancel)) {
  case QMessageBox::Yes:
    return Answer::Yes;
  case QMessageBox::No:
    return Answer::No;
  // Cancel and any other result, such as closing the box, map to Cancel.
  default:
    return Answer::Cancel;
  }
}

std::optional<QString> QtPrompter::inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(parentWidget(), caption, prompt, QLineEdit::Normal, initial, &ok);
  // ok is false only when the dialog is cancelled; an accepted empty text still returns a value.
  if (!ok)
    return std::nullopt;
  return text;
}

std::optional<QString> QtPrompter::openFileName(const QString& caption, const QString& filter) {
  return chosen(QFileDialog::getOpenFileName(parentWidget(), caption, QString(), filter));
}

std::optional<Prompter::ArquivoSalvo> QtPrompter::salvar(const QString& caption, const QString& suggested,
                                                        const QString& filter, bool confirmar) {
  // The filter is split into entries so that the chosen entry's position can be found.
  const QStringList entradas = filter.split(QStringLiteral(";;"));
  QString inicial = suggested;
  QString entrada;
  for (;;) {
    const auto c = chosen(QFileDialog::getSaveFileName(parentWidget(), caption, inicial, filter, &entrada,
                                                       QFileDialog::DontConfirmOverwrite));
    if (!c)
      return std::nullopt;
    // indexOf gives -1 when the chosen entry is not among them.
    const auto indice = entradas.indexOf(entrada);
    // An entry without one ("Todos os arquivos (*)") leaves the default: the first entry's.
    QString extensao = indice >= 0 ? extensaoDoFiltro(entrada) : QString();
    if (extensao.isEmpty())
      extensao = extensaoDoFiltro(entradas.value(0));
    const QString final = QFileInfo(*c).suffix().isEmpty() && !extensao.isEmpty() ? *c + '.' + extensao : *c;
    if (!confirmar || aceitarDestino(final))
      return ArquivoSalvo{final, static_cast<int>(indice) + 1};
    // A refused name reopens the dialog filled with the final name, so the added extension is
    // visible.
    inicial = final;
  }
}

bool QtPrompter::aceitarDestino(const QString& caminho) {
  // A non-empty text from DestinoSaida means the path is refused; the text is shown as an error
  // and the dialog comes back.
  const QString problema = DestinoSaida().problema(caminho);
  if (!problema.isEmpty()) {
    error(problema);
    return false;
  }
  // A new file is accepted at once; for an existing one, answering No returns false, which makes
  // salvar reopen the dialog.
  return !QFileInfo::exists(caminho) ||
         askYesNo(QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?").arg(caminho));
}

std::optional<QString> QtPrompter::saveFileNameNoConfirm(const QString& caption, const QString& suggested,
                                                         const QString& filter) {
  // With confirmar false, both the path check and the overwrite question are skipped.
  const auto s = salvar(caption, suggested, filter, false);
  return s ? std::optional<QString>(s->caminho) : std::nullopt;
}

std::optional<QString> QtPrompter::openFileNameIn(const QString& caption, const QString& folder,
                                                  const QString& filter) {
  return chosen(QFileDialog::getOpenFileName(parentWidget(), caption, folder, filter));
}

std::optional<QString> QtPrompter::saveFileName(const QString& caption, const QString& suggested,
                                                const QString& filter) {
  const auto s = salvar(caption, suggested, filter, true);
  return s ? std::optional<QString>(s->caminho) : std::nullopt;
}

std::optional<Prompter::ArquivoSalvo> QtPrompter::saveFileNameFiltro(const QString& caption, const QString& suggested,
                                                                   const QString& filter) {
  return salvar(caption, suggested, filter, true);
}

std::optional<unsigned> QtPrompter::colorChoice(unsigned initialRgb) {
  // Cancelling gives an invalid colour.
  const QColor c = QColorDialog::getColor(QColor::fromRgb(initialRgb), parentWidget());
  if (!c.isValid())
    return std::nullopt;
  // The mask drops the alpha byte, so opaque red 0xFFFF0000 is returned as 0xFF0000.
  return static_cast<unsigned>(c.rgb() & 0xFFFFFFu);
}

std::optional<QString> QtPrompter::folderName(const QString& caption, const QString& initial) {
  return chosen(QFileDialog::getExistingDirectory(parentWidget(), caption, initial));
}

} // namespace qv
