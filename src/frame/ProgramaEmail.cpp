/*
 * Starts the mail program as a separate process with the file's absolute path after --attach. It
 * judges the hand-over by whether the process starts, by its exit, and by a wait bounded by
 * kEsperaMs. The process belongs to the application object and deletes itself once it finishes or
 * fails to start, so this call never has to stop it.
 */
#include "frame/ProgramaEmail.h"

#include "data/Prompter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace qv {

ProgramaEmail::ProgramaEmail(QString programa) : m_programa(std::move(programa)) {}

QStringList ProgramaEmail::argumentos(const QString& arquivo) {
  return {QStringLiteral("--attach"), QFileInfo(arquivo).absoluteFilePath()};
}

bool ProgramaEmail::MailArq(const QString& arquivo, Prompter& prompter) const {
  // Owned by the application, so a mail program that outlives this call is not killed.
  auto* processo = new QProcess(QCoreApplication::instance());
  QObject::connect(processo, &QProcess::finished, processo, &QObject::deleteLater);
  QObject::connect(processo, &QProcess::errorOccurred, processo, [processo](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart)
      processo->deleteLater();
  });
  processo->setProcessChannelMode(QProcess::ForwardedChannels);
  processo->start(m_programa, argumentos(arquivo));
  const bool iniciou = processo->waitForStarted();
  const bool terminou = iniciou && processo->waitForFinished(kEsperaMs);
  // Success means the process started and is either still running after kEsperaMs or ended
  // normally with code 0. A crash or a non-zero exit falls through to the warning.
  if (iniciou && (!terminou || (processo->exitStatus() == QProcess::NormalExit && processo->exitCode() == 0)))
    return true;
  prompter.warning(
      QStringLiteral("Não foi possível abrir o programa de e-mail. O relatório foi salvo em:\n%1\n"
                     "Anexe esse arquivo a uma mensagem no seu programa de e-mail.")
          .arg(QFileInfo(arquivo).absoluteFilePath()));
  return false;
}

} // namespace qv
