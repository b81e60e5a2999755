#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qv {

// The file that keeps an SMTP conversation: what the server said and what the program
// sent, but never the credentials (the lines of a login are masked) nor the message's
// contents (only their size). Created anew, readable and writable by its owner only.
class RegistroSmtp {
public:
  enum class Origem { Servidor, Cliente, Dados, Info };

  // Removes an earlier file; the log stays off (and nothing fails) when it cannot be created.
  explicit RegistroSmtp(const QString& caminho);

  void registrar(Origem origem, const QByteArray& bytes);
  void anotar(const QString& texto) { registrar(Origem::Info, texto.toUtf8()); }

private:
  void linha(const char* prefixo, const QByteArray& texto);
  QByteArray mascarado(const QByteArray& comando);

  QFile m_arquivo;
  bool m_emLogin = false;
  qint64 m_bytesDados = 0;
};

} // namespace qv
