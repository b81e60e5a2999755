#pragma once

// Generated libraries and solutions for the solution benchmarks: 12 nutrients, 60 raw
// materials in 6 groups (two incompatible pairs), solutions of 30 raw materials each, a
// quarter with optional or whole-number rules, every one feasible.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <random>
#include <vector>

namespace bench {

constexpr int kNutr = 12;
constexpr int kProdLib = 60;
constexpr int kProdForm = 30;
constexpr int kGrupos = 6;

// Content of each raw material (1..kProdLib) in each nutrient (1..kNutr).
using Composicao = std::vector<std::vector<double>>;

void exec(QSqlQuery& q, const QVariantList& values);
QSqlQuery prepare(QSqlDatabase db, const QString& sql);

// The library: nutrients, groups and raw materials with contents.
Composicao gerarBiblioteca(QSqlDatabase db, std::mt19937& rng);
// Solutions 1..total, of the client cliId (0: none).
void gerarSolucoes(QSqlDatabase db, int total, const Composicao& comp, std::mt19937& rng, int cliId = 0);
// A client with terms and its own library of every raw material (its costs, no bounds,
// the main library's composition).
void gerarCliente(QSqlDatabase db, int cliId, const QString& nome, const Composicao& comp, std::mt19937& rng);

// The cheapest write that stores a solution's results: for each of solutions 1..vezes, one
// transaction that prepares the three updates, writes its raw-material rows, nutrient rows
// and header with new values (from rodada) of as many digits as results have, and commits;
// milliseconds each.
double transacaoMinima(QSqlDatabase db, int vezes, int rodada);

} // namespace bench
