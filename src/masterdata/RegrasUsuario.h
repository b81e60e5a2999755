#pragma once

#include <QString>
#include <QVariant>

namespace qv {

// The rules of a user record: the login as it is stored and the password's confirmation.
// The password is kept as typed (the column's format is shared with other programs).
class RegrasUsuario {
public:
  static const QString kSenhasDiferentes;

  // Upper case, without any blank.
  static QString normalizarLogin(const QString& login);
  // A cleared login is NULL, so that any number of users may have none (the login is unique).
  static QVariant loginGravado(const QVariant& login);
  // The password as typed and its confirmation; an empty one equals a NULL one.
  static bool senhaConfere(const QVariant& senha, const QString& confirmacao);
  // Before a save: EUserException with kSenhasDiferentes when they differ.
  static void conferirSenha(const QVariant& senha, const QString& confirmacao);
};

} // namespace qv
