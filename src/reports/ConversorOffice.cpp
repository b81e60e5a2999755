#include "reports/ConversorOffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace qv {

namespace {

constexpr int kEsperaMs = 180000;

} // namespace

ConversorOffice::ConversorOffice(QString programa) : m_programa(std::move(programa)) {
  if (m_programa.isEmpty())
    m_programa = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (m_programa.isEmpty())
    m_programa = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
}

QString ConversorOffice::converter(const QString& entrada, const QString& filtro, const QString& pastaSaida,
                                   QString& erro) const {
  if (m_programa.isEmpty()) {
    erro = QStringLiteral("O LibreOffice não está instalado.");
    return {};
  }
  // A profile of its own, so a LibreOffice the user has open does not take the job.
  QTemporaryDir perfil;
  QProcess proc;
  proc.setProcessChannelMode(QProcess::MergedChannels);
  proc.start(m_programa,
             {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
              QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
              filtro, QStringLiteral("--outdir"), pastaSaida, entrada});
  if (!proc.waitForStarted()) {
    erro = QStringLiteral("O LibreOffice não pôde ser iniciado.");
    return {};
  }
  if (!proc.waitForFinished(kEsperaMs)) {
    proc.kill();
    proc.waitForFinished();
    erro = QStringLiteral("O LibreOffice não terminou a conversão a tempo.");
    return {};
  }
  const QString saida =
      QDir(pastaSaida).filePath(QFileInfo(entrada).completeBaseName() + u'.' + filtro.section(u':', 0, 0));
  if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0 || !QFileInfo(saida).isFile() ||
      QFileInfo(saida).size() == 0) {
    erro = QStringLiteral("O LibreOffice não converteu o arquivo: %1")
               .arg(QString::fromLocal8Bit(proc.readAll()).trimmed());
    return {};
  }
  return saida;
}

} // namespace qv
