/*
 * Writes an SMTP conversation to a file that only its owner can read and write, one prefixed line
 * per entry: S: for the server, C: for the client and * for notes. Client lines from an AUTH
 * command on are masked until the server's first reply that does not start with 334. Message data
 * is only counted, and its byte total becomes one C: line before the next entry of another kind.
 * Once the file failed to open, every call does nothing.
 */
#include "frame/RegistroSmtp.h"

#include <QDateTime>

namespace qv {

RegistroSmtp::RegistroSmtp(const QString& caminho) : m_arquivo(caminho) {
  // The old file is removed first so that NewOnly can create it. If it cannot be removed, the open
  // fails and the log stays off.
  QFile::remove(caminho);
  // Created with its final mode, so the file is never readable by others, not even briefly.
  if (m_arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
    anotar(QStringLiteral("Início: ") + QDateTime::currentDateTime().toString(Qt::ISODate));
}

void RegistroSmtp::registrar(Origem origem, const QByteArray& bytes) {
  if (!m_arquivo.isOpen())
    return;
  if (origem == Origem::Dados) {
    m_bytesDados += bytes.size();
    return;
  }
  if (m_bytesDados > 0) {
    linha("C:", QByteArray("[mensagem: ") + QByteArray::number(m_bytesDados) + " bytes]");
    m_bytesDados = 0;
  }
  for (const QByteArray& l : bytes.split('\n')) {
    const QByteArray t = l.trimmed();
    if (t.isEmpty())
      continue;
    switch (origem) {
    case Origem::Servidor:
      // A login ends with the server's first answer that is no further challenge.
      if (m_emLogin && !t.startsWith("334"))
        m_emLogin = false;
      linha("S:", t);
      break;
    case Origem::Cliente:
      linha("C:", mascarado(t));
      break;
    default:
      linha("*", t);
    }
  }
  m_arquivo.flush();
}

QByteArray RegistroSmtp::mascarado(const QByteArray& comando) {
  if (comando.toUpper().startsWith("AUTH ")) {
    m_emLogin = true;
    const QList<QByteArray> partes = comando.split(' ');
    // Keeps the mechanism: "AUTH PLAIN abc" is written as "AUTH PLAIN ****", while "AUTH LOGIN"
    // has only two parts and is written as it stands. Either way, the client lines after it are
    // masked.
    return partes.size() > 2 ? partes[0] + ' ' + partes[1] + " ****" : comando;
  }
  return m_emLogin ? QByteArray("****") : comando;
}

void RegistroSmtp::linha(const char* prefixo, const QByteArray& texto) {
  m_arquivo.write(prefixo);
  m_arquivo.write(" ");
  m_arquivo.write(texto);
  m_arquivo.write("\n");
}

} // namespace qv
