// bench_solutions [--solutions N] [--backend mosek|glpk] [--async-writes]
// Creates a database with N generated solutions (250 by default, about a minute) (30 raw materials and 12
// nutrients each; a quarter with optional or whole-number rules) and optimises them all with each back-end,
// printing milliseconds per solution and where the time went.
#include "frame/FirebirdEnvironment.h"
#include "GeradorSolucoes.h"
#include "data/EUserException.h"
#include "data/Prompter.h"
#include "engine/choice/BackendChoice.h"
#include "frame/DatabaseCreator.h"
#include "frame/SqlTrace.h"
#include "solutions/SolutionDocument.h"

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

struct Soma {
  qv::OptimTimings t;
  double ponta = 0;
  int otimas = 0, inviaveis = 0, erros = 0;
  std::vector<std::pair<bool, double>> resultado; // optimum found, Form_Custo
};

Soma rodar(QSqlDatabase db, qv::SolverBackend& backend, int total, const QString& temp, int apenas) {
  qv::SilentPrompter prompter;
  qv::SolutionDocument doc(db, prompter);
  doc.setCotDolarConfig(5.2);
  doc.setDirTemp(temp);
  Soma s;
  for (int f = 1; f <= total; ++f) {
    if (apenas > 0 && f != apenas) {
      s.resultado.emplace_back(false, 0.0);
      continue;
    }
    QElapsedTimer e;
    e.start();
    try {
      doc.Abrir(f);
      const bool ok = doc.Otimizar(backend);
      (ok ? s.otimas : s.inviaveis)++;
      s.resultado.emplace_back(ok, doc.sdForm().FieldByName("FORM_CUSTO").AsFloat());
    } catch (const std::exception& ex) {
      s.resultado.emplace_back(false, -1.0);
      if (s.erros++ == 0)
        std::fprintf(stderr, "solução %d: %s\n", f, ex.what());
    }
    s.ponta += static_cast<double>(e.nsecsElapsed()) / 1e6;
    const qv::OptimTimings& t = doc.timings();
    s.t.leitura += t.leitura;
    s.t.montagem += t.montagem;
    s.t.solver += t.solver;
    s.t.arquivos += t.arquivos;
    s.t.gravacao += t.gravacao;
  }
  return s;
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
  std::vector<std::vector<std::pair<bool, double>>> resultados;
  for (const QString& nome : backends) {
    auto backend = qv::makeBackend(nome);
    if (!backend) {
      std::fprintf(stderr, "otimizador desconhecido: %s\n", qPrintable(nome));
      return 2;
    }
    const Soma s = rodar(db, *backend, total, pasta + "/temp-" + nome + "/", apenas);
    const double n = total;
    std::printf("\n%s: %d ótimas, %d inviáveis, %d com erro\n", backend->name().c_str(), s.otimas,
                s.inviaveis, s.erros);
    std::printf("  ponta a ponta  %8.3f ms/solução\n", s.ponta / n);
    std::printf("  leitura        %8.3f ms\n", s.t.leitura / n);
    std::printf("  montagem       %8.3f ms\n", s.t.montagem / n);
    std::printf("  solver         %8.3f ms\n", s.t.solver / n);
    std::printf("  arquivos       %8.3f ms\n", s.t.arquivos / n);
    std::printf("  gravação       %8.3f ms\n", s.t.gravacao / n);
    std::printf("  ponta a ponta / solver = %.2f\n", s.t.solver > 0 ? s.ponta / s.t.solver : 0.0);
    resultados.push_back(s.resultado);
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
