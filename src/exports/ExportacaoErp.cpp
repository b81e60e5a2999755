/*
 * Builds the ERP technical list of one client. cliente() reads the header row, and itens() reads
 * the export view limited to the client and, when ids are given, to the chosen solutions. linhas()
 * turns both into byte lines through CampoErp, and gravar() joins the lines and hands them to
 * GravacaoSegura. conferirSolucoes can run first to refuse ids that belong to another client.
 */
#include "exports/ExportacaoErp.h"

#include "data/EUserException.h"
#include "exports/CampoErp.h"
#include "frame/GravacaoSegura.h"
#include "frame/DestinoSaida.h"
#include "frame/SqlTrace.h"

#include <QSqlQuery>
#include <QStringList>

namespace qv {

namespace {

// comFiltro replaces whatever lies between these two markers of kSqlView, so the view statement
// must keep both.
const QString kInicio = QStringLiteral("/*filtro_inicio*/");
const QString kFim = QStringLiteral("/*filtro_fim*/");

// Only the chosen client's solutions: a header never stands over another client's items.
const QString kSqlView =
    QStringLiteral("select * from V_ExpCliForm_OsvikSap\n"
                   "where (1=1) and (Form_Id in (select F.Form_Id from Form F where F.Cli_Id = ?))\n"
                   "/*filtro_inicio*/ /*não remover*/ /*filtro_fim*/\n"
                   "order by Form_Nome asc, RelFormProd_Qt desc");

} // namespace

ExportacaoErp::ExportacaoErp(QSqlDatabase db, int cliId, QList<int> formIds)
    : m_db(std::move(db)), m_cliId(cliId), m_formIds(std::move(formIds)) {}

QString ExportacaoErp::filtro(const QString& coluna, const QList<int>& ids) {
  if (ids.isEmpty())
    return {};
  QStringList t;
  for (const int id : ids)
    t << QString::number(id);
  // Ids {3, 7} on Form_Id give " and (Form_Id in (3,7) )". The inserted text holds only digits,
  // commas and the column name given by the caller.
  return QStringLiteral(" and (%1 in (%2) )").arg(coluna, t.join(QLatin1Char(',')));
}

QString ExportacaoErp::comFiltro(const QString& sql, const QString& filtro) {
  const qsizetype ini = sql.indexOf(kInicio);
  // The end marker is searched for from the start marker on; if either is missing, the statement
  // is returned unchanged.
  const qsizetype fim = sql.indexOf(kFim, ini);
  if (ini < 0 || fim < 0)
    return sql;
  const qsizetype de = ini + kInicio.size();
  return sql.left(de) + filtro + sql.mid(fim);
}

QString ExportacaoErp::nomeArquivo(const QString& cliNome) {
  QString n = cliNome;
  // A name "A/B" gives "Lista Técnica - AB.txt".
  for (const QChar c : QStringLiteral("\"*/:<>?\\|"))
    n.remove(c);
  return QStringLiteral("Lista Técnica - %1.txt").arg(n);
}

int ExportacaoErp::clientePorNome(QSqlDatabase db, const QString& nome) {
  QSqlQuery q(db);
  Sql::execOrThrow(q, QStringLiteral("select Cli_Id from Cli where Cli_Nome = ?"), {nome});
  // When several clients share the name, the first row returned is taken.
  if (!q.next())
    throw EUserException(QStringLiteral("Cliente '%1' não encontrado.").arg(nome));
  return q.value(0).toInt();
}

void ExportacaoErp::conferirSolucoes(const QString& cliNome) const {
  QSqlQuery q(m_db);
  for (const int id : m_formIds) {
    Sql::execOrThrow(q, QStringLiteral("select Cli_Id from Form where Form_Id = ?"), {id});
    if (!q.next())
      throw EUserException(QStringLiteral("Solução %1 não encontrada.").arg(id));
    // A solution without a client counts as another client's.
    if (q.value(0).isNull() || q.value(0).toInt() != m_cliId)
      throw EUserException(QStringLiteral("A solução %1 não é do cliente '%2'.").arg(id).arg(cliNome));
  }
}

ExportacaoErp::Cliente ExportacaoErp::cliente() const {
  QSqlQuery q(m_db);
  Sql::execOrThrow(q, QStringLiteral("select CLI_FABR_COD, CLI_COD, CLI_NOME from Cli where Cli_ID = ?"),
                   {m_cliId});
  if (!q.next())
    throw EUserException(QStringLiteral("Cliente %1 não encontrado.").arg(m_cliId));
  return {q.value(0), q.value(1), q.value(2)};
}

QList<ExportacaoErp::Item> ExportacaoErp::itens() const {
  QSqlQuery q(m_db);
  // The rows are read once and in order, so a forward-only query is enough.
  q.setForwardOnly(true);
  // The only bound value is the client id, for the ? of kSqlView. Without ids the filter is empty
  // and every solution of the client is read.
  Sql::execOrThrow(q, comFiltro(kSqlView, filtro(QStringLiteral("Form_Id"), m_formIds)), {m_cliId});
  QList<Item> r;
  while (q.next()) {
    const auto v = [&q](const char* nome) { return q.value(QLatin1String(nome)); };
    r.push_back({v("FORM_ID").toInt(), v("FORM_COD"), v("FORM_NOME"), Sql::numeric(v("FORM_CUSTO"), 4),
                 Sql::numeric(v("FORM_PRECO"), 4), v("PROD_ID").toInt(), v("PROD_COD"), v("PROD_NOME"),
                 Sql::numeric(v("RELFORMPROD_QT"), 6)});
  }
  return r;
}

QByteArray ExportacaoErp::linhaCabecalho(const Cliente& c) {
  return "CABE" + CampoErp::texto(c.fabrCod, 10) + CampoErp::texto(c.cod, 10) + CampoErp::texto(c.nome, 60);
}

QByteArray ExportacaoErp::linhaItem(const Item& i) {
  return "ITEM" + CampoErp::texto(i.formCod, 10) + CampoErp::texto(i.formNome, 40) +
         CampoErp::numero(i.formCusto) + CampoErp::numero(i.formPreco) + CampoErp::texto(i.prodCod, 10) +
         CampoErp::numero(i.qt);
}

QList<QByteArray> ExportacaoErp::linhas() const {
  // cliente() runs first, so a missing client throws before the view is read, and the header line
  // comes first in the file.
  QList<QByteArray> r{linhaCabecalho(cliente())};
  for (const Item& i : itens())
    r << linhaItem(i);
  return r;
}

void ExportacaoErp::gravar(const QString& caminho, const QList<QByteArray>& linhas) {
  DestinoSaida().conferir(caminho);
  QByteArray bytes;
  for (const QByteArray& l : linhas)
    bytes += l + "\r\n";
  if (const QString erro = GravacaoSegura::gravar(caminho, bytes); !erro.isEmpty())
    throw EUserException(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(caminho, erro));
}

} // namespace qv
