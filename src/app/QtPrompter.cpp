#include "app/QtPrompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace qv {

namespace {

// The engine's texts break lines with a lone carriage return; Qt wants a line feed.
QString lines(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace('\r', '\n');
  return t;
}

QString title() {
  return QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Quorvane")
                                                          : QApplication::applicationDisplayName();
}

std::optional<QString> chosen(const QString& path) {
  if (path.isEmpty())
    return std::nullopt;
  return path;
}

} // namespace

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
  default:
    return Answer::Cancel;
  }
}

std::optional<QString> QtPrompter::inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(parentWidget(), caption, prompt, QLineEdit::Normal, initial, &ok);
  if (!ok)
    return std::nullopt;
  return text;
}

std::optional<QString> QtPrompter::openFileName(const QString& caption, const QString& filter) {
  return chosen(QFileDialog::getOpenFileName(parentWidget(), caption, QString(), filter));
}

std::optional<QString> QtPrompter::saveFileNameNoConfirm(const QString& caption, const QString& suggested,
                                                         const QString& filter) {
  return chosen(QFileDialog::getSaveFileName(parentWidget(), caption, suggested, filter, nullptr,
                                             QFileDialog::DontConfirmOverwrite));
}

std::optional<QString> QtPrompter::openFileNameIn(const QString& caption, const QString& folder,
                                                  const QString& filter) {
  return chosen(QFileDialog::getOpenFileName(parentWidget(), caption, folder, filter));
}

std::optional<QString> QtPrompter::saveFileName(const QString& caption, const QString& suggested,
                                                const QString& filter) {
  return chosen(QFileDialog::getSaveFileName(parentWidget(), caption, suggested, filter));
}

std::optional<Prompter::ArquivoSalvo> QtPrompter::saveFileNameFiltro(const QString& caption, const QString& suggested,
                                                                   const QString& filter) {
  QString escolhido;
  const auto c = chosen(QFileDialog::getSaveFileName(parentWidget(), caption, suggested, filter, &escolhido));
  if (!c)
    return std::nullopt;
  return ArquivoSalvo{*c, static_cast<int>(filter.split(QStringLiteral(";;")).indexOf(escolhido)) + 1};
}

std::optional<unsigned> QtPrompter::colorChoice(unsigned initialRgb) {
  const QColor c = QColorDialog::getColor(QColor::fromRgb(initialRgb), parentWidget());
  if (!c.isValid())
    return std::nullopt;
  return static_cast<unsigned>(c.rgb() & 0xFFFFFFu);
}

std::optional<QString> QtPrompter::folderName(const QString& caption, const QString& initial) {
  return chosen(QFileDialog::getExistingDirectory(parentWidget(), caption, initial));
}

} // namespace qv
