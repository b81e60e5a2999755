/*
 * Helpers shared by the solution reports. filtrarChaves and consultar put an "in" list of solution
 * keys into a query between its filter markers and read the rows. porSolucao and daSolucao split
 * those rows by FORM_ID and pick out one solution's share, and derivar maps rows to formatted
 * columns. The rest build the bands and elements of a page 190 units wide. Each query runs once
 * for all chosen solutions, and each detail band later looks up its own rows.
 */
#include "reports/solucoes/BlocosSolucao.h"

#include "data/EUserException.h"
#include "framework/Misc.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv::blocos {

// With keys {3, 7} and column F.Form_Id, the filter is "where (F.Form_Id in (3,7))" on lines of
// its own. The queries that follow the markers with "and (...)" depend on this where clause coming
// first.
QString filtrarChaves(const QString& sql, const QList<int>& chaves, const QString& coluna) {
  const QString filtro = QStringLiteral("\r\nwhere\r\n(") + coluna + QStringLiteral(" in (") +
                         JuntarInteiros(chaves, QStringLiteral(",")) + QStringLiteral("))\r\n");
  return SubstituirEntre(sql, filtro, QStringLiteral("/*filtro_inicio*/"), QStringLiteral("/*filtro_fim*/"));
}

// A nutrient without a group still belongs to the composition (a left join on the group).
const QString& sqlNutrientes() {
  // Built on first call and returned by reference. The rows are sorted by Form_Id first, then by
  // group and nutrient order, and porSolucao keeps that order within each solution.
  static const QString sql = QStringLiteral(
      "select RFN.Form_Id, N.Nutr_Nome, N.Nutr_Abrev, N.Nutr_Unid, N.Nutr_UnidAdub, N.Nutr_Ordem,\r\n"
      "  GN.GrpNutr_Ordem, RFN.RelFormNutr_Qt, RFN.RelFormNutr_Prop\r\n"
      "from RelFormNutr RFN\r\n"
      "inner join Nutr N on N.Nutr_Id = RFN.Nutr_Id\r\n"
      "left join GrpNutr GN on GN.GrpNutr_Id = N.GrpNutr_Id\r\n"
      "/*filtro_inicio*//*filtro_fim*/\r\n"
      "and (RFN.RelFormNutr_Prop > 0)\r\n"
      "order by RFN.Form_Id, GN.GrpNutr_Ordem, GN.GrpNutr_Id, N.Nutr_Ordem, N.Nutr_Nome");
  return sql;
}

Linhas consultar(QSqlDatabase db, const QString& sql, const QList<int>& chaves, const QString& coluna) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // A failure throws EDatabaseError with the driver's message, so the report constructors that
  // call this get no partial rows.
  if (!q.exec(filtrarChaves(sql, chaves, coluna)))
    throw EDatabaseError(QStringLiteral("Não foi possível ler as soluções do relatório."), q.lastError().text());
  return Linhas::deConsulta(q);
}

// The first row of each FORM_ID creates a new Linhas with the source's columns, and every row is
// appended in source order. For example, rows with FORM_ID 3, 3, 5 give two entries holding 2 and
// 1 rows.
QHash<int, Linhas> porSolucao(const Linhas& linhas) {
  QHash<int, Linhas> r;
  const int col = linhas.coluna(QStringLiteral("FORM_ID"));
  for (int i = 0; i < linhas.quantidade(); ++i) {
    const int form = linhas.linha(i).at(col).toInt();
    auto it = r.find(form);
    if (it == r.end())
      it = r.insert(form, Linhas(linhas.colunas()));
    it->adicionar(linhas.linha(i));
  }
  return r;
}

// calcular receives the whole origin and a row index and must return its values in the order of
// colunas. One row is produced per origin row, in order.
Linhas derivar(const Linhas& origem, const QStringList& colunas,
               const std::function<QVariantList(const Linhas&, int)>& calcular) {
  Linhas r(colunas);
  for (int i = 0; i < origem.quantidade(); ++i)
    r.adicionar(calcular(origem, i));
  return r;
}

