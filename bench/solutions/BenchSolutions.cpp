// bench_solutions [--solutions N] [--backend mosek|glpk] [--async-writes]
// Creates a database with N generated solutions (250 by default, about a minute) (30 raw materials and 12
// nutrients each; a quarter with optional or whole-number rules) and optimises them all with each back-end,
// printing milliseconds per solution and where the time went.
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
#include <random>
#include <vector>

namespace {

constexpr int kNutr = 12;
constexpr int kProdLib = 60;
constexpr int kProdForm = 30;
constexpr int kGrupos = 6;

void exec(QSqlQuery& q, const QVariantList& values) {
  for (int i = 0; i < values.size(); ++i)
    q.bindValue(i, values[i]);
  if (!q.exec())
    throw std::runtime_error(q.lastError().text().toStdString());
}

QSqlQuery prepare(QSqlDatabase db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.prepare(sql))
    throw std::runtime_error(q.lastError().text().toStdString());
  return q;
}

// The library: nutrients, groups (two incompatible pairs) and raw materials with contents.
std::vector<std::vector<double>> gerarBiblioteca(QSqlDatabase db, std::mt19937& rng) {
  QSqlQuery q(db);
  for (int n = 1; n <= kNutr; ++n)
    q.exec(QStringLiteral(
               "insert into Nutr (Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, "
               "Nutr_Padrao) values (%1, 'Nutriente %1', 'N%1', %2, %3, %1, 'F')")
               .arg(n)
               .arg(n <= 6 ? 0 : 1)
               .arg(n <= 6 ? 0 : 1));
  for (int g = 1; g <= kGrupos; ++g)
    q.exec(QStringLiteral("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (%1, 'Grupo %1')").arg(g));
  q.exec("insert into IcpGrpProd (GrpProd1_Id, GrpProd2_Id) values (1, 2)");
  q.exec("insert into IcpGrpProd (GrpProd1_Id, GrpProd2_Id) values (3, 5)");
  std::uniform_real_distribution<double> macro(0, 45), micro(0, 20000), custo(200, 3000);
  std::bernoulli_distribution tem(0.35);
  std::vector<std::vector<double>> comp(kProdLib + 1, std::vector<double>(kNutr + 1, 0.0));
  QSqlQuery ins = prepare(db, "insert into Prod (Prod_Id, GrpProd_Id, Prod_Nome, Prod_Custo, Prod_Moeda, "
                              "Prod_UsoMax) values (?, ?, ?, ?, ?, 100)");
  for (int p = 1; p <= kProdLib; ++p) {
    exec(ins, {p, 1 + p % kGrupos, QStringLiteral("Matéria %1").arg(p), custo(rng), p % 7 == 0 ? 1 : 0});
    for (int n = 1; n <= kNutr; ++n)
      if (p == kProdLib) // an inert filler keeps every blend feasible
        comp[p][n] = 0;
      else if (tem(rng))
        comp[p][n] = n <= 6 ? macro(rng) : micro(rng);
  }
  return comp;
}

