#include "SolutionCommands.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "engine/choice/BackendChoice.h"
#include "frame/AppEnvironment.h"
#include "frame/Tdtm.h"
#include "solutions/BatchOptimiser.h"
#include "solutions/SolutionDocument.h"
#include "solutions/SolutionSummary.h"

#include <QJsonArray>
#include <atomic>
#include <csignal>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

int formIdOf(const QString& text) {
  bool ok = false;
  const int id = text.toInt(&ok);
  if (!ok || id <= 0)
    throw qv::EUserException(QStringLiteral("Código de solução inválido: '%1'.").arg(text));
  return id;
}

int singleId(const CliArgs& args, const char* command) {
  if (args.arguments.size() != 1)
    throw qv::EUserException(
        QStringLiteral("%1 recebe o código de uma solução.").arg(QLatin1String(command)));
  return formIdOf(args.arguments.first());
}

QString statusWord(const qv::BatchItem& i) {
  if (i.cancelado)
    return QStringLiteral("CANCELADA: ") + i.erro;
  if (!i.ok)
    return QStringLiteral("ERRO: ") + i.erro;
  if (i.otimo && i.semProva)
    return QStringLiteral("melhor encontrada no tempo limite (sem prova de ótimo), custo %1").arg(i.custo, 0, 'f', 4);
  return i.otimo ? QStringLiteral("ótima, custo %1").arg(i.custo, 0, 'f', 4) : QStringLiteral("inviável");
}

std::atomic<bool> g_interrompido{false};

extern "C" void aoInterromper(int) {
  g_interrompido = true; // lock-free store: safe in a signal handler
}

bool interrompido() {
  return g_interrompido.load();
}

} // namespace

int optimiseCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err) {
  qv::BatchSelection sel;
  const int escolhas = (args.form.isEmpty() ? 0 : 1) + (args.client.isEmpty() ? 0 : 1) + (args.all ? 1 : 0);
  if (escolhas != 1 || !args.arguments.isEmpty())
    throw qv::EUserException(
        QStringLiteral("optimise recebe exatamente uma de --form ID, --client NOME ou --all."));
  if (args.updateRate && env.settings.cotDolarInvalida())
    throw qv::EUserException(QStringLiteral(
        "A cotação do dólar configurada não é válida; --update-rate não foi aplicado e nada foi otimizado."));
  if (!args.form.isEmpty())
    sel.formId = formIdOf(args.form);
  sel.cliente = args.client;
  sel.todas = args.all;

  const auto backend = qv::makeBackend(args.backend.isEmpty() ? QStringLiteral("mosek") : args.backend);
  qv::SilentPrompter prompter;
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  qv::BatchOptions opt;
  opt.refresh = args.refresh;
  opt.updateRate = args.updateRate;
  opt.cotDolarConfig = env.settings.CotDolar;
  opt.dirTemp = env.folders.dirTemp;
  opt.tempoLimite = env.settings.TempoLimite;
  opt.cancelado = [] { return interrompido(); };
  // Ctrl+C stops the solve in hand, which writes nothing, and ends the run.
  struct sigaction sa {};
  sa.sa_handler = aoInterromper;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  qv::BatchOptimiser batch(dtm.sqlCon(), *backend, opt);
  const std::vector<int> ids = batch.selecionar(sel);
  const auto itens = batch.executar(ids, [&](int i, int n, const qv::BatchItem& item) {
    err << QStringLiteral("[%1/%2] %3 %4: %5\n")
               .arg(i)
               .arg(n)
               .arg(item.formId)
               .arg(item.nome, statusWord(item));
    err.flush();
  });
  int otimas = 0, inviaveis = 0, erros = 0, semProva = 0;
  const bool cancelada = !itens.empty() && itens.back().cancelado;
  QJsonArray arr;
  for (const auto& i : itens) {
    erros += i.ok ? 0 : 1;
    otimas += i.ok && i.otimo ? 1 : 0;
    semProva += i.ok && i.semProva ? 1 : 0;
    inviaveis += i.ok && !i.otimo ? 1 : 0;
    QJsonObject o{{"form_id", i.formId}, {"nome", i.nome},   {"ok", i.ok}, {"otima", i.otimo},
                  {"status", i.status},  {"custo", i.custo}, {"ms", i.ms}};
    if (i.ok && i.otimo)
      o["comprovada"] = !i.semProva; // false: the best point found at the time limit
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
  if (semProva > 0)
    resumo += QStringLiteral("%1 delas no tempo limite de %2 s, sem prova de ótimo\n").arg(semProva).arg(opt.tempoLimite);
  if (cancelada)
    resumo += QStringLiteral("Interrompida: as soluções seguintes não foram otimizadas.\n");
  if (args.json) {
    const QJsonObject o{{"solucoes", arr},
                        {"otimas", otimas},
                        {"inviaveis", inviaveis},
                        {"erros", erros},
                        {"sem_prova", semProva},
                        {"interrompida", cancelada},
                        {"otimizador", QString::fromStdString(backend->name())}};
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
    err << resumo;
  } else {
    out << resumo;
  }
  if (cancelada)
    return 130;
  return erros > 0 ? 1 : 0;
}

int recalcCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream&) {
  const int id = singleId(args, "recalc");
  qv::SilentPrompter prompter;
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  qv::SolutionDocument doc(dtm.sqlCon(), prompter);
  doc.setCotDolarConfig(env.settings.CotDolar);
  doc.Abrir(id);
  doc.Recalcular_Solucao();
  out << (args.json ? QString::fromUtf8(QJsonDocument(qv::ResumoJson(doc)).toJson(QJsonDocument::Indented))
                    : qv::ResumoTexto(doc));
  return 0;
}

int showCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream&) {
  const int id = singleId(args, "show");
  qv::SilentPrompter prompter;
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  qv::SolutionDocument doc(dtm.sqlCon(), prompter);
  doc.setCotDolarConfig(env.settings.CotDolar);
  doc.Abrir(id);
  out << (args.json ? QString::fromUtf8(QJsonDocument(qv::ResumoJson(doc)).toJson(QJsonDocument::Indented))
                    : qv::ResumoTexto(doc));
  return 0;
}
