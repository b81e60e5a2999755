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
#include "data/EUserException.h"
#include "engine/choice/BackendChoice.h"
#include "frame/DatabaseCreator.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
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

// The cheapest write that stores a solution's results: for each solution, one transaction
// that prepares the three updates, writes its 30 raw-material rows, 12 nutrient rows and
// header with new values, and commits; milliseconds each.
double transacaoMinima(QSqlDatabase db, int vezes, int rodada) {
  QElapsedTimer e;
  e.start();
  for (int f = 1; f <= vezes; ++f) {
    qv::Transaction t(db);
    QSqlQuery prod(db), nutr(db), form(db);
    qv::Sql::prepareOrThrow(prod, QStringLiteral("update RelFormProd set RelFormProd_Qt = ?, RelFormProd_Prop = ?, "
                                                 "RelFormProd_CustoTotal = ?, RelFormProd_CustoSombra = ?, "
                                                 "RelFormProd_CustoMarg = ?, RelFormProd_Preco = ? "
                                                 "where Form_Id = ? and Prod_Id = ?"));
    qv::Sql::prepareOrThrow(nutr, QStringLiteral("update RelFormNutr set RelFormNutr_Qt = ?, RelFormNutr_Prop = ? "
                                                 "where Form_Id = ? and Nutr_Id = ?"));
    qv::Sql::prepareOrThrow(form, QStringLiteral("update Form set Form_Custo = ?, Form_Qt = ? where Form_Id = ?"));
    QSqlQuery ids(db);
    qv::Sql::execOrThrow(ids, QStringLiteral("select Prod_Id from RelFormProd where Form_Id = ?"), {f});
    std::vector<int> prods;
    while (ids.next())
      prods.push_back(ids.value(0).toInt());
    const double v = rodada + f % 7;
    for (const int p : prods) {
      for (const QVariant& x : {QVariant(v), QVariant(v), QVariant(v), QVariant(0.0), QVariant(0.0), QVariant(v),
                                QVariant(f), QVariant(p)})
        prod.addBindValue(x);
      qv::Sql::execOrThrow(prod);
    }
    for (int n = 1; n <= bench::kNutr; ++n) {
      for (const QVariant& x : {QVariant(v), QVariant(v), QVariant(f), QVariant(n)})
        nutr.addBindValue(x);
      qv::Sql::execOrThrow(nutr);
    }
    for (const QVariant& x : {QVariant(v), QVariant(1000.0), QVariant(f)})
      form.addBindValue(x);
    qv::Sql::execOrThrow(form);
    t.commit();
  }
  return static_cast<double>(e.nsecsElapsed()) / 1e6 / vezes;
}

struct Soma {
  qv::OptimTimings t;
  double ponta = 0;
  int otimas = 0, inviaveis = 0, erros = 0;
};

Soma somar(const std::vector<qv::BatchItem>& itens) {
  Soma s;
  for (const qv::BatchItem& i : itens) {
    if (!i.ok && s.erros++ == 0)
      std::fprintf(stderr, "solução %d: %s\n", i.formId, qPrintable(i.erro));
    if (i.ok)
      (i.otimo ? s.otimas : s.inviaveis)++;
    s.ponta += i.ms;
    s.t.leitura += i.tempos.leitura;
    s.t.montagem += i.tempos.montagem;
    s.t.solver += i.tempos.solver;
    s.t.arquivos += i.tempos.arquivos;
    s.t.gravacao += i.tempos.gravacao;
  }
  return s;
}

void imprimir(const Soma& s, int total, double minima, const char* rodada) {
  const double n = total;
  std::printf("\n%s: %d ótimas, %d inviáveis, %d com erro\n", rodada, s.otimas, s.inviaveis, s.erros);
  std::printf("  Atualizar Todas          %8.3f ms/solução\n", s.ponta / n);
  std::printf("    leitura (abertura)     %8.3f ms\n", s.t.leitura / n);
  std::printf("    cotação, termos, biblioteca do cliente, confirmação %8.3f ms\n",
              (s.ponta - s.t.total()) / n);
  std::printf("    montagem               %8.3f ms\n", s.t.montagem / n);
  std::printf("    solver                 %8.3f ms\n", s.t.solver / n);
  std::printf("    arquivos               %8.3f ms\n", s.t.arquivos / n);
  std::printf("    gravação dos resultados %7.3f ms\n", s.t.gravacao / n);
  const double piso = s.t.solver / n + minima;
  std::printf("  piso: solver + transação mínima dos resultados (%.3f ms) = %.3f ms\n", minima, piso);
  std::printf("  Atualizar Todas / piso = %.2f\n", piso > 0 ? s.ponta / n / piso : 0.0);
}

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
  transacaoMinima(db, total, 1);
  const double minima = transacaoMinima(db, total, 2);
  qv::BatchOptions opt{.cotDolarConfig = 5.3, .dirTemp = pasta.path() + "/temp/"};
  opt.atualizarTodas();
  qv::BatchOptimiser batch(db, *backend, opt);
  const auto ids = batch.selecionar({.cliente = kCliente});
  std::printf("otimizador %s\n", backend->name().c_str());
  imprimir(somar(batch.executar(ids)), total, minima, "primeira otimização");
  imprimir(somar(batch.executar(ids)), total, minima, "nova rodada (nada mudou)");
  return 0;
}
