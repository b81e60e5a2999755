// bench_lista_prod [--rounds N] [--prods N] [--groups N]: a library of N raw materials in
// groups, then the raw-material list opened as the ribbon opens it (rows, headings,
// columns, window), against the bare SELECT of the same rows read to the end; and one
// keystroke of the search box, filter applied. Prints medians and their ratio.
#include "frame/FirebirdEnvironment.h"
#include <QDir>
#include "data/NDBDic.h"
#include "data/Prompter.h"
#include "frame/DatabaseCreator.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "masterdata/ListaProd.h"
#include "masterdata/ui/TfchProd.h"
#include "masterdata/ui/TlstProd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// Sorts its own copy and takes the element at size/2, so an even count gives the upper of the two
// middle values (for {5, 1, 3, 2} it sorts to {1, 2, 3, 5} and returns 3); an empty vector gives
// 0.
double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Returns the milliseconds since the last start or restart and restarts the timer, so calls in a
// row split one round into back-to-back intervals that add up to the round.
double ms(QElapsedTimer& t) {
  const double v = static_cast<double>(t.nsecsElapsed()) / 1e6;
  t.restart();
  return v;
}

// Everything is written in one transaction that is committed only at the end. Groups get ids 1001
// to 1000+grupos, and raw materials get ids from 10001 upwards.
void preencher(QSqlDatabase db, int prods, int grupos) {
  qv::Transaction t(db);
  QSqlQuery q(db);
  q.prepare("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (?, ?)");
  for (int g = 1; g <= grupos; ++g) {
    q.addBindValue(1000 + g);
    q.addBindValue(QStringLiteral("Grupo %1 de ensaio").arg(g, 3, 10, QLatin1Char('0')));
    q.exec();
  }
  q.prepare("insert into Prod (Prod_Id, GrpProd_Id, Forn_Id, Prod_Nome, Prod_Cod, Prod_Custo, Prod_Moeda, "
            "Prod_UsoMax, Prod_MacroNutr, Prod_MicroNutr) values (?, ?, ?, ?, ?, ?, ?, 100, 'T', 'F')");
  for (int p = 1; p <= prods; ++p) {
    q.addBindValue(10000 + p);
    // Multiplying by 7919 scatters consecutive raw materials across the groups: with 100 groups, p
    // = 1 gives 7919 % 100 = 19, so group 1020.
    q.addBindValue(1000 + 1 + (p * 7919) % grupos);
    q.addBindValue(1 + p % 5);
    // The number in each name comes from (p * 104729) % 1000003, so the names differ from one
    // another and only some contain the text the search later types.
    q.addBindValue(QStringLiteral("Matéria-prima %1 açúcar").arg((p * 104729) % 1000003));
    q.addBindValue(QStringLiteral("C%1").arg(p));
    q.addBindValue(100.0 + p % 997);
    q.addBindValue(p % 2);
    q.exec();
  }
  t.commit();
}

} // namespace

int main(int argc, char** argv) {
  // The engine runs as it does in the program (its configuration, its server mode).
  qv::FirebirdEnvironment::prepare(QDir::tempPath() + QStringLiteral("/quorvane-bench-%1").arg(::getuid()));
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rodadas = 7, prods = 5000, grupos = 100;
  const QStringList args = QApplication::arguments();
  // Each flag needs a value after it. Any other argument, or a flag left without its value, prints
  // the usage line and exits with 2. A value below 1, or text that toInt reads as 0, becomes 1.
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--rounds" && i + 1 < args.size())
      rodadas = std::max(1, args[++i].toInt());
    else if (args[i] == "--prods" && i + 1 < args.size())
      prods = std::max(1, args[++i].toInt());
    else if (args[i] == "--groups" && i + 1 < args.size())
      grupos = std::max(1, args[++i].toInt());
    else {
      std::fprintf(stderr, "uso: bench_lista_prod [--rounds N] [--prods N] [--groups N]\n");
      return 2;
    }
  }
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/bench.fdb";
  QSqlDatabase db;
  try {
    // If creating or opening the database throws, the program prints the message and its detail
    // and exits with 1.
    qv::DatabaseCreator::create(path, "SYSDBA", "masterkey", true);
    db = qv::Sql::abrir("bench", path, "SYSDBA", "masterkey");
  } catch (const qv::EDatabaseError& ex) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(ex.message()), qPrintable(ex.detail()));
    return 1;
  }
  preencher(db, prods, grupos);
  qv::TNDBDic dic;
  qv::InicializarDicionario(dic);
  qv::SilentPrompter prompter;
  // The context hands out the same connection every time it is asked, so the list reads through
  // the database that was just filled.
  qv::TNContexto ctx([db] { return db; }, dic, prompter);
  // The form class is built once, outside the loop, and every round's list is prepared with it.
  const qv::TfchProdClass ficha(ctx);

  std::vector<double> select, lista, tecla;
  int linhas = 0, visiveis = 0;
  // There is one round more than asked for, because round 0 is run but not recorded.
  for (int r = 0; r < rodadas + 1; ++r) {
    QElapsedTimer t;
    t.start();
    {
      qv::Transaction leitura(db);
      QSqlQuery q(db);
      // Reading forward only, and touching every column of every row, makes the bare query fetch
      // all its data, which gives a fair floor for the list.
      q.setForwardOnly(true);
      q.exec(qv::ListaProd::kSql);
      linhas = 0;
      const int colunas = q.record().count();
      while (q.next()) {
        for (int c = 0; c < colunas; ++c)
          (void)q.value(c);
        ++linhas;
      }
      leitura.commit();
    }
    const double s = ms(t);
    qv::TlstProd l(ctx);
    l.Preparar(&ficha);
    l.show();
    QApplication::processEvents();
    // This interval covers building the list, preparing it, showing it and the event pass that
    // lets it lay out and paint.
    const double a = ms(t);
    // One keystroke, with the search applied as its timer would.
    l.edtFiltro->setText(QStringLiteral("açúcar 1"));
    l.AplicarFiltro();
    QApplication::processEvents();
    const double k = ms(t);
    // The row count, like linhas, keeps the value from the last round.
    visiveis = l.cdsMestre->RecordCount();
    if (r > 0) { // the first round warms the caches
      select.push_back(s);
      lista.push_back(a);
      tecla.push_back(k);
    }
  }
  const double ms_select = mediana(select), ms_lista = mediana(lista);
  std::printf("lista de matérias-primas: %d linhas (%d matérias-primas em %d grupos), %d rodadas\n", linhas,
              prods, grupos, rodadas);
  std::printf("  SELECT puro lido até o fim : %8.1f ms\n", ms_select);
  std::printf("  lista aberta e mostrada    : %8.1f ms\n", ms_lista);
  std::printf("  razão lista / SELECT       : %8.2f (meta <= 2)\n",
              ms_select > 0 ? ms_lista / ms_select : 0.0);
  std::printf("  uma tecla na busca         : %8.1f ms (%d linhas ficam; meta < 50 ms)\n", mediana(tecla),
              visiveis);
  return 0;
}