void gerarSolucoes(QSqlDatabase db, int total, const std::vector<std::vector<double>>& comp,
                   std::mt19937& rng) {
  QSqlQuery form = prepare(
      db, "insert into Form (Form_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_OtimizStatus, Form_CotDolar, "
          "Form_Prods_Acresc, Form_Prods_Margem, Form_Prods_Moeda, Form_RestrICP, Form_RestrProd, "
          "Form_RestrProdInt, Form_RestrProdOpc, Form_TolNutr, Form_TolNutr_MinMax, Form_CliProdAtual, "
          "Form_CliProdTodos, Form_Qt) values (?, ?, current_timestamp, ?, 0, 5.2, 50, 10, 0, ?, 'T', ?, ?, "
          "?, 1, "
          "'F', 'F', 0)");
  QSqlQuery rfp =
      prepare(db, "insert into RelFormProd (Form_Id, Prod_Id, RelFormProd_Custo, RelFormProd_Moeda, "
                  "RelFormProd_Restr, RelFormProd_Min, RelFormProd_Max, RelFormProd_RestrFixa, "
                  "RelFormProd_SolInt, RelFormProd_Opc) values (?, ?, ?, ?, ?, ?, ?, 'F', ?, ?)");
  QSqlQuery rfpn = prepare(db, "insert into RelFormProdNutr (Form_Id, Prod_Id, Nutr_Id, RelFormProdNutr_Qt) "
                               "values (?, ?, ?, ?)");
  QSqlQuery rfn =
      prepare(db, "insert into RelFormNutr (Form_Id, Nutr_Id, RelFormNutr_Restr, RelFormNutr_Min, "
                  "RelFormNutr_Max, RelFormNutr_Qt) values (?, ?, ?, ?, ?, 0)");
  std::uniform_real_distribution<double> peso(0, 1), custo(200, 3000);
  std::vector<int> prods(kProdLib - 1);
  for (int i = 0; i < kProdLib - 1; ++i)
    prods[static_cast<std::size_t>(i)] = i + 1;
  const QVariant nulo(QMetaType::fromType<double>());
  for (int f = 1; f <= total; ++f) {
    const int tipo = f % 10 == 0 ? 1 : 0;
    const bool opc = f % 4 == 1;
    const bool inteiro = f % 4 == 3 && f % 8 == 3;
    exec(form, {f, QStringLiteral("Solução %1").arg(f), tipo, f % 8 == 5 ? "T" : "F", inteiro ? "T" : "F",
                opc ? "T" : "F", f % 3 == 0 ? "T" : "F"});
    std::shuffle(prods.begin(), prods.end(), rng);
    std::vector<int> usados(prods.begin(), prods.begin() + kProdForm - 1);
    usados.push_back(kProdLib);
    // A random blend of a few raw materials fixes requirements that some blend meets.
    std::vector<double> alvo(kNutr + 1, 0.0);
    double soma = 0;
    std::vector<double> w(usados.size(), 0.0);
    for (std::size_t i = 0; i < 6; ++i)
      soma += (w[i] = peso(rng));
    for (std::size_t i = 0; i < 6; ++i)
      for (int n = 1; n <= kNutr; ++n)
        alvo[static_cast<std::size_t>(n)] +=
            w[i] / soma * comp[static_cast<std::size_t>(usados[i])][static_cast<std::size_t>(n)];
    const double escala = tipo == 1 ? 10.0 : 1.0; // a fertilisation plan of about a tonne, in kg or g
    for (std::size_t i = 0; i < usados.size(); ++i) {
      const int p = usados[i];
      const bool regra = opc && i >= 6 && i < 9;
      const bool solInt = inteiro && i < 3;
      exec(rfp, {f, p, custo(rng), p % 7 == 0 ? 1 : 0, regra ? "T" : "F", regra ? QVariant(2.0) : nulo,
                 regra ? QVariant(30.0) : nulo, solInt ? "T" : "F", regra ? "T" : "F"});
      for (int n = 1; n <= kNutr; ++n)
        if (comp[static_cast<std::size_t>(p)][static_cast<std::size_t>(n)] != 0)
          exec(rfpn, {f, p, n, comp[static_cast<std::size_t>(p)][static_cast<std::size_t>(n)]});
    }
    for (int n = 1; n <= kNutr; ++n) {
      const double a = alvo[static_cast<std::size_t>(n)] * escala;
      const bool restr = n % 2 == 1 || n == 2;
      exec(rfn, {f, n, restr ? "T" : "F", restr ? QVariant(a * 0.97) : nulo,
                 restr && n % 3 != 0 ? QVariant(a * 1.03 + 0.01) : nulo});
    }
  }
}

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
  const auto comp = gerarBiblioteca(db, rng);
  gerarSolucoes(db, total, comp, rng);
  db.commit();
  std::printf("%d soluções geradas (%d matérias-primas, %d nutrientes cada) em %.1f s\n", total, kProdForm,
              kNutr, static_cast<double>(e.elapsed()) / 1000.0);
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
