// bench_inclusao [--solutions N] [--backend mosek|glpk]
// Showing a solution as "quorvane-cli show" does (opening it and writing its summary) with
// the true inclusion prices of the raw materials a rule keeps out, found by solving again,
// against showing it with the figures the optimisation stored. Generates N solutions (40 by
// default; 30 raw materials, 12 nutrients, some with incompatible groups, optional or
// whole-number rules), optimises them with each back-end, then shows each one both ways,
// the best of three each. Prints milliseconds per solution, the raw materials priced and
// the solves each took, and the ratio of showing with the prices to showing without.
#include "GeradorSolucoes.h"
#include "data/EUserException.h"
#include "data/Prompter.h"
#include "engine/choice/BackendChoice.h"
#include "frame/DatabaseCreator.h"
#include "frame/FirebirdEnvironment.h"
#include "frame/SqlTrace.h"
#include "solutions/BatchOptimiser.h"
#include "solutions/PrecoInclusao.h"
#include "solutions/SolutionDocument.h"
#include "solutions/SolutionSummary.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point inicio) {
  return std::chrono::duration<double, std::milli>(Clock::now() - inicio).count();
}

struct Mostra {
  double sem = 0, com = 0;
  int precificadas = 0, resolucoes = 0;
};

// One solution shown both ways, the best of three each.
Mostra mostrar(QSqlDatabase db, int id, qv::SolverBackend& b, const QString& temp) {
  Mostra m{1e300, 1e300, 0, 0};
  for (int k = 0; k < 3; ++k) {
    qv::SilentPrompter p;
    auto t = Clock::now();
    {
      qv::SolutionDocument doc(db, p);
      doc.Abrir(id);
      const QString s = qv::ResumoTexto(doc, {});
      m.sem = std::min(m.sem, ms(t));
    }
    t = Clock::now();
    qv::SolutionDocument doc(db, p);
    doc.Abrir(id);
    const auto precos = qv::PrecoInclusao::daSolucao(doc, b, temp);
    const QString s = qv::ResumoTexto(doc, precos);
    m.com = std::min(m.com, ms(t));
    m.precificadas = static_cast<int>(precos.size());
    m.resolucoes = 0;
    for (const qv::InclusaoMostrada& i : precos)
      m.resolucoes += i.preco.resolucoes;
  }
  return m;
}

} // namespace

int main(int argc, char** argv) {
  qv::FirebirdEnvironment::prepare(QDir::tempPath() + QStringLiteral("/quorvane-bench-%1").arg(::getuid()));
  QCoreApplication app(argc, argv);
  int total = 40;
  QStringList backends{"mosek", "glpk"};
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--solutions" && i + 1 < args.size())
      total = std::max(1, args[++i].toInt());
    else if (args[i] == "--backend" && i + 1 < args.size() && qv::makeBackend(args[i + 1]))
      backends = {args[++i]};
    else {
      std::fprintf(stderr, "uso: bench_inclusao [--solutions N] [--backend mosek|glpk]\n");
      return 2;
    }
  }
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/bench.fdb";
  try {
    qv::DatabaseCreator::create(path, "SYSDBA", "masterkey", false);
    QSqlDatabase db = qv::Sql::abrir(QStringLiteral("inclusao"), path, "SYSDBA", "masterkey");
    std::mt19937 rng(20261214);
    db.transaction();
    const auto comp = bench::gerarBiblioteca(db, rng);
    bench::gerarSolucoes(db, total, comp, rng);
    db.commit();
    std::vector<int> ids;
    for (int f = 1; f <= total; ++f)
      ids.push_back(f);
    for (const QString& nome : backends) {
      auto b = qv::makeBackend(nome);
      const QString temp = tmp.path() + "/temp-" + nome + "/";
      qv::BatchOptimiser batch(db, *b, {.cotDolarConfig = 5.2, .dirTemp = temp});
      int otimas = 0;
      for (const qv::BatchItem& i : batch.executar(ids))
        otimas += i.ok && i.otimo;
      Mostra soma;
      for (const int id : ids) {
        const Mostra m = mostrar(db, id, *b, temp);
        soma.sem += m.sem;
        soma.com += m.com;
        soma.precificadas += m.precificadas;
        soma.resolucoes += m.resolucoes;
      }
      const double n = static_cast<double>(ids.size());
      std::printf("\notimizador %s: %d soluções (%d ótimas)\n", b->name().c_str(), total, otimas);
      std::printf("  mostrar sem os preços de inclusão      %8.2f ms por solução\n", soma.sem / n);
      std::printf("  mostrar com os preços de inclusão      %8.2f ms por solução\n", soma.com / n);
      std::printf("  matérias-primas mantidas fora por regra %7.2f por solução, %.1f resoluções cada\n",
                  soma.precificadas / n,
                  soma.precificadas > 0 ? static_cast<double>(soma.resolucoes) / soma.precificadas : 0.0);
      std::printf("  razão com / sem                        %8.2f\n", soma.com / soma.sem);
    }
    db.close();
  } catch (const qv::EDatabaseError& ex) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(ex.message()), qPrintable(ex.detail()));
    return 1;
  } catch (const qv::EUserException& ex) {
    std::fprintf(stderr, "%s\n", qPrintable(ex.message()));
    return 1;
  }
  QSqlDatabase::removeDatabase(QStringLiteral("inclusao"));
  return 0;
}
