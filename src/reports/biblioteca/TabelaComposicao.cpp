/*
 * Builds the parts that the composition reports share. These are the A4 landscape page with its
 * title and footer bands, the filtered query read into Linhas, an added CUSTOREAL cost column, and
 * a configured TabelaCruzada. A caller runs consultar, may pass the rows through comCustoReal,
 * then hands them to tabela. It places that table with elementoTabela in a band of the Relatorio
 * that pagina returned. These functions keep no state between calls.
 */
#include "reports/biblioteca/TabelaComposicao.h"

#include "data/EUserException.h"
#include "framework/Misc.h"
#include "reports/Formato.h"
#include "reports/TabelaCruzada.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace qv::composicao {

namespace {

// The headings of the rows, as the columns' labels.
QString rotulo(const QString& dimensao) {
  // Built once on first use. Keys are upper case because the lookup upper-cases the dimension, so
  // "Prod_Nome" also finds "Matéria-Prima". An unknown dimension such as "FORN_CNPJ" is shown as
  // its own name.
  static const QHash<QString, QString> rotulos{{"PROD_NOME", QStringLiteral("Matéria-Prima")},
                                               {"NUTR_NOME", QStringLiteral("Nutriente")},
                                               {"NUTR_ABREV", QStringLiteral("Nutriente")},
                                               {"NUTR_ORDEMABREV", QStringLiteral("Nutriente")},
                                               {"GRPPROD_NOME", QStringLiteral("Grupo")},
                                               {"GRPNUTR_NOME", QStringLiteral("Grupo")},
                                               {"GRPNUTR_ORDEMNOME", QStringLiteral("Grupo")},
                                               {"FORN_RS", QStringLiteral("Fornecedor")},
                                               {"CUSTOREAL", QStringLiteral("Custo (R$)")}};
  return rotulos.value(dimensao.toUpper(), dimensao);
}

} // namespace

QString nomeBiblioteca() {
  return QStringLiteral("Composição Nutricional das Matérias Primas");
}

Relatorio pagina(const QString& titulo, const QString& rodape) {
  Relatorio r;
  r.nome = titulo;
  r.pagina = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(6.35, 6.35, 6.35, 6.35),
                         QPageLayout::Millimeter);
  // The printable width in millimetres. For A4 landscape this is 297 - 2 × 6.35 = 284.3. Every
  // horizontal position below is derived from it, so the bands follow any change to the margins.
  const double largura = r.pagina.paintRect(QPageLayout::Millimeter).width();
  r.titulo.altura = 13;
  // The product label takes the left 50 mm and the date the right 50 mm. The title is centred in
  // the 184.3 mm between them.
  r.titulo.elementos = {
      Elemento::rotulo({0, 1, 50, 9}, QStringLiteral("Quorvane"), QFont(QStringLiteral("Arial"), 12, QFont::Bold)),
      Elemento::rotulo({50, 0, largura - 100, 11}, titulo, QFont(QStringLiteral("Arial"), 20),
                       Qt::AlignHCenter | Qt::AlignVCenter),
      Elemento::rotulo({largura - 50, 1, 50, 9}, QStringLiteral("{datahora}"), QFont(QStringLiteral("Arial"), 8),
                       Qt::AlignRight | Qt::AlignVCenter)};
  r.rodapePagina.altura = 6;
  // A rule across the top of the footer, then the footer text, and the page count right-aligned in
  // the last 60 mm.
  r.rodapePagina.elementos = {
      Elemento::linha({0, 0.5, largura, 0}),
      Elemento::rotulo({0, 1, largura - 60, 5}, rodape, QFont(QStringLiteral("Arial"), 8, QFont::Bold)),
      Elemento::rotulo({largura - 60, 1, 60, 5}, QStringLiteral("Página {pagina} de {paginas}"),
                       QFont(QStringLiteral("Arial"), 8), Qt::AlignRight | Qt::AlignVCenter)};
  return r;
}

