#pragma once

#include <QString>

namespace qv {

// Whether a CNPJ's two check digits agree with its first twelve (punctuation ignored).
// Fourteen equal digits are no CNPJ.
bool CnpjValido(const QString& cnpj);
// Fourteen digits as 00.000.000/0000-00; anything else as given.
QString TextoCnpj(const QString& cnpj);

} // namespace qv
