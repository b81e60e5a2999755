/*
 * Runs stored solutions one by one through a single hidden SolutionDocument with a silent
 * prompter. selecionar turns a BatchSelection into an ordered list of keys. executar configures
 * the document once from BatchOptions, then calls executarUm for each key. executarUm wraps
 * passos, which can rewrite row rules, open, copy terms, refresh, optimise and save, in one
 * transaction, and retries once on a write conflict. Errors become text on the BatchItem through
 * descrever. Stop and cancel callbacks are polled after each solution has been recorded.
 */
#include "solutions/BatchOptimiser.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "frame/SqlTrace.h"
#include "solutions/SolutionDocument.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>

namespace qv {

namespace {

// The engine's words for a row another transaction is writing or has written.
bool ehConflito(const QString& detalhe) {
  // Substrings are matched without regard to case, so a detail such as "Deadlock; lock conflict on
  // no wait transaction" counts as a conflict.
  for (const char* t : {"update conflicts with concurrent update", "lock conflict", "deadlock"})
    if (detalhe.contains(QLatin1String(t), Qt::CaseInsensitive))
      return true;
  return false;
}

// The error's text on the item; true when it is a write conflict worth another try.
bool descrever(const std::exception_ptr& erro, BatchItem& item) {
  try {
    // The error is rethrown to dispatch on its type, and the first matching catch wins. A
    // cancellation marks the item so executar ends the run, and a changed solution is retried like
    // a write conflict.
    std::rethrow_exception(erro);
  } catch (const EOtimizacaoCancelada& e) {
    item.erro = e.message();
    item.cancelado = true;
  } catch (const ESolucaoAlterada& e) {
    item.erro = e.message();
    return true;
  } catch (const EUserException& e) {
    item.erro = e.message();
  } catch (const EDatabaseError& e) {
    // For message "Falha" and detail "lock conflict", the text is "Falha (lock conflict)" and the
    // result is true.
    item.erro = e.detail().isEmpty() ? e.message() : e.message() + QStringLiteral(" (") + e.detail() + ')';
    return ehConflito(e.detail());
  } catch (const std::exception& e) {
    item.erro = QString::fromLocal8Bit(e.what());
  } catch (...) {
    item.erro = QStringLiteral("Erro desconhecido.");
  }
  return false;
}

QString flagTF(bool on) {
  return on ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

void BatchOptions::atualizarTodas() {
  // changes is reset, so passos takes the plain path: refresh follows this flag, and the solution
  // is always optimised.
  forEdit = true;
  clientTerms = true;
  refresh = true;
  changes.reset();
}

void BatchOptions::multiComandos(const BatchChanges& c) {
  forEdit = true;
  // refresh is off here because, with changes set, passos reads c.refresh instead.
  clientTerms = false;
  refresh = false;
  changes = c;
}

BatchOptimiser::BatchOptimiser(QSqlDatabase db, SolverBackend& backend, BatchOptions options)
    : m_db(std::move(db)), m_backend(backend), m_options(std::move(options)) {}

std::vector<int> BatchOptimiser::selecionar(const BatchSelection& sel) const {
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  // A positive formId wins over cliente, and any selection with neither lists every solution.
  if (sel.formId > 0) {
    Sql::execOrThrow(q, QStringLiteral("select Form_Id from Form where Form_Id = ?"), {sel.formId});
    if (!q.next())
      throw EUserException(QStringLiteral("Solução %1 não encontrada.").arg(sel.formId));
    return {sel.formId};
  }
  if (!sel.cliente.isEmpty()) {
    Sql::execOrThrow(q, QStringLiteral("select Cli_Id from Cli where Cli_Nome = ?"), {sel.cliente});
    if (!q.next())
      throw EUserException(QStringLiteral("Cliente '%1' não encontrado.").arg(sel.cliente));
    const int cliId = q.value(0).toInt();
    // With an explicit list, the keys keep the list's order; otherwise they come by name, then
    // key.
    if (!sel.formIds.empty())
      return selecionarDoCliente(cliId, sel);
    Sql::execOrThrow(
        q, QStringLiteral("select Form_Id from Form where Cli_Id = ? order by Form_Nome, Form_Id"), {cliId});
  } else {
    // The left join keeps solutions with no client in the list.
    Sql::execOrThrow(q, QStringLiteral("select F.Form_Id from Form F left join Cli C on C.Cli_Id = F.Cli_Id "
                                       "order by C.Cli_Nome, F.Form_Nome, F.Form_Id"));
  }
  std::vector<int> ids;
  while (q.next())
    ids.push_back(q.value(0).toInt());
  return ids;
}

std::vector<int> BatchOptimiser::selecionarDoCliente(int cliId, const BatchSelection& sel) const {
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  std::vector<int> ids;
  for (const int id : sel.formIds) {
    // Repeated keys are kept once at their first position: [7, 3, 7] gives [7, 3].
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
      continue;
    Sql::execOrThrow(q, QStringLiteral("select Cli_Id from Form where Form_Id = ?"), {id});
    if (!q.next())
      throw EUserException(QStringLiteral("Solução %1 não encontrada.").arg(id));
    // A solution with no client counts as belonging to another client.
    if (q.value(0).isNull() || q.value(0).toInt() != cliId)
      throw EUserException(QStringLiteral("A solução %1 não é do cliente '%2'.").arg(id).arg(sel.cliente));
    ids.push_back(id);
  }
  return ids;
}

QString BatchOptimiser::nomeDe(int formId) const {
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  Sql::execOrThrow(q, QStringLiteral("select Form_Nome from Form where Form_Id = ?"), {formId});
  // A missing row gives an empty name, used only in the starting callback's text.
  return q.next() ? q.value(0).toString() : QString();
}

std::vector<BatchItem>
BatchOptimiser::executar(const std::vector<int>& ids,
                         const std::function<void(int, int, const BatchItem&)>& progress) {
  SilentPrompter prompter;
  SolutionDocument doc(m_db, prompter);
  doc.setVisible(false);
  // The check comes before any solution is touched, so an undefined rate refuses the whole run.
  if (m_options.updateRate && !m_options.cotDolarDefinida)
    throw EUserException(QStringLiteral("A cotação do dólar não foi definida: nenhuma solução a recebe."));
  doc.setCotDolarConfig(m_options.cotDolarConfig, m_options.cotDolarDefinida);
  doc.setDirTemp(m_options.dirTemp);
  doc.setTempoLimite(m_options.tempoLimite);
  // The document gets the same cancel callback that executar polls between solutions.
  doc.cancelamentoExterno = m_options.cancelado;
  doc.executarSolve = m_options.executarSolve;
  // The flag is reset per run, so interrompido reports only the latest run.
  m_interrompido = false;
  const int n = static_cast<int>(ids.size());
  std::vector<BatchItem> itens;
  itens.reserve(ids.size());
  for (int i = 0; i < n; ++i) {
    BatchItem item;
    item.formId = ids[static_cast<std::size_t>(i)];
    if (m_options.starting)
      m_options.starting(i + 1, n, nomeDe(item.formId));
    QElapsedTimer t;
    t.start();
    executarUm(doc, item);
    // nsecsElapsed over 1e6 keeps fractions: 1,500,000 ns is 1.5 ms. The time includes a retry and
    // any reload.
    item.ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    itens.push_back(item);
    if (progress)
      progress(i + 1, n, itens.back());
    // The item is stored and reported before the stop checks, so the solution that was running
    // appears in the result.
    if (item.cancelado || (m_options.cancelado && m_options.cancelado()) ||
        (m_options.stopAfterCurrent && m_options.stopAfterCurrent())) {
      m_interrompido = true;
      break;
    }
    // An error stop ends the loop without setting m_interrompido, which is kept for stop requests.
    if (!item.ok && m_options.stopOnError)
      break;
  }
  return itens;
}

void BatchOptimiser::executarUm(SolutionDocument& doc, BatchItem& item) {
  // A write that met another program's write is tried once more from a fresh read.
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    // Each try starts from clean outcome fields, so text from a failed first try does not survive
    // a successful second one.
    item.erro.clear();
    item.excecao = nullptr;
    item.otimizada = item.otimo = item.semProva = false;
    bool conflito = false;
    try {
      Transaction t = doc.IniciarTransacao();
      passos(doc, item.formId, item);
      // commit is reached only when every step of passos succeeded, and only then does ok become
      // true, which also ends the loop.
      t.commit();
      item.ok = true;
    } catch (...) {
      item.excecao = std::current_exception();
      conflito = descrever(item.excecao, item);
    }
    if (!item.ok) {
      item.otimizada = item.otimo = item.semProva = false;
      try {
        // Reloading gives the next try, or the next solution, the rows as stored. A reload failure
        // is swallowed so the item keeps its first error.
        doc.Recarregar(); // the rows as the rollback left them
      } catch (...) {
        // the first error is the one to report
      }
    }
    if (!conflito)
      break;
  }
  // Status and cost are read after any reload, so a failed item shows the stored values; the guard
  // covers a document that never opened a row.
  if (doc.sdForm().Active() && !doc.sdForm().IsEmpty()) {
    item.status = doc.status();
    item.custo = doc.sdForm().FieldByName(QStringLiteral("FORM_CUSTO")).AsFloat();
  }
}

void BatchOptimiser::passos(SolutionDocument& doc, int formId, BatchItem& item) {
  const std::optional<BatchChanges>& c = m_options.changes;
  // Row rules are rewritten inside the same transaction, before the document opens and reads them.
  if (c)
    alterarLinhas(formId);
  const bool otimizar = c ? c->optimise : true;
  // Recalculation is deferred only when an optimisation follows.
  doc.setRecalculoAdiado(otimizar);
  doc.Abrir(formId, m_options.forEdit);
  item.nome = doc.sdForm().FieldByName(QStringLiteral("FORM_NOME")).AsString();
  item.usaDolar = doc.usaDolar();
  if (m_options.clientTerms)
    doc.CopiarTermosCliente();
  if (c && c->solInt)
    doc.AlterarCampo("FORM_RESTRPRODINT", flagTF(*c->solInt));
  if (c && c->opc)
    doc.AlterarCampo("FORM_RESTRPRODOPC", flagTF(*c->opc));
  if (c && c->tolNutr) {
    doc.AlterarCampo("FORM_TOLNUTR", flagTF(*c->tolNutr));
    doc.AlterarCampo("FORM_TOLNUTR_MINMAX", c->tolNutrMinMax);
  }
  // The optimisation checks its rules against the stored ones: the new ones go first.
  doc.Salvar();
  if (c ? c->refresh : m_options.refresh)
    doc.Atualizar_Prod(!otimizar);
  if (otimizar) {
    item.otimizada = true;
    // The configured rate is passed only with updateRate; nullopt leaves the stored rate.
    item.otimo = doc.Otimizar(m_backend,
                              m_options.updateRate ? std::optional(m_options.cotDolarConfig) : std::nullopt);
    item.semProva = doc.semProva();
    item.tempos = doc.timings();
  }
  // The second save stores the optimisation's results after the first stored the new rules.
  doc.Salvar();
}

// The rules of the rows a rule of their own fixes are left as they are.
void BatchOptimiser::alterarLinhas(int formId) const {
  const BatchChanges& c = *m_options.changes;
  QSqlQuery q(m_db);
  // Rows change only when both the solution-level choice and its MatPrm flag are set. A null
  // RelFormProd_RestrFixa counts as 'F', so only rows fixed with another value are left alone.
  if (c.solInt && c.solIntMatPrm)
    Sql::execOrThrow(q,
                     QStringLiteral("update RelFormProd set RelFormProd_SolInt = ? where (Form_Id = ?) and "
                                    "(coalesce(RelFormProd_RestrFixa, 'F') = 'F')"),
                     {flagTF(*c.solInt), formId});
  if (c.opc && c.opcMatPrm)
    Sql::execOrThrow(q,
                     QStringLiteral("update RelFormProd set RelFormProd_Opc = ? where (Form_Id = ?) and "
                                    "(coalesce(RelFormProd_RestrFixa, 'F') = 'F')"),
                     {flagTF(*c.opc), formId});
}

} // namespace qv
