/*
 * Checks a computed number against the NUMERIC(18, s) column it is bound for, using a fixed table
 * of each column's scale and wording, and raises EUserException instead of letting a value the
 * column cannot hold reach the database.
 */
#include "solutions/DocRows.h"

#include "data/EUserException.h"

#include <QLocale>
#include <cmath>
#include <cstring>

namespace qv::rows {

namespace {

// Scale s of one NUMERIC(18, s) column, found by field name, and how the message names it.
struct Coluna {
  const char* campo;
  int escala;
  const char* nome;
};

constexpr Coluna kColunas[] = {
    {"FORM_CUSTO", 4, "custo da solução"},
    {"FORM_PRECO", 4, "preço da solução"},
    {"FORM_QT", 6, "quantidade da solução"},
    {"RELFORMPROD_PRECO", 4, "preço de uma matéria-prima"},
    {"RELCLIPROD_PRECO", 4, "preço de uma matéria-prima do cliente"},
    {"RELFORMPROD_QT", 6, "quantidade de uma matéria-prima"},
    {"RELFORMPROD_PROP", 6, "proporção de uma matéria-prima"},
    {"RELFORMPROD_CUSTOTOTAL", 4, "custo total de uma matéria-prima"},
    {"RELFORMPROD_CUSTOSOMBRA", 4, "custo de inclusão de uma matéria-prima"},
    {"RELFORMPROD_CUSTOMARG", 4, "custo de exclusão de uma matéria-prima"},
    {"RELFORMNUTR_QT", 6, "quantidade de um nutriente"},
    {"RELFORMNUTR_PROP", 6, "proporção de um nutriente"},
};

} // namespace

double decimalDe(const char* campo, double v) {
  const Coluna* c = nullptr;
  for (const Coluna& k : kColunas)
    if (std::strcmp(k.campo, campo) == 0)
      c = &k;
  // NUMERIC(18, s) keeps a 64-bit integer of 10^-s units.
  const double limite = 9.2e18 / std::pow(10.0, c ? c->escala : 6);
  // Example: scale 4 allows magnitudes below 9.2e14; a field absent from the table is checked at
  // scale 6 and named by its field name.
  if (std::isfinite(v) && std::fabs(v) < limite)
    return v;
  throw EUserException(
      QStringLiteral("O valor calculado do %1 (%2) está fora do intervalo que o banco de dados guarda; "
                     "nada foi gravado. Confira custos, margem e limites.")
          .arg(QString::fromUtf8(c ? c->nome : campo),
               std::isfinite(v) ? QLocale().toString(v, 'g', 6) : QString::number(v)));
}

} // namespace qv::rows
