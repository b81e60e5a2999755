#pragma once

#include <cstdint>

namespace qv {

// The money arithmetic of a solution: costs in reais, selling prices and the exact
// cost accumulation of the recalculation.
namespace preco {

inline constexpr int kMoedaDolar = 1;

// Cost per tonne in reais: dollar rows convert at the solution's own rate.
double custoReais(double custo, int moeda, double cotDolarForm);
// Surcharge in reais: a dollar surcharge converts at the configured rate.
double acrescReais(double acresc, int moeda, double cotDolarConfig);
// (cost + surcharge) / (1 - margin %), in extended precision. A margin of 100 % or more
// has no price: it raises EUserException.
double precoVenda(double custoReaisTon, double acrescReaisTon, double margemPct);
// Refuses a margin of 100 % or more with the user's message.
void validarMargem(double margemPct);

// Nearest integer, ties to even.
std::int64_t arredondarPar(double v);
// The rate in ten-thousandths: the solution's rate for a dollar row, 1 otherwise.
std::int64_t taxaDezMilesimos(int moeda, double cotDolarForm);
// One row's total cost in ten-thousandths of reais.
std::int64_t custoDezMilesimos(double custoTotal, int moeda, double cotDolarForm);

// Rates compared as the exchange-rate check compares them: at 4 decimals.
bool cotacoesIguais(double a, double b);

// Within the range a solution's exchange rate accepts (the settings' range).
bool cotacaoValida(double cot);

} // namespace preco
} // namespace qv
