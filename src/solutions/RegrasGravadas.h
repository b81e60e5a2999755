#pragma once

#include <QSqlDatabase>
#include <QVariant>

namespace qv {

struct ModelInput;

// True when the stored rules of a solution are still the ones a model was built from:
// the solution row not saved since (its FORM_DHUA), the same options of the solution
// (type, rate, rule switches, tolerance) and the same raw-material rules and groups,
// requirements and units, contents and incompatible groups. Read inside the writing transaction, whose snapshot starts
// after any other user's commit, so results computed from old rules are never stored.
bool RegrasGravadasIguais(QSqlDatabase db, int formId, const ModelInput& lidas, const QVariant& dhuaLido);

} // namespace qv
