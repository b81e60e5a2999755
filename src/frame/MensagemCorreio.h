#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// One message to send: who sends it, to whom, its text and the file it carries.
struct MensagemCorreio {
  QString remetenteNome;
  QString remetenteEndereco;
  QStringList para;
  QStringList copia;
  QStringList copiaOculta;
  QString assunto;
  QString mensagem;
  QString anexo;

  // The addresses of a box: one a line, and a line may also hold several separated by
  // ";" or ","; blanks around them and empty entries are dropped.
  static QStringList separarEnderecos(const QString& texto);
  // What is wrong with the addresses, for the user; empty when they can be sent to.
  QString problemaEnderecos() const;
};

} // namespace qv
