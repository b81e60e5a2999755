#pragma once

#include <QString>
#include <optional>

namespace qv {

// The platform's keyring (the Secret Service, through QtKeychain), for the secrets a
// settings file should not hold. Every call answers "no keyring" when none runs.
namespace CofreSenhas {

// Whether a keyring answers now.
bool disponivel();
// The secret stored under a key; nullopt when there is none or no keyring answers.
std::optional<QString> ler(const QString& chave);
// Stores a secret; false when no keyring took it.
bool gravar(const QString& chave, const QString& valor);

} // namespace CofreSenhas

} // namespace qv
