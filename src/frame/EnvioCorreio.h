#pragma once

#include "frame/MensagemCorreio.h"
#include "frame/ServidorSmtp.h"

#include <QByteArray>
#include <QString>

namespace qv {

// Sends one message with its attachment through an SMTP server (libcurl): the text as
// UTF-8, the subject and names as encoded words, the file's name as an RFC 2231
// parameter. The conversation goes to a log file that never holds the credentials.
class EnvioCorreio {
public:
  EnvioCorreio(ServidorSmtp servidor, QString arqLog);

  // Throws EUserException with a message for the user when the message is not sent;
  // the log keeps the conversation up to the failure.
  void enviar(const MensagemCorreio& msg) const;

  // A header text as RFC 2047 encoded words when it is not plain ASCII.
  static QByteArray palavraCodificada(const QString& texto);
  // "Nome <endereco>", the name encoded when needed.
  static QByteArray enderecoComNome(const QString& nome, const QString& endereco);
  // The attachment's Content-Disposition value for a file name.
  static QByteArray disposicaoAnexo(const QString& nomeArquivo);

private:
  void validar(const MensagemCorreio& msg) const;

  ServidorSmtp m_servidor;
  QString m_arqLog;
};

} // namespace qv