// The solution's FORM_ID is read from row 0 of linhaSolucao. A solution without detail rows gets
// an empty Linhas that still has the given columns.
Linhas daSolucao(const QHash<int, Linhas>& porForm, const Linhas& linhaSolucao, const QStringList& colunas) {
  const auto it = porForm.constFind(linhaSolucao.valor(0, QStringLiteral("FORM_ID")).toInt());
  return it == porForm.constEnd() ? Linhas(colunas) : *it;
}

// The fonts are function-local statics, built on first use and shared by every band.
const QFont& fonteNormal() {
  static const QFont f(QStringLiteral("Arial"), 9);
  return f;
}

const QFont& fonteNegrito() {
  static const QFont f(QStringLiteral("Arial"), 9, QFont::Bold);
  return f;
}

const QFont& fonteSecao() {
  static const QFont f(QStringLiteral("Arial"), 11, QFont::Bold);
  return f;
}

// A band 16 high: the product name on the left, the {datahora} placeholder on the right, the title
// centred on the second row, and a rule at 15.
Banda titulo(const QString& texto) {
  Banda b;
  b.altura = 16;
  b.elementos = {Elemento::rotulo({0, 0, 60, 6}, QStringLiteral("Quorvane"), QFont(QStringLiteral("Arial"), 10, QFont::Bold)),
                 Elemento::rotulo({110, 0, 80, 6}, QStringLiteral("{datahora}"), fonteNormal(),
                                  Qt::AlignRight | Qt::AlignVCenter),
                 Elemento::rotulo({0, 6, 190, 8}, texto, QFont(QStringLiteral("Arial"), 14, QFont::Bold),
                                  Qt::AlignHCenter | Qt::AlignVCenter),
                 Elemento::linha({0, 15, 190, 0})};
  return b;
}

// The page-count text keeps its {pagina} and {paginas} placeholders. The right-hand label repeats
// the title under a rule at 1.
Banda rodape(const QString& texto) {
  Banda b;
  b.altura = 7;
  const QFont f(QStringLiteral("Arial"), 8);
  b.elementos = {Elemento::linha({0, 1, 190, 0}),
                 Elemento::rotulo({0, 2, 60, 5}, QStringLiteral("Página {pagina} de {paginas}"), f),
                 Elemento::rotulo({60, 2, 130, 5}, texto, f, Qt::AlignRight | Qt::AlignVCenter)};
  return b;
}

Elemento campo(QRectF r, const QString& coluna, Qt::Alignment a) {
  Elemento e = Elemento::campo(r, coluna, {}, a);
  e.fonte = fonteNormal();
  return e;
}

// The value starts where the caption ends, at x + larguraRotulo. With quebra the text wraps and is
// top-aligned so extra lines run downward; otherwise it is centred in its 5-high box.
void par(Banda& b, double x, double y, double larguraRotulo, double larguraValor, const QString& rotulo,
         const QString& coluna, bool quebra) {
  b.elementos.push_back(Elemento::rotulo({x, y, larguraRotulo, 5}, rotulo, fonteNegrito()));
  Elemento v = campo({x + larguraRotulo, y, larguraValor, 5}, coluna,
                     quebra ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
  v.quebra = quebra;
  b.elementos.push_back(std::move(v));
}

namespace {

Qt::Alignment lado(const Coluna& c) {
  return (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace

// Headings are 5 high at y, with the rule just under them at y + 5.5. A column marked direita has
// its heading on the same side as its values.
void cabecalhos(Banda& b, double y, const QList<Coluna>& colunas) {
  for (const Coluna& c : colunas)
    b.elementos.push_back(Elemento::rotulo({c.x, y, c.largura, 5}, c.titulo, fonteNegrito(), lado(c)));
  b.elementos.push_back(Elemento::linha({0, y + 5.5, 190, 0}));
}

// Each field carries its column's heading in titulo, along with its position, field name and side.
Banda linha(const QList<Coluna>& colunas) {
  Banda b;
  b.altura = 5;
  for (const Coluna& c : colunas) {
    Elemento e = campo({c.x, 0, c.largura, 5}, c.campo, lado(c));
    e.titulo = c.titulo;
    b.elementos.push_back(std::move(e));
  }
  return b;
}

} // namespace qv::blocos
