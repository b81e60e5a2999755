/*
 * Runs six checks over a client and its chosen solutions and gathers their findings into one
 * Resultado. executar calls them in a fixed order: the four missing-code checks (kChecagens by
 * index), then the values and texts the file cannot hold, then the solutions with no positive
 * quantity. The first five add to erros and grupos; the last adds only to advertencias. Each check
 * runs in its own try, so an exception becomes a line in falhas and the next check still runs.
 * aoAvancar, when set, is called as items are added so a caller can show progress.
 */
#include "exports/VerificacaoErp.h"

#include "data/EUserException.h"
#include "exports/CampoErp.h"
#include "exports/ExportacaoErp.h"
#include "exports/Windows1252.h"
#include "frame/SqlTrace.h"

#include <QLocale>
#include <QSet>
#include <QSqlQuery>

namespace qv {

namespace {

// One check of a missing code: its statement, its texts, and the record its items open.
struct ChecagemCodigo {
  // Summary line, with %1 taking the number of items found.
  const char* resumo;
  // Item line, with %1 taking the record's name read from campoTexto; campoChave is the column
  // whose integer the item opens.
  const char* item;
  const char* campoTexto;
  const char* campoChave;
  RegistroErp registro;
};

// Indexed by the ordem that codigos receives, so entries 0 to 3 must stay in the order of its
// cases: corporate client code, factory client code, raw materials, solutions.
const ChecagemCodigo kChecagens[] = {
    {"Cliente / Grupo de Soluções: %1 clientes sem código corporativo.", "Cliente / Grupo de Soluções: %1",
     "CLI_NOME", "CLI_ID", RegistroErp::Cliente},
    {"Cliente / Grupo de Soluções: %1 clientes sem código de fábrica.", "Cliente / Grupo de Soluções: %1",
     "CLI_NOME", "CLI_ID", RegistroErp::Cliente},
    {"Matérias-Primas: %1 matérias-primas sem código.", "Matéria-Prima: %1", "PROD_NOME", "PROD_ID",
     RegistroErp::MateriaPrima},
    {"Formulações: %1 formulações sem código.", "Formulação: %1", "FORM_NOME", "FORM_ID",
     RegistroErp::Solucao},
};

const char* const kResumoValores = "Valores e textos: %1 dados que o arquivo da lista técnica não comporta.";
const char* const kResumoSemItens =
    "Aviso - Formulações: %1 formulações sem quantidades (nunca otimizadas ou inviáveis) ficam fora do "
    "arquivo; a exportação continua.";

// Brazilian form with two decimals, e.g. 1234.5 becomes 1.234,50, matching how the range in the
// message is written.
QString numeroBr(const QVariant& v) {
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
}

} // namespace

VerificacaoErp::VerificacaoErp(QSqlDatabase db, int cliId, QList<int> formIds)
    : m_db(std::move(db)), m_cliId(cliId), m_formIds(std::move(formIds)) {}

VerificacaoErp::Resultado VerificacaoErp::executar() const {
  Resultado r;
  // Indices 0 to 3 go to codigos, 4 to valoresETextos and 5 to semItens; the first bound must stay
  // in step with kChecagens.
  for (int ordem = 0; ordem < 6; ++ordem) {
    try {
      if (ordem < 4)
        codigos(ordem, r);
      else if (ordem == 4)
        valoresETextos(r);
      else
        semItens(r);
    } catch (const EDatabaseError& e) {
      // A database error gives its message(); any other standard exception gives its what() text,
      // read as UTF-8.
      r.falhas << e.message();
    } catch (const std::exception& e) {
      r.falhas << QString::fromUtf8(e.what());
    }
  }
  return r;
}

void VerificacaoErp::codigos(int ordem, Resultado& r) const {
  // Narrows a view to this client's solutions; only the solution view in the default case appends
  // it.
  const QString doCliente =
      QStringLiteral(" and (Form_Id in (select Form_Id from Form where Cli_Id = %1))").arg(m_cliId);
  QString sql;
  switch (ordem) {
  case 0:
    // Cases 0 and 1 take the views' rows as the clients missing each code, narrowed to this
    // client.
    sql = QStringLiteral("select * from QA_Cli_Cod where Cli_Id = %1").arg(m_cliId);
    break;
  case 1:
    sql = QStringLiteral("select * from QA_Cli_Fabr_Cod where Cli_Id = %1").arg(m_cliId);
    break;
  case 2:
    // A blank code is as missing as a Null one, as the views of the other checks take it;
    // only the client's solutions are exported, so only theirs are checked.
    sql = QStringLiteral(
              "select distinct P.Prod_Id, P.Prod_Nome from Prod P inner join RelFormProd RFP on "
              "(RFP.Prod_Id = P.Prod_Id) and (RFP.RelFormProd_Qt > 0) inner join Form F on "
              "(F.Form_Id = RFP.Form_Id) and (F.Cli_Id = %1) where TRIM(COALESCE(P.Prod_Cod, '')) = '' ")
              .arg(m_cliId) +
          ExportacaoErp::filtro(QStringLiteral("RFP.Form_Id"), m_formIds) +
          QStringLiteral("order by P.Prod_Nome");
    break;
  default:
    // (1=1) gives doCliente, which starts with " and", a where clause to follow.
    sql = QStringLiteral("select * from QA_Form_Cod where (1=1) ") + doCliente +
          ExportacaoErp::filtro(QStringLiteral("Form_Id"), m_formIds);
  }
  // ordem is 0 to 3 here, as executar calls it.
  const ChecagemCodigo& c = kChecagens[ordem];
  QSqlQuery q(m_db);
  Sql::execOrThrow(q, sql);
  QList<AvisoErp> itens;
  while (q.next())
    itens.push_back(
        {QString::fromUtf8(c.item).arg(CampoErp::visivel(q.value(QLatin1String(c.campoTexto)).toString())),
         c.registro, q.value(QLatin1String(c.campoChave)).toInt()});
  // A check that finds nothing adds no group and makes no progress calls.
  if (itens.isEmpty())
    return;
  // The summary holds the final count before any item is added, e.g. 3 rows in case 0 give "... 3
  // clientes sem código corporativo.".
  GrupoAvisosErp g{QString::fromUtf8(c.resumo).arg(itens.size()), {}};
  // Items are added one at a time so aoAvancar sees 1 of n, 2 of n, up to n of n, all under the
  // same summary.
  for (const AvisoErp& a : itens) {
    g.itens.push_back(a);
    if (aoAvancar)
      aoAvancar(g.resumo, static_cast<int>(g.itens.size()), static_cast<int>(itens.size()));
  }
  // Every missing code counts as one error.
  r.erros += static_cast<int>(itens.size());
  r.grupos.push_back(g);
}

void VerificacaoErp::valoresETextos(Resultado& r) const {
  // The findings arrive all at once, so progress is reported once, at n of n.
  const QList<AvisoErp> itens = avisosDeValores();
  if (itens.isEmpty())
    return;
  r.erros += static_cast<int>(itens.size());
  r.grupos.push_back({QString::fromUtf8(kResumoValores).arg(itens.size()), itens});
  if (aoAvancar)
    aoAvancar(r.grupos.back().resumo, static_cast<int>(itens.size()), static_cast<int>(itens.size()));
}

// A solution without a positive quantity has no row in the export's view: with no other
// solution chosen the file would be a header alone.
void VerificacaoErp::semItens(Resultado& r) const {
  QSqlQuery q(m_db);
  // A solution with RelFormProd rows whose quantities are all 0 or less is still listed.
  Sql::execOrThrow(
      q, QStringLiteral("select F.Form_Id, F.Form_Nome from Form F where (F.Cli_Id = %1)").arg(m_cliId) +
             ExportacaoErp::filtro(QStringLiteral("F.Form_Id"), m_formIds) +
             QStringLiteral(" and not exists (select 1 from RelFormProd RFP where RFP.Form_Id = "
                            "F.Form_Id and RFP.RelFormProd_Qt > 0) order by F.Form_Nome"));
  GrupoAvisosErp g;
  while (q.next())
    g.itens.push_back({QStringLiteral("Formulação: %1").arg(CampoErp::visivel(q.value(1).toString())),
                       RegistroErp::Solucao, q.value(0).toInt()});
  if (g.itens.isEmpty())
    return;
  // These go to advertencias only, so erros is left unchanged.
  g.resumo = QString::fromUtf8(kResumoSemItens).arg(g.itens.size());
  r.advertencias.push_back(g);
  if (aoAvancar)
    aoAvancar(g.resumo, static_cast<int>(g.itens.size()), static_cast<int>(g.itens.size()));
}

// Every text and number the file would hold, as the export reads them.
QList<AvisoErp> VerificacaoErp::avisosDeValores() const {
  QList<AvisoErp> r;
  // Characters that Windows-1252 cannot write; a null value gives none.
  const auto caracteres = [](const QVariant& v) {
    return v.isNull() ? QString() : Windows1252::semEquivalente(v.toString());
  };
  // Adds up to two items per value, one for control characters and one for characters without a
  // Windows-1252 byte; a value with both problems gives both.
  const auto texto = [&](const QString& quem, const QString& oque, const QVariant& v, RegistroErp reg,
                         int chave) {
    // A line break or a tab would break the fixed-width lines, and Windows-1252 writes them.
    const QString controles = CampoErp::controles(v.isNull() ? QString() : v.toString());
    if (!controles.isEmpty())
      r.push_back({QStringLiteral("%1 (%2 com caracteres de controle que o arquivo não comporta: %3)")
                       .arg(quem, oque, controles),
                   reg, chave});
    const QString faltam = caracteres(v);
    if (!faltam.isEmpty())
      r.push_back(
          {QStringLiteral("%1 (%2 com caracteres que o arquivo não comporta: %3)").arg(quem, oque, faltam),
           reg, chave});
  };
  // A value that CampoErp::cabe rejects is reported with its Brazilian form, e.g. 123456789 shows
  // as 123.456.789,00; every number item opens the solution.
  const auto numero = [&](const QString& quem, const QString& oque, const QVariant& v, int chave) {
    if (!CampoErp::cabe(v))
      r.push_back(
          {QStringLiteral("%1 (%2 %3 fora da faixa de 0 a 99.999.999,99)").arg(quem, oque, numeroBr(v)),
           RegistroErp::Solucao, chave});
  };
  const ExportacaoErp exp(m_db, m_cliId, m_formIds);
  const ExportacaoErp::Cliente c = exp.cliente();
  const QString cli =
      QStringLiteral("Cliente / Grupo de Soluções: %1").arg(CampoErp::visivel(c.nome.toString()));
  texto(cli, QStringLiteral("nome"), c.nome, RegistroErp::Cliente, m_cliId);
  texto(cli, QStringLiteral("código corporativo"), c.cod, RegistroErp::Cliente, m_cliId);
  texto(cli, QStringLiteral("código de fábrica"), c.fabrCod, RegistroErp::Cliente, m_cliId);
  // Rows of exp.itens() can repeat a solution or a raw material; these sets keep a solution's own
  // fields and a raw material's code from being reported once per row.
  QSet<int> formsVistas, prodsVistos;
  for (const ExportacaoErp::Item& i : exp.itens()) {
    const QString form = QStringLiteral("Formulação: %1").arg(CampoErp::visivel(i.formNome.toString()));
    if (!formsVistas.contains(i.formId)) {
      formsVistas.insert(i.formId);
      texto(form, QStringLiteral("nome"), i.formNome, RegistroErp::Solucao, i.formId);
      texto(form, QStringLiteral("código"), i.formCod, RegistroErp::Solucao, i.formId);
      numero(form, QStringLiteral("custo"), i.formCusto, i.formId);
      numero(form, QStringLiteral("preço"), i.formPreco, i.formId);
    }
    // Checked on every row, since each row carries its own quantity.
    numero(form, QStringLiteral("quantidade de %1").arg(i.prodNome.toString()), i.qt, i.formId);
    if (!prodsVistos.contains(i.prodId)) {
      prodsVistos.insert(i.prodId);
      texto(QStringLiteral("Matéria-Prima: %1").arg(CampoErp::visivel(i.prodNome.toString())),
            QStringLiteral("código"), i.prodCod, RegistroErp::MateriaPrima, i.prodId);
    }
  }
  return r;
}

// Counts items across all warning groups, e.g. groups of 3 and 2 give 5.
int VerificacaoErp::Resultado::numeroAdvertencias() const {
  int n = 0;
  for (const GrupoAvisosErp& g : advertencias)
    n += static_cast<int>(g.itens.size());
  return n;
}

QStringList VerificacaoErp::Resultado::linhas() const {
  QStringList t;
  // Problems come before warnings, each in the order the checks added them.
  for (const QList<GrupoAvisosErp>* lista : {&grupos, &advertencias})
    for (const GrupoAvisosErp& g : *lista) {
      t << g.resumo;
      for (const AvisoErp& a : g.itens)
        t << QStringLiteral("* ") + a.texto;
      t << QString();
    }
  // E.g. erros 5 with one warning gives "Total de 5 ocorrências e 1 aviso"; with no warnings the
  // tail is left off.
  QString total = QStringLiteral("Total de %1 ocorrências").arg(erros);
  if (const int n = numeroAdvertencias(); n > 0)
    total += n == 1 ? QStringLiteral(" e 1 aviso") : QStringLiteral(" e %1 avisos").arg(n);
  // The list always ends with these four lines; the dialog reads exactly the last four.
  t << total << QString() << QStringLiteral("Legenda:") << QStringLiteral("* clique duplo para abrir");
  return t;
}

} // namespace qv
