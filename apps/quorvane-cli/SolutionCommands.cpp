/*
 * Implements optimise, batch, recalc, show and explain. optimise and batch fill a BatchSelection
 * and BatchOptions and pass them to rodarLote. rodarLote runs a BatchOptimiser with SIGINT and
 * SIGTERM tied to a cancel flag, prints one line per solution and then a summary. recalc, show and
 * explain open one stored solution in a SolutionDocument. recalc and show add inclusion prices,
 * and show and explain add the infeasibility explanation, both worked out with the --backend
 * back-end.
 */
#include "SolutionCommands.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "engine/choice/BackendChoice.h"
#include "frame/AppEnvironment.h"
#include "frame/Tdtm.h"
#include "solutions/BatchOptimiser.h"
#include "solutions/ExplicacaoSolucao.h"
#include "solutions/PrecoInclusao.h"
#include "solutions/SolutionDocument.h"
#include "solutions/SolutionSummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <csignal>
#include <optional>

namespace {

// The back-end --backend names (MOSEK by default).
std::unique_ptr<qv::SolverBackend> otimizador(const CliArgs& args) {
  // An empty --backend means mosek. A name makeBackend does not know becomes a message for the
  // user.
  auto backend = qv::makeBackend(args.backend.isEmpty() ? QStringLiteral("mosek") : args.backend);
  if (!backend)
    throw qv::EUserException(QStringLiteral("Otimizador desconhecido: '%1'.").arg(args.backend));
  return backend;
}

// The prices of the raw materials a rule keeps out of the solution, solved with that back-end.
QHash<int, qv::InclusaoMostrada> inclusao(const CliArgs& args, qv::AppEnvironment& env, qv::SolutionDocument& doc) {
  // The back-end is a temporary that lives until daSolucao returns.
  return qv::PrecoInclusao::daSolucao(doc, *otimizador(args), env.folders.dirTemp);
}

// Exactly one argument is accepted, and it must be a positive solution code.
int singleId(const CliArgs& args, const char* command) {
  if (args.arguments.size() != 1)
    throw qv::EUserException(
        QStringLiteral("%1 recebe o código de uma solução.").arg(QLatin1String(command)));
  return formIdOf(args.arguments.first());
}

// The checks run in this order: cancelled, error, not optimised, best found without proof, then
// optimal. Any other item that was optimised is reported as "inviável". Costs are shown with four
// decimals.
QString statusWord(const qv::BatchItem& i) {
  if (i.cancelado)
    return QStringLiteral("CANCELADA: ") + i.erro;
  if (!i.ok)
    return QStringLiteral("ERRO: ") + i.erro;
  if (!i.otimizada)
    return QStringLiteral("gravada sem otimizar");
  if (i.otimo && i.semProva)
    return QStringLiteral("melhor encontrada no tempo limite (sem prova de ótimo), custo %1")
        .arg(i.custo, 0, 'f', 4);
  return i.otimo ? QStringLiteral("ótima, custo %1").arg(i.custo, 0, 'f', 4) : QStringLiteral("inviável");
}

// Set by the signal handler and read through opt.cancelado while the batch runs.
std::atomic<bool> g_interrompido{false};

extern "C" void aoInterromper(int) {
  g_interrompido = true; // lock-free store: safe in a signal handler
}

bool interrompido() {
  return g_interrompido.load();
}

// Runs the selection with the options' steps: progress and one line per solution on
// standard error, the summary (or the JSON) on standard output.
int rodarLote(const CliArgs& args, qv::AppEnvironment& env, const qv::BatchSelection& sel,
              qv::BatchOptions opt, QTextStream& out, QTextStream& err) {
  // Uses the same default back-end, mosek, as otimizador.
  const auto backend = qv::makeBackend(args.backend.isEmpty() ? QStringLiteral("mosek") : args.backend);
  qv::SilentPrompter prompter;
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  // The rate, its defined state, the temp folder and the time limit all come from the environment,
  // whatever the caller put in opt.
  opt.cotDolarConfig = env.settings.CotDolar;
  opt.cotDolarDefinida = env.settings.cotDolarDefinida();
  opt.dirTemp = env.folders.dirTemp;
  opt.tempoLimite = env.settings.TempoLimite;
  // The optimiser polls this to learn that Ctrl+C or SIGTERM arrived.
  opt.cancelado = [] { return interrompido(); };
  // Ctrl+C stops the solution in hand, which stays as it was stored, and ends the run.
  struct sigaction sa {};
  // The zeroed struct leaves sa_flags empty, and the handler only sets the flag.
  sa.sa_handler = aoInterromper;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  qv::BatchOptimiser batch(dtm.sqlCon(), *backend, opt);
  // Turns the form, client or all selection into solution codes.
  const std::vector<int> ids = batch.selecionar(sel);
  // The callback runs once per item, with i counting from the start out of n, and flushes so
  // progress shows as it happens.
  const auto itens = batch.executar(ids, [&](int i, int n, const qv::BatchItem& item) {
    err << QStringLiteral("[%1/%2] %3 %4: %5\n")
               .arg(i)
               .arg(n)
               .arg(item.formId)
               .arg(item.nome, statusWord(item));
    // Warns only for optimised items that use dollar-priced materials when no rate is configured.
    if (item.otimizada && item.usaDolar && !opt.cotDolarDefinida)
      err << QStringLiteral("Aviso: a cotação do dólar não foi definida (Configurações ou [Geral] CotDolar); "
                            "%1 %2 tem matérias-primas em dólar e foi otimizada com a cotação da própria "
                            "solução.\n")
                 .arg(item.formId)
                 .arg(item.nome);
    err.flush();
  });
  // Errors are counted from !ok, and the other counts take only ok items. An optimal item without
  // proof counts in both otimas and semProva, which is why the summary says "delas".
  int otimas = 0, inviaveis = 0, erros = 0, semProva = 0, semOtimizar = 0;
  // Read after executar, so it reflects whether the run was cut short.
  const bool cancelada = batch.interrompido();
  QJsonArray arr;
  for (const auto& i : itens) {
    erros += i.ok ? 0 : 1;
    otimas += i.ok && i.otimo ? 1 : 0;
    semProva += i.ok && i.semProva ? 1 : 0;
    inviaveis += i.ok && i.otimizada && !i.otimo ? 1 : 0;
    semOtimizar += i.ok && !i.otimizada ? 1 : 0;
    QJsonObject o{{"form_id", i.formId}, {"nome", i.nome},   {"ok", i.ok}, {"otima", i.otimo},
                  {"status", i.status},  {"custo", i.custo}, {"ms", i.ms}};
    // comprovada appears only for optimal items.
    if (i.ok && i.otimo)
      o["comprovada"] = !i.semProva; // false: the best point found at the time limit
    if (i.ok && !i.otimizada)
      o["otimizada"] = false;
    if (i.cancelado)
      o["cancelada"] = true;
    if (!i.ok)
      o["erro"] = i.erro;
    arr.append(o);
  }
  QString resumo = QStringLiteral("%1 soluções: %2 ótimas, %3 inviáveis, %4 com erro (%5)\n")
                       .arg(itens.size())
                       .arg(otimas)
                       .arg(inviaveis)
                       .arg(erros)
                       .arg(QString::fromStdString(backend->name()));
  if (semOtimizar > 0)
    resumo += QStringLiteral("%1 gravadas sem otimizar\n").arg(semOtimizar);
  if (semProva > 0)
    resumo += QStringLiteral("%1 delas no tempo limite de %2 s, sem prova de ótimo\n")
                  .arg(semProva)
                  .arg(opt.tempoLimite);
  // The message depends on whether the last item processed was the one cancelled.
  if (cancelada)
    resumo += !itens.empty() && itens.back().cancelado
                  ? QStringLiteral("Interrompida: a solução em curso ficou como estava e as seguintes não "
                                   "foram processadas.\n")
                  : QStringLiteral("Interrompida: as soluções seguintes não foram processadas.\n");
  // In JSON mode the summary goes to standard error, so standard output holds only the JSON.
  if (args.json) {
    const QJsonObject o{{"solucoes", arr},           {"otimas", otimas},
                        {"inviaveis", inviaveis},    {"erros", erros},
                        {"sem_prova", semProva},     {"sem_otimizar", semOtimizar},
                        {"interrompida", cancelada}, {"otimizador", QString::fromStdString(backend->name())}};
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
    err << resumo;
  } else {
    out << resumo;
  }
  // An interruption returns 130, which takes priority over the error exit 1.
  if (cancelada)
    return 130;
  return erros > 0 ? 1 : 0;
}

// An empty value gives no choice. Otherwise "sim" gives true and anything else gives false, and
// parse has already limited the value to sim or nao.
std::optional<bool> escolha(const QString& simNao) {
  if (simNao.isEmpty())
    return std::nullopt;
  return simNao == QLatin1String("sim");
}

qv::BatchChanges alteracoes(const CliArgs& args) {
  qv::BatchChanges c;
  c.solInt = escolha(args.solInt);
  c.solIntMatPrm = args.solIntMatPrm;
  c.opc = escolha(args.opc);
  c.opcMatPrm = args.opcMatPrm;
  c.tolNutr = escolha(args.tol);
  // The tolerance is read only with --tol. parse has already made sure --tol-value is then present
  // and between 0 and 100.
  if (c.tolNutr)
    c.tolNutrMinMax = args.tolerancia();
  // Refresh and optimisation stay on unless --no-refresh or --no-optimise turns them off.
  c.refresh = !args.noRefresh;
  c.optimise = !args.noOptimise;
  return c;
}

} // namespace

int optimiseCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err) {
  qv::BatchSelection sel;
  // Counts how many of --form, --client and --all were given. Exactly one must be.
  const int escolhas = (args.form.isEmpty() ? 0 : 1) + (args.client.isEmpty() ? 0 : 1) + (args.all ? 1 : 0);
  if (escolhas != 1 || !args.arguments.isEmpty())
    throw qv::EUserException(
        QStringLiteral("optimise recebe exatamente uma de --form ID, --client NOME ou --all."));
  // Options that belong to the batch command are refused here.
  if (args.temOpcoesDeLote())
    throw qv::EUserException(QStringLiteral("As opções --forms, --sol-int, --opc, --tol, --tol-value, "
                                            "--no-refresh e --no-optimise são do comando batch."));
  // An invalid rate is checked before an undefined one, so each gets its own message. Both checks
  // run before anything is optimised.
  if (args.updateRate && env.settings.cotDolarInvalida())
    throw qv::EUserException(QStringLiteral(
        "A cotação do dólar configurada não é válida; --update-rate não foi aplicado e nada foi otimizado."));
  if (args.updateRate && !env.settings.cotDolarDefinida())
    throw qv::EUserException(QStringLiteral(
        "A cotação do dólar não foi definida (Configurações ou [Geral] CotDolar); --update-rate não foi "
        "aplicado e nada foi otimizado."));
  // A bad code throws here. Selection fields that were not chosen stay empty or false.
  if (!args.form.isEmpty())
    sel.formId = formIdOf(args.form);
  sel.cliente = args.client;
  sel.todas = args.all;
  qv::BatchOptions opt;
  opt.updateRate = args.updateRate;
  // Each solution as its client's "Atualizar Todas" takes it, with its own client's terms.
  if (args.refresh)
    opt.atualizarTodas();
  return rodarLote(args, env, sel, opt, out, err);
}

int batchCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err) {
  // batch needs --client. --forms is optional.
  if (args.client.isEmpty() || !args.form.isEmpty() || args.all || !args.arguments.isEmpty())
    throw qv::EUserException(QStringLiteral("batch recebe --client NOME (e, se quiser, --forms ID,ID…)."));
  if (args.refresh || args.updateRate)
    throw qv::EUserException(QStringLiteral(
        "batch não aceita --refresh nem --update-rate: atualiza as matérias-primas (sem --no-refresh) e a "
        "cotação de cada solução como o editor aberto para edição."));
  qv::BatchSelection sel;
  sel.cliente = args.client;
  // Without --forms the list is empty, and repeated codes are kept.
  sel.formIds = args.formIds();
  qv::BatchOptions opt;
  opt.multiComandos(alteracoes(args));
  return rodarLote(args, env, sel, opt, out, err);
}

int recalcCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream&) {
  const int id = singleId(args, "recalc");
  qv::SilentPrompter prompter;
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  qv::SolutionDocument doc(dtm.sqlCon(), prompter);
  // The configured rate is set before Abrir loads the solution.
  doc.setCotDolarConfig(env.settings.CotDolar, env.settings.cotDolarDefinida());
  doc.Abrir(id);
  doc.Recalcular_Solucao();
  const auto precos = inclusao(args, env, doc);
  out << (args.json ? QString::fromUtf8(QJsonDocument(qv::ResumoJson(doc, precos)).toJson(QJsonDocument::Indented))
                    : qv::ResumoTexto(doc, precos));
  return 0;
}

