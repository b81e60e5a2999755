#pragma once

#include "reports/Linhas.h"
#include "reports/Relatorio.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace qv {

// What the three solution reports share: the choice of solutions by key, the detail rows
// read once for all of them, and the page frame.
namespace blocos {

// The main query with its solutions chosen: the keys, joined with ",", replace whatever
// stands between the markers "/*filtro_inicio*/" and "/*filtro_fim*/".
QString filtrarChaves(const QString& sql, const QList<int>& chaves,
                      const QString& coluna = QStringLiteral("F.Form_Id"));

// The resulting composition of the chosen solutions: nutrients with a positive
// proportion, by group order and nutrient order.
const QString& sqlNutrientes();

// Runs a query with the key filter; the rows in the database's order. A failure raises
// the database's message.
Linhas consultar(QSqlDatabase db, const QString& sql, const QList<int>& chaves,
                const QString& coluna = QStringLiteral("F.Form_Id"));

// The detail rows of every chosen solution split by their FORM_ID column, each solution's
// rows in the query's order.
QHash<int, Linhas> porSolucao(const Linhas& linhas);

// New rows, one per row of the origin, with the given columns computed from it.
Linhas derivar(const Linhas& origem, const QStringList& colunas,
               const std::function<QVariantList(const Linhas&, int)>& calcular);
// The rows of one solution (none when it has none).
Linhas daSolucao(const QHash<int, Linhas>& porForm, const Linhas& linhaSolucao, const QStringList& colunas);

// Title band (product name, title, date and time) and the footer with the page count
// and the title, on A4.
Banda titulo(const QString& texto);
Banda rodape(const QString& texto);

// A bold caption followed by the value of a column, as the header blocks show them.
void par(Banda& b, double x, double y, double larguraRotulo, double larguraValor, const QString& rotulo,
         const QString& coluna, bool quebra = false);
// A column's value in the normal font.
Elemento campo(QRectF r, const QString& coluna, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter);
// A column of a block: where it stands, its heading, the column it shows and its side.
struct Coluna {
  double x = 0;
  double largura = 0;
  QString titulo;
  QString campo;
  bool direita = false;
};
// A line of column headings over a block, with a rule under it.
void cabecalhos(Banda& b, double y, const QList<Coluna>& colunas);
// The band of one line of a block.
Banda linha(const QList<Coluna>& colunas);

const QFont& fonteNormal();
const QFont& fonteNegrito();
const QFont& fonteSecao();

} // namespace blocos

} // namespace qv
