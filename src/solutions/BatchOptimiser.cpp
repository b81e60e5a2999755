#include "solutions/BatchOptimiser.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "frame/SqlTrace.h"
#include "solutions/SolutionDocument.h"

#include <QElapsedTimer>
#include <QSqlQuery>

namespace qv {

namespace {

// The engine's words for a row another transaction is writing or has written.
bool ehConflito(const QString& detalhe) {
  for (const char* t : {"update conflicts with concurrent update", "lock conflict", "deadlock"})
    if (detalhe.contains(QLatin1String(t), Qt::CaseInsensitive))
      return true;
  return false;
}

} // namespace

BatchOptimiser::BatchOptimiser(QSqlDatabase db, SolverBackend& backend, BatchOptions options)
    : m_db(std::move(db)), m_backend(backend), m_options(std::move(options)) {}

std::vector<int> BatchOptimiser::selecionar(const BatchSelection& sel) const {
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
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
    Sql::execOrThrow(
        q, QStringLiteral("select Form_Id from Form where Cli_Id = ? order by Form_Nome, Form_Id"), {cliId});
  } else {
    Sql::execOrThrow(q, QStringLiteral("select F.Form_Id from Form F left join Cli C on C.Cli_Id = F.Cli_Id "
                                       "order by C.Cli_Nome, F.Form_Nome, F.Form_Id"));
  }
  std::vector<int> ids;
  while (q.next())
    ids.push_back(q.value(0).toInt());
  return ids;
}

std::vector<BatchItem>
BatchOptimiser::executar(const std::vector<int>& ids,
                         const std::function<void(int, int, const BatchItem&)>& progress) {
  SilentPrompter prompter;
  SolutionDocument doc(m_db, prompter);
  doc.setVisible(false);
  doc.setCotDolarConfig(m_options.cotDolarConfig);
  doc.setDirTemp(m_options.dirTemp);
  doc.setTempoLimite(m_options.tempoLimite);
  doc.cancelamentoExterno = m_options.cancelado;
  std::vector<BatchItem> itens;
  itens.reserve(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    BatchItem item;
    item.formId = ids[i];
    QElapsedTimer t;
    t.start();
    // A write that met another program's write is tried once more from a fresh read.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
      item.erro.clear();
      bool conflito = false;
      try {
        doc.Abrir(ids[i]);
        item.nome = doc.sdForm().FieldByName(QStringLiteral("FORM_NOME")).AsString();
        if (m_options.refresh)
          doc.Atualizar_Prod();
        item.otimo = doc.Otimizar(m_backend, m_options.updateRate ? std::optional(m_options.cotDolarConfig)
                                                                  : std::nullopt);
        item.semProva = doc.semProva();
        item.ok = true;
      } catch (const EOtimizacaoCancelada& e) {
        item.erro = e.message();
        item.cancelado = true;
      } catch (const ESolucaoAlterada& e) {
        item.erro = e.message();
        conflito = true;
      } catch (const EUserException& e) {
        item.erro = e.message();
      } catch (const EDatabaseError& e) {
        item.erro = e.detail().isEmpty() ? e.message() : e.message() + QStringLiteral(" (") + e.detail() + ')';
        conflito = ehConflito(e.detail());
      } catch (const std::exception& e) {
        item.erro = QString::fromLocal8Bit(e.what());
      }
      if (!conflito)
        break;
    }
    if (doc.sdForm().Active() && !doc.sdForm().IsEmpty()) {
      item.status = doc.status();
      item.custo = doc.sdForm().FieldByName(QStringLiteral("FORM_CUSTO")).AsFloat();
    }
    item.ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    itens.push_back(item);
    if (progress)
      progress(static_cast<int>(i) + 1, static_cast<int>(ids.size()), itens.back());
    if (item.cancelado || (m_options.cancelado && m_options.cancelado()))
      break;
  }
  return itens;
}

} // namespace qv