namespace {

// The explanation of the stored solution (read only), with the chosen back-end.
qv::ExplicacaoInviavel explicacao(const CliArgs& args, qv::AppEnvironment& env,
                                  const qv::SolutionDocument& doc) {
  // The back-end is a temporary that lives only for this call.
  return qv::ExplicacaoSolucao::explicar(doc, *otimizador(args), env.folders.dirTemp);
}

// The explanation as text; an infeasible solution whose limits can hold says what stops it.
QString explicacaoTexto(const qv::ExplicacaoInviavel& e, const qv::SolutionDocument& doc) {
  // A found conflict gives its own text. A stored infeasible status with no conflict gets the
  // semConflito text. Anything else has nothing to explain.
  if (e.inviavel)
    return e.texto();
  if (doc.status() == qv::SolutionDocument::stInviavel)
    return qv::ExplicacaoSolucao::semConflito(e) + QLatin1Char('\n');
  return QStringLiteral("Os limites da solução podem ser atendidos juntos: nada a explicar.\n");
}

// Members are built in declaration order: the prompter before dtm, which takes it, and dtm before
// doc, which takes its connection. Reordering the members would hand doc and dtm objects that are
// not built yet.
struct SolucaoAberta {
  qv::SilentPrompter prompter;
  qv::Tdtm dtm;
  qv::SolutionDocument doc;
  SolucaoAberta(qv::AppEnvironment& env, int id)
      : dtm(env.folders, env.settings, prompter, env.debug), doc(dtm.sqlCon(), prompter) {
    doc.setCotDolarConfig(env.settings.CotDolar, env.settings.cotDolarDefinida());
    doc.Abrir(id);
  }
};

} // namespace

int showCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream&) {
  SolucaoAberta s(env, singleId(args, "show"));
  // show adds the explanation only for an infeasible solution, while explain always runs it.
  const bool inviavel = s.doc.status() == qv::SolutionDocument::stInviavel;
  if (args.json) {
    // The inclusion prices are worked out with the same back-end in both the JSON and text paths.
    QJsonObject o = qv::ResumoJson(s.doc, inclusao(args, env, s.doc));
    if (inviavel)
      o.insert(QStringLiteral("explicacao"), explicacao(args, env, s.doc).json());
    out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
    return 0;
  }
  out << qv::ResumoTexto(s.doc, inclusao(args, env, s.doc));
  if (inviavel)
    out << '\n' << explicacaoTexto(explicacao(args, env, s.doc), s.doc);
  return 0;
}

int explainCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream&) {
  SolucaoAberta s(env, singleId(args, "explain"));
  // Runs whatever the stored status is, and explicacaoTexto then chooses the text.
  const qv::ExplicacaoInviavel e = explicacao(args, env, s.doc);
  out << (args.json ? QString::fromUtf8(QJsonDocument(e.json()).toJson(QJsonDocument::Indented))
                    : explicacaoTexto(e, s.doc));
  return 0;
}
