/*
 * Drives batch runs of a client's solutions from the client form's solutions page. atualizarTodas
 * takes every FORM_ID the page lists; multiComandos takes the ids and changes chosen in
 * TdlgMultiFormAct. Both hand them to executar, which first obtains a dollar rate when one is
 * needed. It then runs BatchOptimiser under a cancellable progress window, reads the page again,
 * and reports a failure, an interruption or the elapsed time.
 */
#include "masterdata/ui/LoteCliente.h"

#include "data/Prompter.h"
#include "framework/NdlgFicha.h"
#include "framework/TNdlgProgresso.h"
#include "masterdata/ui/FichaCadastro.h"
#include "frame/SqlTrace.h"
#include "solutions/BatchOptimiser.h"
#include "solutions/PedidoCotacao.h"
#include "solutions/ui/AmbienteSolucoes.h"
#include "solutions/ui/DlgOtimizando.h"
#include "solutions/ui/TdlgMultiFormAct.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTime>

namespace qv {

namespace {

// Some of the solutions prices a raw material in US dollars.
bool algumaEmDolar(QSqlDatabase db, const std::vector<int>& ids) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  for (const int id : ids) {
    // One query per solution, stopping at the first with a row in currency 1; an empty list gives
    // false.
    Sql::execOrThrow(q, QStringLiteral("select first 1 1 from RelFormProd where Form_Id = ? and RelFormProd_Moeda = 1"),
                     {id});
    if (q.next())
      return true;
  }
  return false;
}

// A run that optimises solutions priced in dollars needs the rate the user never set: it is
// asked for once, kept as the configured rate, and the solutions opened for editing take it.
// False when the user gave none: nothing runs.
bool cotacaoPronta(TNdlgFichaPags& form, const std::vector<int>& ids, BatchOptions& opt) {
  AmbienteSolucoes& amb = form.contexto().servico<AmbienteSolucoes>();
  // Without a changes set, the run counts as optimising.
  const bool otimiza = opt.changes ? opt.changes->optimise : true;
  // No question is asked when the environment has no rate check, when a rate is set, when nothing
  // is optimised, or when no chosen solution uses dollars.
  if (!amb.cotDolarDefinida || amb.cotDolarDefinida() || !otimiza || !algumaEmDolar(form.contexto().conexao(), ids))
    return true;
  const std::optional<double> cot = PedirCotacaoDolar(
      form.prompter(), QStringLiteral("as formulações escolhidas têm matérias-primas em dólar"), QString());
  if (!cot)
    return false;
  if (amb.definirCotDolar)
    amb.definirCotDolar(*cot);
  return true;
}

// Runs the chosen solutions with the progress window and tells how it ended.
void executar(TNdlgFichaPags& form, PaginaDependente& pgForm, const std::vector<int>& ids, BatchOptions opt) {
  const TNContexto& ctx = form.contexto();
  AmbienteSolucoes& amb = ctx.servico<AmbienteSolucoes>();
  if (!cotacaoPronta(form, ids, opt))
    return;
  TNdlgProgresso dlg(QStringLiteral("Atualizando Formulações"), true, &form);
  dlg.setMaximo(static_cast<int>(ids.size()));
  dlg.show();
  QCoreApplication::processEvents();
  bool pararJa = false;
  // A missing rate function gives 1.0, and a missing check counts as set.
  opt.cotDolarConfig = amb.cotDolar ? amb.cotDolar() : 1.0;
  opt.cotDolarDefinida = !amb.cotDolarDefinida || amb.cotDolarDefinida();
  opt.dirTemp = amb.dirTemp;
  opt.tempoLimite = amb.tempoLimite ? amb.tempoLimite() : 0.0;
  opt.stopOnError = true;
  // Each solution's start advances the bar with a text like "3/10: name" and lets the window
  // repaint.
  opt.starting = [&dlg](int pos, int n, const QString& nome) {
    dlg.avancar(QStringLiteral("%1/%2: %3").arg(pos).arg(n).arg(nome));
    QCoreApplication::processEvents();
  };
  opt.stopAfterCurrent = [&dlg] {
    QCoreApplication::processEvents();
    return dlg.cancelado();
  };
  // A long solve shows its own small window, whose "Cancelar" abandons that solve too.
  opt.cancelado = [&pararJa] { return pararJa; };
  // Cancel in the solve window sets pararJa and also cancels the progress window, so both
  // cancelado and stopAfterCurrent report it.
  opt.executarSolve = [&dlg, &pararJa](const std::function<void()>& trabalho) {
    DlgOtimizando::executar(&dlg, trabalho, [&pararJa, &dlg] {
      pararJa = true;
      dlg.cancelar();
    });
  };
  QElapsedTimer relogio;
  relogio.start();
  std::vector<BatchItem> itens;
  try {
    BatchOptimiser lote(ctx.conexao(), amb.otimizador, opt);
    itens = lote.executar(ids);
  } catch (...) {
    pgForm.reabrir();
    dlg.hide();
    throw;
  }
  const qint64 ms = relogio.elapsed();
  pgForm.reabrir();
  dlg.hide();
  // A failure that was not a cancellation outranks an interruption; the message names the first
  // one.
  const auto falha = std::find_if(itens.begin(), itens.end(), [](const BatchItem& i) { return !i.ok && !i.cancelado; });
  if (falha != itens.end()) {
    form.prompter().error(QStringLiteral("A atualização das formulações parou na formulação '%1':\n%2")
                              .arg(falha->nome, falha->erro));
    return;
  }
  // The run counts as interrupted when either window was cancelled or the last item ended
  // cancelled.
  if (dlg.cancelado() || pararJa || (!itens.empty() && itens.back().cancelado)) {
    form.prompter().information(QString::fromUtf8(LoteCliente::kMsgInterrompida));
    return;
  }
  // For example, 83 456 ms shows as 01:23,456; the hours of a run past an hour are not shown.
  form.prompter().information(QString::fromUtf8(LoteCliente::kMsgConcluida) +
                              QTime(0, 0).addMSecs(static_cast<int>(ms)).toString(QStringLiteral("mm:ss,zzz")));
}

} // namespace

