#pragma once

#include <QString>

namespace qv {

// Names compared as the lists order them: without accents or case first ("Ácido bórico"
// among the A's), the exact text only to break a tie. Negative, zero or positive.
int CompararNomes(const QString& a, const QString& b);

} // namespace qv
