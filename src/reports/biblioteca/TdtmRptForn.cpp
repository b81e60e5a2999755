/*
 * Reads the suppliers and, when raw materials are asked for, their composition rows, then lays
 * both out as one report. Two factories build the supplier and group filters. The private
 * constructor runs every query up front and keeps the suppliers in m_fornecedores and their
 * material rows in m_materias, keyed by FORN_ID. relatorio() only reads that state. It gives each
 * supplier a detail block of labelled fields, followed by a subreport that holds the cross table
 * of its materials.
 */
#include "reports/biblioteca/TdtmRptForn.h"

#include "data/EUserException.h"
#include "framework/Misc.h"
#include "reports/TabelaCruzada.h"
#include "reports/biblioteca/TabelaComposicao.h"

namespace qv {

namespace {

// With both markers left empty, the statement returns every supplier.
const QString kSqlForn = QStringLiteral("select * from Forn\r\n/*filtro_inicio*//*filtro_fim*/");

// The marker comments must stay, because consultar puts the filter between them. The group joins
// are left joins, so a material without a group keeps its rows with null group columns.
const QString kSqlRPN = QStringLiteral(
    "/* não remover os comentários */\r\n"
    "select RPN.*, P.Prod_Nome, P.Prod_Custo, P.Prod_Moeda, N.Nutr_Nome, N.Nutr_Abrev, GP.GrpProd_Nome,\r\n"
    "  GN.GrpNutr_Nome, P.Forn_Id\r\n"
    "from RelProdNutr RPN\r\n"
    "inner join Prod P on P.Prod_Id = RPN.Prod_Id\r\n"
    "inner join Nutr N on N.Nutr_Id = RPN.Nutr_Id\r\n"
    "left join GrpProd GP on GP.GrpProd_Id = P.GrpProd_Id\r\n"
    "left join GrpNutr GN on GN.GrpNutr_Id = N.GrpNutr_Id\r\n"
    "/*filtro_inicio*//*filtro_fim*/");

// A value read as a byte array is decoded as UTF-8. Any other type goes through toString.
QString texto(const QVariant& v) {
  return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

void exigir(bool ok, const char* oque) {
  if (!ok)
    throw EUserException(QStringLiteral("Para preparar a listagem, é necessário adicionar %1.").arg(QLatin1String(oque)));
}

} // namespace

TdtmRptForn TdtmRptForn::porFornecedor(QSqlDatabase db, bool prod, int fornId, double cotDolar) {
  // fornId 0 gives no filter, so every supplier is read. Any other id, say 7, gives " where
  // (Forn_Id = 7)". No group filter is applied in either case.
  return TdtmRptForn(db, prod, fornId != 0 ? QStringLiteral(" where (Forn_Id = %1)").arg(fornId) : QString(), {},
                     cotDolar);
}

TdtmRptForn TdtmRptForn::selecao(QSqlDatabase db, const QList<int>& vetForn, const QList<int>& vetGrpProd,
                                 double cotDolar) {
  // The groups are checked before the suppliers. When both lists are empty, the message names the
  // groups.
  exigir(!vetGrpProd.isEmpty(), "Grupos de Matérias-Primas");
  exigir(!vetForn.isEmpty(), "Fornecedores");
  // For suppliers {3,5} this gives " where (Forn_Id in (3,5))". The group filter starts with "
  // and" because it is appended after the material query's own where clause.
  return TdtmRptForn(db, true, QStringLiteral(" where (Forn_Id in (") + JuntarInteiros(vetForn, ",") + "))",
                     QStringLiteral(" and (P.GrpProd_Id in (") + JuntarInteiros(vetGrpProd, ",") + "))", cotDolar);
}

TdtmRptForn::TdtmRptForn(QSqlDatabase db, bool prod, const QString& filtroForn, const QString& filtroGrupos,
                         double cotDolar)
    : m_detProd(prod) {
  const Linhas forn = composicao::consultar(db, kSqlForn, filtroForn);
  // Same columns as the query. The rows are re-added with FORN_OBS converted to text.
  m_fornecedores = Linhas(forn.colunas());
  QList<int> ids;
  for (int i = 0; i < forn.quantidade(); ++i) {
    QVariantList linha = forn.linha(i);
    linha[forn.coluna("FORN_OBS")] = texto(forn.valor(i, "FORN_OBS"));
    m_fornecedores.adicionar(linha);
    ids << forn.valor(i, "FORN_ID").toInt();
  }
  // Without materials asked for, or with no supplier found, no material query runs. This also
  // avoids an empty "in ()" list.
  if (!m_detProd || ids.isEmpty())
    return;
  // The raw materials of every supplier shown, read at once and split by supplier.
  const Linhas rpn = composicao::comCustoReal(
      composicao::consultar(db, kSqlRPN,
                            QStringLiteral("\r\nwhere (P.Forn_Id in (") + JuntarInteiros(ids, ",") + "))" + filtroGrupos),
      "PROD_CUSTO", "PROD_MOEDA", cotDolar);
  // Each supplier's rows keep the order in which the query returned them.
  for (int i = 0; i < rpn.quantidade(); ++i) {
    const int f = rpn.valor(i, "FORN_ID").toInt();
    auto it = m_materias.find(f);
    if (it == m_materias.end())
      it = m_materias.insert(f, Linhas(rpn.colunas()));
    it->adicionar(rpn.linha(i));
  }
}

QString TdtmRptForn::titulo() const {
  return m_detProd ? QStringLiteral("Listagem de Fornecedores e Matérias-Primas")
                   : QStringLiteral("Listagem de Fornecedores");
}

Relatorio TdtmRptForn::relatorio() const {
  // The same text serves as the title and as the footer.
  Relatorio r = composicao::pagina(titulo(), titulo());
  r.linhas = m_fornecedores;
  Banda& d = r.detalhe;
  const QFont negrito(QStringLiteral("Arial"), 10, QFont::Bold);
  // Adds a bold label of width lr at x, then the value field right after it, of width lv. Both are
  // 5.5 mm tall.
  const auto par = [&d, &negrito](double x, double y, double lr, double lv, const QString& rotulo,
                                  const QString& coluna) {
    d.elementos.push_back(Elemento::rotulo({x, y, lr, 5.5}, rotulo, negrito));
    d.elementos.push_back(Elemento::campo({x + lr, y, lv, 5.5}, coluna));
  };
  d.elementos.push_back(Elemento::linha({0, 0.5, r.pagina.paintRect(QPageLayout::Millimeter).width(), 0}));
  struct Campo {
    double x, y, larguraRotulo, larguraValor;
    const char* rotulo;
    const char* coluna;
  };
  // Four lines of fields at 1, 7, 13 and 19 mm, then the observations at 25 mm. The observations
  // run from 25 to 284 mm, nearly the full 284.3 mm width.
  static const Campo campos[] = {
      {0, 1, 22, 110, "Fornecedor:", "FORN_RS"},   {135, 1, 12, 40, "CNPJ:", "FORN_CNPJ"},
      {190, 1, 36, 48, "Inscrição Estadual:", "FORN_IE"}, {0, 7, 19, 34, "Telefone:", "FORN_FONE"},
      {55, 7, 9, 35, "Fax:", "FORN_FAX"},          {100, 7, 18, 70, "web-site:", "FORN_URL"},
      {190, 7, 15, 79, "e-mail:", "FORN_EMAIL"},   {0, 13, 19, 120, "Endereço:", "FORN_END"},
      {145, 13, 14, 80, "Bairro:", "FORN_BAIRRO"}, {0, 19, 10, 28, "CEP:", "FORN_CEP"},
      {40, 19, 15, 80, "Cidade:", "FORN_CIDADE"},  {140, 19, 15, 20, "Estado:", "FORN_UF"},
      {0, 25, 25, 259, "Observações:", "FORN_OBS"}};
  for (const Campo& c : campos)
    par(c.x, c.y, c.larguraRotulo, c.larguraValor, QString::fromUtf8(c.rotulo), QString::fromLatin1(c.coluna));
  // At this point the last element is the FORN_OBS field. These settings must be made before the
  // subreport is pushed, or they would land on the subreport.
  d.elementos.back().quebra = true;
  d.elementos.back().alinhamento = Qt::AlignLeft | Qt::AlignTop;
  // The observation field ends at 25 + 5.5 = 30.5 mm.
  d.altura = 31;
  if (m_detProd) {
    // The hash is copied into the closure, so the subreport function reads its own copy, not this
    // object.
    const auto materias = m_materias;
    d.elementos.push_back(Elemento::subRelatorio(
        [materias](const Linhas& forn) -> std::shared_ptr<const Relatorio> {
          // The subreport receives the current supplier's rows and reads FORN_ID from its first
          // row.
          const auto it = materias.constFind(forn.valor(0, "FORN_ID").toInt());
          if (it == materias.constEnd())
            return nullptr; // a supplier without raw materials here: its block alone
          // Nutrient group and abbreviation run across, and material group, name and cost run
          // down. Quantities are shown as plain numbers.
          auto t = composicao::tabela(*it, {"GRPNUTR_NOME", "NUTR_ABREV"}, {"GRPPROD_NOME", "PROD_NOME", "CUSTOREAL"},
                                      "RELPRODNUTR_QT");
          t->vaziosNoFim = true;
          auto s = std::make_shared<Relatorio>();
          // The summary band holds only the table.
          s->resumo.altura = 0.1;
          s->resumo.elementos = {composicao::elementoTabela(t)};
          return s;
        },
        false, 0));
  }
  // The block is followed by 3 mm of space.
  Grupo porFornecedor;
  // Groups by supplier. The 3 mm footer holds only an empty label.
  porFornecedor.coluna = QStringLiteral("FORN_ID");
  porFornecedor.rodape.altura = 3;
  porFornecedor.rodape.elementos = {Elemento::rotulo({0, 0, 1, 1}, QString())};
  r.grupos = {porFornecedor};
  return r;
}

} // namespace qv
