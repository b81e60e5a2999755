// bench_lote [--solutions N] [--backend mosek|glpk] [--async-writes]
// One client with N generated solutions (1,000 by default) and its own library at other
// costs; the client's "Atualizar Todas" through the batch runner (rate check, client terms,
// refresh, optimisation, each solution in one transaction), then the same run again over
// the unchanged client (a re-run). Prints milliseconds per solution, where they went, and
// the ratio of each run to the floor: the solver's own time plus the cheapest transaction
// that stores a solution's results (its 43 rows written by statements prepared once per
// transaction, then committed).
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
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>
#include <random>

namespace {

const QString kCliente = QStringLiteral("Cliente do Lote");

} // namespace

int main(int argc, char** argv) {
  // The engine runs as it does in the program (its configuration, its server mode).
  qv::FirebirdEnvironment::prepare(QDir::tempPath() + QStringLiteral("/quorvane-bench-%1").arg(::getuid()));
  QCoreApplication app(argc, argv);
  int total = 1000;
  bool async = false;
  QString nomeBackend = QStringLiteral("mosek");
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--solutions" && i + 1 < args.size())
      total = std::max(1, args[++i].toInt());
    else if (args[i] == "--backend" && i + 1 < args.size())
      nomeBackend = args[++i];
    else if (args[i] == "--async-writes")
      async = true;
    else {
      std::fprintf(stderr, "uso: bench_lote [--solutions N] [--backend mosek|glpk] [--async-writes]\n");
      return 2;
    }
  }
  auto backend = qv::makeBackend(nomeBackend);
  if (!backend) {
    std::fprintf(stderr, "otimizador desconhecido: %s\n", qPrintable(nomeBackend));
    return 2;
  }
  QTemporaryDir pasta;
  const QString path = pasta.path() + "/lote.fdb";
  QElapsedTimer e;
  e.start();
  QSqlDatabase db;
  try {
    qv::DatabaseCreator::create(path, "SYSDBA", "masterkey", false);
    // Forced writes (the default) make every commit wait for the disk.
    if (async && QProcess::execute("gfix", {"-write", "async", "-user", "SYSDBA", path}) != 0) {
      std::fprintf(stderr, "gfix -write async falhou\n");
      return 1;
    }
    db = qv::Sql::abrir("lote", path, "SYSDBA", "masterkey");
  } catch (const qv::EDatabaseError& ex) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(ex.message()), qPrintable(ex.detail()));
    return 1;
  }
  std::printf("escritas %s\n", async ? "assíncronas (gfix -write async)" : "síncronas (forced writes)");
  std::mt19937 rng(20261213);
  db.transaction();
  const auto comp = bench::gerarBiblioteca(db, rng);
  bench::gerarCliente(db, 1, kCliente, comp, rng);
  bench::gerarSolucoes(db, total, comp, rng, 1);
  db.commit();
  std::printf("1 cliente com %d soluções geradas (%d matérias-primas, %d nutrientes cada) em %.1f s\n", total,
              bench::kProdForm, bench::kNutr, static_cast<double>(e.elapsed()) / 1000.0);

  // The floor's writes touch the rows the runs then overwrite: measured first, twice, the
  // second on rows that already have versions, as a re-run's are.
  bench::transacaoMinima(db, total, 1);
  const double minima = bench::transacaoMinima(db, total, 2);
  qv::BatchOptions opt{.cotDolarConfig = 5.3, .dirTemp = pasta.path() + "/temp/"};
  opt.atualizarTodas();
  qv::BatchOptimiser batch(db, *backend, opt);
  const auto ids = batch.selecionar({.cliente = kCliente});
  std::printf("otimizador %s\n", backend->name().c_str());
  const char* passos = "cotação, termos, biblioteca do cliente, confirmação";
  bench::imprimir(bench::somar(batch.executar(ids)), total, minima, "primeira otimização", "Atualizar Todas",
                  passos);
  bench::imprimir(bench::somar(batch.executar(ids)), total, minima, "nova rodada (nada mudou)",
                  "Atualizar Todas", passos);
  return 0;
}
