// bench_solutions [--solutions N] [--backend mosek|glpk] [--async-writes] [--keep PASTA] [--only ID]
//                 [--rounds N]
// Creates a database with N generated solutions (250 by default, about a minute) (30 raw materials and 12
// nutrients each; a quarter with optional or whole-number rules) and optimises them all with each back-end
// through the batch runner, as "quorvane-cli optimise --all" does (each solution in one transaction):
// first over results that differ from the optimum, then again over its own (a re-run). Prints
// milliseconds per solution, where the time went, and the ratio of each run to the floor: the solver's
// own time plus the cheapest transaction that stores a solution's results. The floor's writes come just
// before each back-end's first run, so that run stores every row anew.
// Before that, on a copy of the new database, the first back-end optimises the solutions never
// optimised, against a floor measured on another copy: both store results in records that held
// none, which makes every record grow. That run is also set against the floor of rows already
// written, the one the other runs meet.
// All of it goes in rounds (3 by default), each on a new database; the end prints each ratio's
// median. A shared disk's speed drifts by half within a minute, so one round's ratio can land
// far from the others.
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

#include <algorithm>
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

struct Opcoes {
  int total = 250;
  bool async = false;
  QString pasta;  // the database and model files
  int apenas = 0; // optimise only this solution (the others are still generated)
  QStringList backends{"mosek", "glpk"};
};

// Each back-end's ratios in one round: solutions never optimised (the first back-end only),
// first run and re-run.
struct Razoes {
  double novas = 0, novasPisoComum = 0, primeira = 0, nova = 0;
};

// A copy of the database as it stands, on a connection of its own, deleted when done.
class Copia {
public:
  Copia(QSqlDatabase& origem, const QString& path, const QString& nome)
      : m_arquivo(path + "." + nome), m_conexao(nome) {
    QFile::remove(m_arquivo);
    origem.close();
    const bool copiou = QFile::copy(path, m_arquivo);
    if (!origem.open() || !copiou)
      throw qv::EDatabaseError(QStringLiteral("Não foi possível copiar o banco de dados para %1.").arg(m_arquivo));
    m_db = qv::Sql::abrir(m_conexao, m_arquivo, "SYSDBA", "masterkey");
  }
  ~Copia() {
    m_db.close();
    m_db = {};
    QSqlDatabase::removeDatabase(m_conexao);
    QFile::remove(m_arquivo);
  }
  Copia(const Copia&) = delete;
  Copia& operator=(const Copia&) = delete;
  QSqlDatabase db() const { return m_db; }

private:
  QString m_arquivo, m_conexao;
  QSqlDatabase m_db;
};