void LoteCliente::atualizarTodas(TNdlgFichaPags& form, PaginaDependente& pgForm) {
  TNDataSet& ds = *pgForm.ds;
  if (!ds.Active() || ds.IsEmpty())
    return;
  std::vector<int> ids;
  // Ids come straight from the page's rows, in their order.
  const int col = ds.fieldIndex(QStringLiteral("FORM_ID"));
  for (int r = 0; r < ds.RecordCount(); ++r)
    ids.push_back(ds.valueAt(r, col).toInt());
  BatchOptions opt;
  opt.atualizarTodas();
  executar(form, pgForm, ids, opt);
}

bool LoteCliente::multiComandos(TNdlgFichaPags& form, PaginaDependente& pgForm) {
  const int cliId = form.mestre()->FieldByName(QStringLiteral("CLI_ID")).Value().toInt();
  TPar_MultiFormAct par;
  // When Exb returns false nothing runs, and the caller gets false.
  if (!TdlgMultiFormAct::Exb(form.contexto(), cliId, par, &form))
    return false;
  BatchChanges c;
  // Each switch is set only when its option is active; Enum 1 turns it on, and any other value
  // turns it off.
  if (par.SolInt.Ativo)
    c.solInt = par.SolInt.Enum == 1;
  c.solIntMatPrm = par.SolInt_MatPrm;
  if (par.Opc.Ativo)
    c.opc = par.Opc.Enum == 1;
  c.opcMatPrm = par.Opc_MatPrm;
  if (par.TolNutr.Ativo)
    c.tolNutr = par.TolNutr.Enum == 1;
  c.tolNutrMinMax = par.TolNutr_MinMax;
  c.refresh = par.Atualizar_Prod;
  c.optimise = par.Otimizar;
  BatchOptions opt;
  opt.multiComandos(c);
  executar(form, pgForm, std::vector<int>(par.Forms.vet_Id.begin(), par.Forms.vet_Id.end()), opt);
  return true;
}

} // namespace qv
