#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qv::test {

// A real SMTP server (Python's aiosmtpd) on 127.0.0.1 that requires this login (none when
// the user is empty) and writes what it receives into a folder of its own.
class ServidorSmtpTeste {
public:
  // With a certificate and its key the server offers STARTTLS and requires it.
  ServidorSmtpTeste(const QString& usuario, const QString& senha, const QStringList& tls = {});
  ~ServidorSmtpTeste();
  ServidorSmtpTeste(const ServidorSmtpTeste&) = delete;
  ServidorSmtpTeste& operator=(const ServidorSmtpTeste&) = delete;

  // The summary of the n-th message received; empty when there is none.
  QJsonObject recebida(int n = 1) const;
  QByteArray bruta(int n = 1) const;
  // One line per login tried: mechanism, user, "ok" or "recusado".
  QString logins() const;
  // Every byte the client sent before TLS, as anyone on the path saw it.
  QByteArray emClaro() const;
  static QByteArray ler(const QString& caminho);

  int porta = 0;

private:
  QTemporaryDir m_pasta;
  QProcess m_processo;
};

} // namespace qv::test
