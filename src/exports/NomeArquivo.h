#pragma once

#include <QString>

namespace qv {

// A name offered for a file, without the characters file systems refuse
// (" * / : < > ? \ |).
inline QString semCaracteresProibidos(QString nome) {
  for (const QChar c : QStringLiteral("\"*/:<>?\\|"))
    nome.remove(c);
  return nome;
}

} // namespace qv
