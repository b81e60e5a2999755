/*
 * Static helpers a user record calls. The login is reduced to upper case without blanks before it
 * is stored, and an empty result becomes NULL. The password check throws the user's message when
 * the two entries differ.
 */
#include "masterdata/RegrasUsuario.h"

#include "data/EUserException.h"

namespace qv {

const QString RegrasUsuario::kSenhasDiferentes =
    QStringLiteral("Senha e confirmação da senha devem ser iguais. Redigite-as.");

QString RegrasUsuario::normalizarLogin(const QString& login) {
  QString r;
  for (const QChar c : login)
    if (!c.isSpace())
      r += c.toUpper();
  return r;
}

QVariant RegrasUsuario::loginGravado(const QVariant& login) {
  const QString texto = login.isNull() ? QString() : normalizarLogin(login.toString());
  // A typed null QString: " jo ão " gives "JOÃO", while "  " or NULL gives NULL.
  return texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

bool RegrasUsuario::senhaConfere(const QVariant& senha, const QString& confirmacao) {
  return (senha.isNull() ? QString() : senha.toString()) == confirmacao;
}

void RegrasUsuario::conferirSenha(const QVariant& senha, const QString& confirmacao) {
  if (!senhaConfere(senha, confirmacao))
    throw EUserException(kSenhasDiferentes);
}

} // namespace qv
