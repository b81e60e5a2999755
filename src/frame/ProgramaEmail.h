#pragma once

#include <QString>
#include <QStringList>

namespace qv {

class Prompter;

// Hands a saved file to the user's desktop mail program (xdg-email), which opens a new
// message with the file attached for the user to complete and send. Where no mail
// program answers, the user is told where the saved file is.
class ProgramaEmail {
public:
  explicit ProgramaEmail(QString programa = QStringLiteral("xdg-email"));

  // The arguments of the call; they reach the program unchanged (no shell).
  static QStringList argumentos(const QString& arquivo);
  // True when the mail program took the file; otherwise the prompter names the file.
  bool MailArq(const QString& arquivo, Prompter& prompter) const;

  // How long to wait for the program's answer; a mail program still open after it
  // (one that keeps its launcher waiting) is taken as having opened the message.
  static constexpr int kEsperaMs = 10000;

private:
  QString m_programa;
};

} // namespace qv
