/*
 * Runs a Python SMTP server script as a child process, giving it a private temporary folder, the
 * login and any TLS files. The accessors read back what the script saved in that folder: JSON
 * summaries, raw messages, the login log and the plaintext bytes.
 */
#include "ServidorSmtpTeste.h"

#include "DbFixture.h"

#include <QFile>
#include <QJsonDocument>

namespace qv::test {

ServidorSmtpTeste::ServidorSmtpTeste(const QString& usuario, const QString& senha, const QStringList& tls) {
  m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The system interpreter, the one the Debian package of aiosmtpd serves.
  m_processo.start(
      QStringLiteral("/usr/bin/python3"),
      QStringList{sourceDir() + "/tests/support/servidor_smtp.py", m_pasta.path(), usuario, senha} + tls);
  // Waits up to 20 seconds for the script's first output line and takes its second space-separated
  // word as the port. If nothing arrives, porta stays 0.
  if (m_processo.waitForReadyRead(20000))
    porta = QString::fromUtf8(m_processo.readLine()).section(u' ', 1).trimmed().toInt();
}

ServidorSmtpTeste::~ServidorSmtpTeste() {
  m_processo.closeWriteChannel();
  // The process gets 10 seconds to end after its input closes before it is killed.
  if (!m_processo.waitForFinished(10000))
    m_processo.kill();
  m_processo.waitForFinished();
}

QJsonObject ServidorSmtpTeste::recebida(int n) const {
  return QJsonDocument::fromJson(ler(m_pasta.filePath(QStringLiteral("msg%1.json").arg(n)))).object();
}

QByteArray ServidorSmtpTeste::bruta(int n) const {
  return ler(m_pasta.filePath(QStringLiteral("msg%1.eml").arg(n)));
}

QString ServidorSmtpTeste::logins() const {
  return QString::fromUtf8(ler(m_pasta.filePath(QStringLiteral("logins.txt"))));
}

QByteArray ServidorSmtpTeste::emClaro() const {
  return ler(m_pasta.filePath(QStringLiteral("em_claro.txt")));
}

QByteArray ServidorSmtpTeste::ler(const QString& caminho) {
  QFile f(caminho);
  // A missing or unreadable file yields an empty array, so recebida then returns an empty object.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray{};
}

} // namespace qv::test
