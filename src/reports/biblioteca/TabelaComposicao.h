#pragma once

#include "reports/Linhas.h"
#include "reports/Relatorio.h"

#include <QList>
#include <QSqlDatabase>
#include <memory>

namespace qv {

// What the library and supplier reports share: their landscape page with title and
// footer, reading their rows, and the cross table of contents — raw materials down the
// side, nutrients across the top, no totals, alternate rows shaded.
namespace composicao {

// "Composição Nutricional das Matérias Primas": the viewer's name of the library reports.
QString nomeBiblioteca();

// A4 landscape with the product name, the title and the date and time on the first page,
// the footer text and the page count on every page.
Relatorio pagina(const QString& titulo, const QString& rodape);

// Runs a statement whose filter goes between "/*filtro_inicio*/" and "/*filtro_fim*/";
// a failure raises the database's message.
Linhas consultar(QSqlDatabase db, const QString& sql, const QString& filtro);

// Adds CUSTOREAL, the raw material's cost in reais (a dollar cost at the given rate), as
// text, and the ordered headings of the library report.
Linhas comCustoReal(const Linhas& l, const QString& custo, const QString& moeda, double cotDolar);

// The cross table; the value column shown with a pattern ("#,00") or as the plain number.
std::shared_ptr<TabelaCruzada> tabela(Linhas linhas, QStringList colunas, QStringList linhasDim, QString valor,
                                      const QString& padrao = {});

// The element of a band that holds a table, at the band's full width.
Elemento elementoTabela(std::shared_ptr<const TabelaCruzada> t, double topo = 0);

// A number as stored, without trailing zeros.
QString numeroSimples(const QVariant& v);

} // namespace composicao

} // namespace qv