// One round on a new database; empty when something failed (already told on stderr).
std::vector<Razoes> rodada(const Opcoes& o, int numero) {
  const QString path = o.pasta + "/bench.fdb";
  QFile::remove(path);
  QElapsedTimer e;
  e.start();
  try {
    qv::DatabaseCreator::create(path, "SYSDBA", "masterkey", false);
  } catch (const qv::EDatabaseError& ex) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(ex.message()), qPrintable(ex.detail()));
    return {};
  }
  // Forced writes (the default) make every commit wait for the disk; without them the
  // figures show what the program itself costs.
  if (o.async && QProcess::execute("gfix", {"-write", "async", "-user", "SYSDBA", path}) != 0) {
    std::fprintf(stderr, "gfix -write async falhou\n");
    return {};
  }
  std::printf("\n=== rodada %d: escritas %s\n", numero,
              o.async ? "assíncronas (gfix -write async)" : "síncronas (forced writes)");
  const QString conexao = QStringLiteral("bench%1").arg(numero);
  std::vector<Razoes> razoes;
  {
    QSqlDatabase db;
    try {
      db = qv::Sql::abrir(conexao, path, "SYSDBA", "masterkey");
    } catch (const qv::EDatabaseError& ex) {
      std::fprintf(stderr, "%s\n%s\n", qPrintable(ex.message()), qPrintable(ex.detail()));
      return {};
    }
    std::mt19937 rng(20261213);
    db.transaction();
    const auto comp = bench::gerarBiblioteca(db, rng);
    bench::gerarSolucoes(db, o.total, comp, rng);
    db.commit();
    std::printf("%d soluções geradas (%d matérias-primas, %d nutrientes cada) em %.1f s\n", o.total,
                bench::kProdForm, bench::kNutr, static_cast<double>(e.elapsed()) / 1000.0);
    std::vector<int> ids;
    for (int f = 1; f <= o.total; ++f)
      if (o.apenas <= 0 || f == o.apenas)
        ids.push_back(f);
    std::vector<std::vector<std::pair<bool, double>>> resultados;
    // Solutions never optimised, each on its own copy of the new database so that the
    // phases below still start from the rows as generated.
    double minimaNovas = 0;
    bench::Soma novas;
    try {
      {
        const Copia piso(db, path, QStringLiteral("piso%1").arg(numero));
        minimaNovas = bench::transacaoMinima(piso.db(), o.total, 1);
      }
      const Copia copia(db, path, QStringLiteral("novas%1").arg(numero));
      auto backend = qv::makeBackend(o.backends.front());
      qv::BatchOptimiser batch(copia.db(), *backend,
                               {.cotDolarConfig = 5.2, .dirTemp = o.pasta + "/temp-novas/"});
      std::printf("\notimizador %s", backend->name().c_str());
      novas = bench::somar(batch.executar(ids));
    } catch (const qv::EDatabaseError& ex) {
      std::fprintf(stderr, "%s\n", qPrintable(ex.message()));
      return {};
    }
    const double novasRazao = bench::imprimir(novas, static_cast<int>(ids.size()), minimaNovas,
                                              "soluções novas (nunca otimizadas)", "otimização",
                                              "salvar, confirmação");
    int passada = 0;
    for (const QString& nome : o.backends) {
      auto backend = qv::makeBackend(nome);
      Razoes r;
      if (razoes.empty())
        r.novas = novasRazao;
      // Measured twice, the second on rows that already have versions, as the runs' are.
      bench::transacaoMinima(db, o.total, ++passada);
      const double minima = bench::transacaoMinima(db, o.total, ++passada);
      if (razoes.empty()) {
        const double n = static_cast<double>(ids.size());
        r.novasPisoComum = novas.ponta / n / (novas.t.solver / n + minima);
      }
      qv::BatchOptimiser batch(db, *backend,
                               {.cotDolarConfig = 5.2, .dirTemp = o.pasta + "/temp-" + nome + "/"});
      std::printf("\notimizador %s", backend->name().c_str());
      const auto itens = batch.executar(ids);
      r.primeira = bench::imprimir(bench::somar(itens), static_cast<int>(ids.size()), minima,
                                   "primeira otimização", "otimização", "salvar, confirmação");
      r.nova = bench::imprimir(bench::somar(batch.executar(ids)), static_cast<int>(ids.size()), minima,
                               "nova rodada (nada mudou)", "otimização", "salvar, confirmação");
      razoes.push_back(r);
      resultados.push_back(porSolucao(itens, o.total));
    }
    if (resultados.size() == 2) {
      int diferentes = 0;
      for (int f = 0; f < o.total; ++f) {
        const auto& a = resultados[0][static_cast<std::size_t>(f)];
        const auto& b = resultados[1][static_cast<std::size_t>(f)];
        if (a.first != b.first ||
            (a.first && std::fabs(a.second - b.second) > 1e-6 * std::max(1.0, std::fabs(a.second)))) {
          if (++diferentes <= 5)
            std::printf("  solução %d: %s %.4f / %s %.4f\n", f + 1, a.first ? "ótima" : "sem ótimo", a.second,
                        b.first ? "ótima" : "sem ótimo", b.second);
        }
      }
      std::printf("\nresultados diferentes entre os otimizadores: %d de %d\n", diferentes, o.total);
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(conexao);
  return razoes;
}

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
  // The engine runs as it does in the program (its configuration, its server mode).
  qv::FirebirdEnvironment::prepare(QDir::tempPath() + QStringLiteral("/quorvane-bench-%1").arg(::getuid()));
  QCoreApplication app(argc, argv);
  Opcoes o;
  QString manter; // keep the database and model files in this folder
  int rodadas = 3;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--solutions" && i + 1 < args.size())
      o.total = std::max(1, args[++i].toInt());
    else if (args[i] == "--backend" && i + 1 < args.size())
      o.backends = {args[++i]};
    else if (args[i] == "--async-writes")
      o.async = true;
    else if (args[i] == "--keep" && i + 1 < args.size())
      manter = args[++i];
    else if (args[i] == "--only" && i + 1 < args.size())
      o.apenas = args[++i].toInt();
    else if (args[i] == "--rounds" && i + 1 < args.size())
      rodadas = std::max(1, args[++i].toInt());
    else {
      std::fprintf(stderr, "uso: bench_solutions [--solutions N] [--backend mosek|glpk] [--async-writes] "
                           "[--keep PASTA] [--only ID] [--rounds N]\n");
      return 2;
    }
  }
  for (const QString& nome : o.backends)
    if (!qv::makeBackend(nome)) {
      std::fprintf(stderr, "otimizador desconhecido: %s\n", qPrintable(nome));
      return 2;
    }
  QTemporaryDir tmp;
  o.pasta = manter.isEmpty() ? tmp.path() : manter;
  QDir().mkpath(o.pasta);
  std::vector<std::vector<Razoes>> todas;
  for (int r = 1; r <= rodadas; ++r) {
    auto razoes = rodada(o, r);
    if (razoes.empty())
      return 1;
    todas.push_back(std::move(razoes));
  }
  std::printf("\n=== razões de %d rodadas (mediana; cada rodada)\n", rodadas);
  for (std::size_t b = 0; b < o.backends.size(); ++b) {
    std::vector<double> primeira, nova;
    for (const auto& t : todas) {
      primeira.push_back(t[b].primeira);
      nova.push_back(t[b].nova);
    }
    const auto lista = [](const std::vector<double>& v) {
      QStringList l;
      for (const double x : v)
        l << QString::number(x, 'f', 2);
      return l.join(QStringLiteral(", "));
    };
    if (b == 0) {
      std::vector<double> novas, comum;
      for (const auto& t : todas) {
        novas.push_back(t[b].novas);
        comum.push_back(t[b].novasPisoComum);
      }
      std::printf("  %-6s soluções novas / piso das linhas novas %.2f (%s); / piso das linhas já escritas %.2f "
                  "(%s)\n",
                  qPrintable(o.backends[b]), mediana(novas), qPrintable(lista(novas)), mediana(comum),
                  qPrintable(lista(comum)));
    }
    std::printf("  %-6s primeira otimização / piso %.2f (%s); nova rodada / piso %.2f (%s)\n",
                qPrintable(o.backends[b]), mediana(primeira), qPrintable(lista(primeira)), mediana(nova),
                qPrintable(lista(nova)));
  }
  return 0;
}
