#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Splits an isql-style script into statements: ";" ends a statement unless "SET TERM"
// changed the terminator; comments and quoted texts are respected. The SET TERM lines
// themselves are consumed, so each returned statement can be executed as it stands.
class SqlScript {
public:
  static QStringList split(const QString& script);
};

} // namespace qv
