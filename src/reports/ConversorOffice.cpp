#include "reports/ConversorOffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace qv {

namespace {

constexpr int kEsperaMs = 180000;

// LibreOffice's launcher hands the work to processes of its own: the job runs in a process
// group of its own, which is ended with the job, so nothing of it outlives the conversion
// (nor this program, should it end first).
class GrupoDoTrabalho {
public:
  explicit GrupoDoTrabalho(QProcess& p) {
    p.setChildProcessModifier([] {
      ::setsid();
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
  }
  void iniciado(qint64 pid) { m_pid = static_cast<pid_t>(pid); }
  ~GrupoDoTrabalho() {
    if (m_pid > 0)
      ::kill(-m_pid, SIGKILL);
  }
  GrupoDoTrabalho(const GrupoDoTrabalho&) = delete;
  GrupoDoTrabalho& operator=(const GrupoDoTrabalho&) = delete;

private:
  pid_t m_pid = 0;
};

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
  GrupoDoTrabalho grupo(proc);
  proc.setProcessChannelMode(QProcess::MergedChannels);
  proc.start(m_programa,
             {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
              QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
              filtro, QStringLiteral("--outdir"), pastaSaida, entrada});
  if (!proc.waitForStarted()) {
    erro = QStringLiteral("O LibreOffice não pôde ser iniciado.");
    return {};
  }
  grupo.iniciado(proc.processId());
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
