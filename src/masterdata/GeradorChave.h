#pragma once

#include <QSqlDatabase>
#include <QString>

namespace qv {

// The next key of a register from its generator (GEN_FORN, Gen_Usr, ...), taken before the
// new row is written so that the form can show and return it.
int proximaChave(QSqlDatabase db, const QString& generator);

} // namespace qv
