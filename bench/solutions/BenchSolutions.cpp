// bench_solutions [--solutions N] [--backend mosek|glpk] [--async-writes] [--keep PASTA] [--only ID]
// Creates a database with N generated solutions (250 by default, about a minute) (30 raw materials and 12
// nutrients each; a quarter with optional or whole-number rules) and optimises them all with each back-end
// through the batch runner, as "quorvane-cli optimise --all" does (each solution in one transaction):
// first over results that differ from the optimum, then again over its own (a re-run). Prints
// milliseconds per solution, where the time went, and the ratio of each run to the floor: the solver's
// own time plus the cheapest transaction that stores a solution's results. The floor's writes come just
// before each back-end's first run, so that run stores every row anew.
#include "frame/FirebirdEnvironment.h"
#include "GeradorSolucoes.h"
#include "RodadaLote.h"
#include "data/EUserException.h"
#include "engine/choice/BackendChoice.h"
#include "frame/DatabaseCreator.h"
#include "frame/SqlTrace.h"
#include "solutions/BatchOptimiser.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <random>
#include <vector>

namespace {

// Each solution's optimum found and stored cost, by id (false and 0 for one not run).
std::vector<std::pair<bool, double>> porSolucao(const std::vector<qv::BatchItem>& itens, int total) {
  std::vector<std::pair<bool, double>> r(static_cast<std::size_t>(total), {false, 0.0});
  for (const qv::BatchItem& i : itens)
    r[static_cast<std::size_t>(i.formId - 1)] = {i.ok && i.otimo, i.ok ? i.custo : -1.0};
  return r;
}

} // namespace

int main(int argc, char** argv) {
  // The engine runs as it does in the program (its configuration, its server mode).
  qv::FirebirdEnvironment::prepare(QDir::tempPath() + QStringLiteral("/quorvane-bench-%1").arg(::getuid()));
  QCoreApplication app(argc, argv);
  int total = 250;
  bool async = false;
  QString manter; // keep the database and model files in this folder
  int apenas = 0; // optimise only this solution (the others are still generated)
  QStringList backends{"mosek", "glpk"};
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--solutions" && i + 1 < args.size())
      total = std::max(1, args[++i].toInt());
    else if (args[i] == "--backend" && i + 1 < args.size())
      backends = {args[++i]};
    else if (args[i] == "--async-writes")
      async = true;
    else if (args[i] == "--keep" && i + 1 < args.size())
      manter = args[++i];
    else if (args[i] == "--only" && i + 1 < args.size())
      apenas = args[++i].toInt();
    else {
      std::fprintf(stderr, "uso: bench_solutions [--solutions N] [--backend mosek|glpk] [--async-writes] "
                           "[--keep PASTA] [--only ID]\n");
      return 2;
    }
  }
  QTemporaryDir tmp;
  const QString pasta = manter.isEmpty() ? tmp.path() : manter;
  QDir().mkpath(pasta);
  QFile::remove(pasta + "/bench.fdb");
  const QString path = pasta + "/bench.fdb";
  QElapsedTimer e;
  e.start();
  try {
    qv::DatabaseCreator::create(path, "SYSDBA", "masterkey", false);
  } catch (const qv::EDatabaseError& ex) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(ex.message()), qPrintable(ex.detail()));
    return 1;
  }
  // Forced writes (the default) make every commit wait for the disk; without them the
  // figures show what the program itself costs.
  if (async && QProcess::execute("gfix", {"-write", "async", "-user", "SYSDBA", path}) != 0) {
    std::fprintf(stderr, "gfix -write async falhou\n");
    return 1;
  }
  std::printf("escritas %s\n", async ? "assíncronas (gfix -write async)" : "síncronas (forced writes)");
  QSqlDatabase db;
  try {
    db = qv::Sql::abrir("bench", path, "SYSDBA", "masterkey");
  } catch (const qv::EDatabaseError& ex) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(ex.message()), qPrintable(ex.detail()));
    return 1;
  }
  std::mt19937 rng(20261213);
  db.transaction();
  const auto comp = bench::gerarBiblioteca(db, rng);
  bench::gerarSolucoes(db, total, comp, rng);
  db.commit();
  std::printf("%d soluções geradas (%d matérias-primas, %d nutrientes cada) em %.1f s\n", total,
              bench::kProdForm, bench::kNutr, static_cast<double>(e.elapsed()) / 1000.0);
  std::vector<int> ids;
  for (int f = 1; f <= total; ++f)
    if (apenas <= 0 || f == apenas)
      ids.push_back(f);
  std::vector<std::vector<std::pair<bool, double>>> resultados;
  int rodada = 0;
  for (const QString& nome : backends) {
    auto backend = qv::makeBackend(nome);
    if (!backend) {
      std::fprintf(stderr, "otimizador desconhecido: %s\n", qPrintable(nome));
      return 2;
    }
    // Measured twice, the second on rows that already have versions, as the runs' are.
    bench::transacaoMinima(db, total, ++rodada);
    const double minima = bench::transacaoMinima(db, total, ++rodada);
    qv::BatchOptimiser batch(db, *backend, {.cotDolarConfig = 5.2, .dirTemp = pasta + "/temp-" + nome + "/"});
    std::printf("\notimizador %s", backend->name().c_str());
    const auto itens = batch.executar(ids);
    bench::imprimir(bench::somar(itens), static_cast<int>(ids.size()), minima, "primeira otimização",
                    "otimização", "salvar, confirmação");
    bench::imprimir(bench::somar(batch.executar(ids)), static_cast<int>(ids.size()), minima,
                    "nova rodada (nada mudou)", "otimização", "salvar, confirmação");
    resultados.push_back(porSolucao(itens, total));
  }
  if (resultados.size() == 2) {
    int diferentes = 0;
    for (int f = 0; f < total; ++f) {
      const auto& a = resultados[0][static_cast<std::size_t>(f)];
      const auto& b = resultados[1][static_cast<std::size_t>(f)];
      if (a.first != b.first ||
          (a.first && std::fabs(a.second - b.second) > 1e-6 * std::max(1.0, std::fabs(a.second)))) {
        if (++diferentes <= 5)
          std::printf("  solução %d: %s %.4f / %s %.4f\n", f + 1, a.first ? "ótima" : "sem ótimo", a.second,
                      b.first ? "ótima" : "sem ótimo", b.second);
      }
    }
    std::printf("\nresultados diferentes entre os otimizadores: %d de %d\n", diferentes, total);
  }
  return 0;
}
