// bench_relatorios [--solutions N] [--runs R] [--out FILE.pdf]: the analytic report of N
// generated solutions (30 raw materials, 12 nutrients each), optimised with GLPK, written
// to PDF. Prints pages per second and the split of the time between reading the stored
// results, laying the pages out and painting them into the PDF (medians of R runs).
#include "BenchClock.h"
#include "GeradorSolucoes.h"
#include "data/EUserException.h"
#include "engine/choice/BackendChoice.h"
#include "frame/DatabaseCreator.h"
#include "frame/FirebirdEnvironment.h"
#include "frame/SqlTrace.h"
#include "reports/ExportadorRelatorio.h"
#include "reports/Paginador.h"
#include "reports/solucoes/TdtmRptForm.h"
#include "solutions/BatchOptimiser.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  // The offscreen platform is set only when the caller has not chosen one in the environment.
  qv::FirebirdEnvironment::prepare(QDir::tempPath() + QStringLiteral("/quorvane-bench-%1").arg(::getuid()));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The default locale is Brazilian Portuguese, so numbers and dates in the report are formatted
  // that way in every run.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  int total = 200, runs = 3;
  QString saida = QDir::temp().filePath(QStringLiteral("bench_relatorios.pdf"));
  const QStringList args = app.arguments();
  // Parsing follows the same rules as the other benches: a bad or incomplete argument exits with
  // 2, counts are at least 1, and --out takes any path.
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--solutions" && i + 1 < args.size())
      total = std::max(1, args[++i].toInt());
    else if (args[i] == "--runs" && i + 1 < args.size())
      runs = std::max(1, args[++i].toInt());
    else if (args[i] == "--out" && i + 1 < args.size())
      saida = args[++i];
    else {
      std::fprintf(stderr, "uso: bench_relatorios [--solutions N] [--runs R] [--out ARQUIVO.pdf]\n");
      return 2;
    }
  }
  QTemporaryDir pasta;
  const QString path = pasta.path() + "/relatorios.fdb";
  QSqlDatabase db;
  try {
    qv::DatabaseCreator::create(path, "SYSDBA", "masterkey", false);
    db = qv::Sql::abrir("relatorios", path, "SYSDBA", "masterkey");
  } catch (const qv::EDatabaseError& ex) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(ex.message()), qPrintable(ex.detail()));
    return 1;
  }
  // The fixed seed produces the same library and the same solutions on every run, so timings can
  // be compared between runs.
  std::mt19937 rng(20261214);
  db.transaction();
  const auto comp = bench::gerarBiblioteca(db, rng);
  bench::gerarSolucoes(db, total, comp, rng);
  db.commit();
  auto backend = qv::makeBackend(QStringLiteral("glpk"));
  // The keys 1..total take the generated solutions to be numbered from 1. The count of optimal
  // solutions is only printed and does not decide which solutions are reported.
  qv::BatchOptimiser batch(db, *backend, {.cotDolarConfig = 5.3, .dirTemp = pasta.path() + "/temp/"});
  QList<int> chaves;
  for (int i = 1; i <= total; ++i)
    chaves << i;
  int otimas = 0;
  for (const qv::BatchItem& item : batch.executar(std::vector<int>(chaves.begin(), chaves.end())))
    otimas += item.otimo ? 1 : 0;
  std::printf("%d soluções geradas (%d matérias-primas, %d nutrientes cada), %d otimizadas\n", total,
              bench::kProdForm, bench::kNutr, otimas);

  std::vector<double> leitura, layout, pintura;
  int paginas = 0;
  // Each run times three back-to-back stages: building the report object (t0 to t1), paginating it
  // (t1 to t2) and writing it in the first format that formatos() lists (t2 to t3). Every run
  // overwrites the same output file, and the page count kept is the last run's.
  for (int r = 0; r < runs; ++r) {
    const double t0 = bench::NowMs(false);
    const qv::TdtmRptForm dtm(db, chaves);
    const qv::Relatorio rel = dtm.relatorio();
    const double t1 = bench::NowMs(false);
    const qv::RelatorioPaginado pags = qv::Paginador().paginar(rel);
    const double t2 = bench::NowMs(false);
    qv::ExportadorRelatorio().gravar(pags, qv::TRecTipoArq::formatos().front(), saida);
    const double t3 = bench::NowMs(false);
    leitura.push_back(t1 - t0);
    layout.push_back(t2 - t1);
    pintura.push_back(t3 - t2);
    paginas = pags.quantidade();
  }
  // The medians are taken separately for each stage, so their sum can differ from the median of
  // the whole-run times. Pages per second is pages divided by the seconds in that sum: 400 pages
  // in 2000 ms gives 200 pages/s.
  const double l = mediana(leitura), p = mediana(layout), w = mediana(pintura), soma = l + p + w;
  std::printf("relatório analítico: %d páginas, %s (%lld bytes), medianas de %d execuções\n", paginas,
              qPrintable(saida), static_cast<long long>(QFileInfo(saida).size()), runs);
  std::printf("  consultas  %8.0f ms  %5.1f %%\n", l, 100 * l / soma);
  std::printf("  layout     %8.0f ms  %5.1f %%\n", p, 100 * p / soma);
  std::printf("  pintura    %8.0f ms  %5.1f %%\n", w, 100 * w / soma);
  std::printf("  total      %8.0f ms: %.1f páginas/s, %.1f ms por solução\n", soma, paginas / (soma / 1000.0),
              soma / total);
  return 0;
}
