#pragma once

#include <QString>
#include <optional>

namespace qv {

class Prompter;

// Asks the user for the dollar rate the program has not got: why (motivo) and a value to
// offer (empty: none). Asked again after a value outside 0,01 to 10, which is told; nullopt
// when the user gives up.
std::optional<double> PedirCotacaoDolar(Prompter& prompter, const QString& motivo, const QString& oferta);

} // namespace qv