// Forward-only, because the rows are read once into Linhas.
Linhas consultar(QSqlDatabase db, const QString& sql, const QString& filtro) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // The filter text replaces whatever lies between the two marker comments. The statement text
  // must therefore keep both markers.
  if (!q.exec(SubstituirEntre(sql, filtro, QStringLiteral("/*filtro_inicio*/"), QStringLiteral("/*filtro_fim*/"))))
    throw EDatabaseError(QStringLiteral("Não foi possível ler as matérias-primas do relatório."), q.lastError().text());
  return Linhas::deConsulta(q);
}

// Copies every row and adds CUSTOREAL as masked text. A null cost stays null before masking. A
// currency of 1 multiplies by the rate: cost 2.5 at rate 5.0 gives 12.5, shown as "12,50" under
// "#,0.00" in a locale with a decimal comma. Any other currency, or a null currency, keeps the
// cost as it is.
Linhas comCustoReal(const Linhas& l, const QString& custo, const QString& moeda, double cotDolar) {
  Linhas r(l.colunas() + QStringList{"CUSTOREAL"});
  for (int i = 0; i < l.quantidade(); ++i) {
    const QVariant c = l.valor(i, custo);
    const QVariant m = l.valor(i, moeda);
    const QVariant real = c.isNull() ? QVariant() : QVariant(!m.isNull() && m.toInt() == 1 ? c.toDouble() * cotDolar
                                                                                            : c.toDouble());
    r.adicionar(l.linha(i) + QVariantList{aplicarMascara(QStringLiteral("#,0.00"), real)});
  }
  return r;
}

// A null or invalid value gives an empty text.
QString numeroSimples(const QVariant& v) {
  if (v.isNull() || !v.isValid())
    return {};
  QLocale loc;
  loc.setNumberOptions(QLocale::OmitGroupSeparator);
  // Six decimals, so values with more decimals are rounded. Grouping is off and the default locale
  // is used.
  QString t = loc.toString(v.toDouble(), 'f', 6);
  const QString ponto = loc.decimalPoint();
  // Zeros are stripped only when there is a decimal separator, so "1200" is never cut to "12". For
  // example, 12.5 gives "12,500000", which becomes "12,5", and 3.0 gives "3,000000", then "3,",
  // then "3".
  if (t.contains(ponto)) {
    while (t.endsWith(u'0'))
      t.chop(1);
    if (t.endsWith(ponto))
      t.chop(ponto.size());
  }
  return t;
}

std::shared_ptr<TabelaCruzada> tabela(Linhas linhas, QStringList colunas, QStringList linhasDim, QString valor,
                                      const QString& padrao) {
  auto t = std::make_shared<TabelaCruzada>();
  t->linhas = std::move(linhas);
  t->dimColunas = std::move(colunas);
  t->dimLinhas = std::move(linhasDim);
  t->valor = std::move(valor);
  // An empty pattern shows plain numbers through numeroSimples. Otherwise the values go through
  // the given mask.
  t->formato = padrao.isEmpty() ? Formatador(numeroSimples) : mascara(padrao);
  t->nomeDimensao = rotulo;
  // The corner is blank; an ordered heading drops its order ("0000000003|Macro").
  t->legenda = [](int c, int l, const QString&, const QString& texto) {
    if (c == 0 && l == 0)
      return QString();
    const qsizetype barra = texto.indexOf(u'|');
    return l < 2 && barra >= 0 ? texto.mid(barra + 1) : texto;
  };
  // Data rows start at 2. Even rows are shaded light grey, so the first data row is grey, the next
  // white, and so on.
  t->corCelula = [](int, int l) { return l >= 2 && l % 2 == 0 ? QColor(242, 242, 242) : QColor(Qt::white); };
  return t;
}

Elemento elementoTabela(std::shared_ptr<const TabelaCruzada> t, double topo) {
  Elemento e;
  e.tipo = Elemento::Tipo::Tabela;
  // Only the top offset is set; width and height stay 0.
  e.ret = QRectF(0, topo, 0, 0);
  e.tabela = std::move(t);
  return e;
}

} // namespace qv::composicao
