// bench_editor [--rounds N] [--backend mosek|glpk]: opens every demo solution in a hidden
// editor, shows each page and optimises from the button; prints the median of each step.
#include "frame/FirebirdEnvironment.h"
#include <QDir>
#include "data/NDBDic.h"
#include "data/Prompter.h"
#include "engine/choice/BackendChoice.h"
#include "frame/DatabaseCreator.h"
#include "frame/SqlTrace.h"
#include "framework/NdlgBaseFicha.h"
#include "solutions/ui/AmbienteSolucoes.h"
#include "solutions/ui/TfchForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <vector>

namespace {

// Takes the upper middle value when the count is even: with 4 values, index 2, the third smallest.
// Returns 0 when there are none.
double mediana(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Returns the milliseconds since the last call and restarts the timer, so each call times only the
// step just before it.
double ms(QElapsedTimer& t) {
  const double v = static_cast<double>(t.nsecsElapsed()) / 1e6;
  t.restart();
  return v;
}

} // namespace

int main(int argc, char** argv) {
  // The engine runs as it does in the program (its configuration, its server mode).
  qv::FirebirdEnvironment::prepare(QDir::tempPath() + QStringLiteral("/quorvane-bench-%1").arg(::getuid()));
  // Set before the QApplication is built, which is when the platform is chosen; the editors are
  // never shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rodadas = 5;
  QString nome = QStringLiteral("mosek");
  const QStringList args = QApplication::arguments();
  // An unknown argument, or an option without its value, prints the usage and exits with 2; the
  // round count is raised to at least 1.
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--rounds" && i + 1 < args.size())
      rodadas = std::max(1, args[++i].toInt());
    else if (args[i] == "--backend" && i + 1 < args.size())
      nome = args[++i];
    else {
      std::fprintf(stderr, "uso: bench_editor [--rounds N] [--backend mosek|glpk]\n");
      return 2;
    }
  }
  // An unknown name gives no back-end, which is reported and stops the run with 2.
  auto backend = qv::makeBackend(nome);
  if (!backend) {
    std::fprintf(stderr, "otimizador desconhecido: %s\n", qPrintable(nome));
    return 2;
  }
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/bench.fdb";
  try {
    // A new database with the demonstration data, so every run times the same solutions.
    qv::DatabaseCreator::create(path, "SYSDBA", "masterkey", true);
  } catch (const qv::EDatabaseError& ex) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(ex.message()), qPrintable(ex.detail()));
    return 1;
  }
  QSqlDatabase db;
  try {
    db = qv::Sql::abrir("bench", path, "SYSDBA", "masterkey");
  } catch (const qv::EDatabaseError& ex) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(ex.message()), qPrintable(ex.detail()));
    return 1;
  }
  // Hidden editors, as a batch run makes them: the program's dictionary, a prompter that
  // never shows anything, the optimiser under test.
  qv::TNDBDic dic;
  qv::InicializarDicionario(dic);
  qv::SilentPrompter prompter;
  // Every editor gets the same single connection through this lambda.
  qv::TNContexto ctx([db] { return db; }, dic, prompter);
  qv::AmbienteSolucoes ambiente{*backend, tmp.path() + "/temp/", [] { return 5.2; }};
  ctx.registrar(ambiente);
  const qv::TfchFormClass ficha(ctx);

  // Solution ids in ascending order; each round visits them all in this order.
  std::vector<int> ids;
  {
    QSqlQuery q(db);
    q.exec("select Form_Id from Form order by Form_Id");
    while (q.next())
      ids.push_back(q.value(0).toInt());
  }
  // The step names are both the keys of the timings and the order in which they are printed.
  const char* passos[] = {"abrir",      "Nutrientes",    "Matérias-Primas", "Otimizar",
                          "Resultados", "Sensibilidade", "fechar"};
  std::map<std::string, std::vector<double>> tempos;
  int otimas = 0;
  for (int r = 0; r < rodadas; ++r)
    for (const int id : ids) {
      QElapsedTimer t;
      t.start();
      auto form = ficha.Create();
      auto* f = static_cast<qv::TfchForm*>(form.get());
      f->PrepararDataSet(qv::TDBFormAction::faEdt, "Form_Id", id);
      f->mestre()->Open();
      f->mestre()->Edit();
      f->doc().AbrirDetalhes();
      // The "abrir" time covers creating the editor, preparing and opening the record for editing,
      // and loading its details.
      tempos[passos[0]].push_back(ms(t));
      f->pgc->setCurrentWidget(f->tsNutr);
      tempos[passos[1]].push_back(ms(t));
      f->pgc->setCurrentWidget(f->tsProd);
      tempos[passos[2]].push_back(ms(t));
      // Counts optimal outcomes over every round, so the total can reach the number of solutions
      // times the number of rounds.
      otimas += f->Otimizar() ? 1 : 0;
      tempos[passos[3]].push_back(ms(t));
      // An optimum lands on the results page; leave it to time its showing alone.
      f->pgc->setCurrentWidget(f->pgMestre);
      // The time spent leaving the results page is discarded.
      ms(t);
      f->pgc->setCurrentWidget(f->tsSol);
      tempos[passos[4]].push_back(ms(t));
      f->pgc->setCurrentWidget(f->tsAnl);
      tempos[passos[5]].push_back(ms(t));
      // The "fechar" time covers saving and destroying the editor.
      f->Salvar();
      form.reset();
      tempos[passos[6]].push_back(ms(t));
    }
  std::printf("editor oculto, %s, %zu soluções de demonstração x %d rodadas (%d ótimas)\n",
              backend->name().c_str(), ids.size(), rodadas, otimas);
  double total = 0;
  // The printed sum adds up the medians of the steps, which need not equal the median of whole
  // runs.
  for (const char* p : passos) {
    const double m = mediana(tempos[p]);
    total += m;
    std::printf("  %-16s %8.2f ms (mediana)\n", p, m);
  }
  std::printf("  %-16s %8.2f ms\n", "soma", total);
  return 0;
}
