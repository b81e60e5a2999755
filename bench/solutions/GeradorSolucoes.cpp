/*
 * Fills a new database with a reproducible benchmark. gerarBiblioteca writes the nutrients,
 * groups, incompatible groups and raw-material library, and returns the contents it drew.
 * gerarSolucoes and gerarCliente then copy those contents into each solution's and the client's
 * own rows. Every random value comes from the one generator the caller passes in, drawn in a fixed
 * order, so the same seed and call order rebuild the same data. transacaoMinima only updates rows
 * it finds, so solutions 1..vezes must already be written.
 */
#include "GeradorSolucoes.h"

#include "frame/SqlTrace.h"
#include "frame/Transaction.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <algorithm>
#include <stdexcept>

namespace bench {

// Binds by position, the i-th value to the i-th placeholder, so the list must follow the
// statement's order; a failed execution throws std::runtime_error carrying the driver's message.
void exec(QSqlQuery& q, const QVariantList& values) {
  for (int i = 0; i < values.size(); ++i)
    q.bindValue(i, values[i]);
  if (!q.exec())
    throw std::runtime_error(q.lastError().text().toStdString());
}

// Prepared once so the loops below only rebind and execute; a statement the driver rejects throws
// here instead of returning an unusable query.
QSqlQuery prepare(QSqlDatabase db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.prepare(sql))
    throw std::runtime_error(q.lastError().text().toStdString());
  return q;
}

Composicao gerarBiblioteca(QSqlDatabase db, std::mt19937& rng) {
  QSqlQuery q(db);
  // Nutrients 1..6 get unit 0 and the rest unit 1, matching the content ranges drawn below: 0..45
  // for the first six, 0..20000 for the others.
  for (int n = 1; n <= kNutr; ++n)
    q.exec(QStringLiteral(
               "insert into Nutr (Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, "
               "Nutr_Padrao) values (%1, 'Nutriente %1', 'N%1', %2, %3, %1, 'F')")
               .arg(n)
               .arg(n <= 6 ? 0 : 1)
               .arg(n <= 6 ? 0 : 1));
  // Raw material p goes to group 1 + p % kGrupos, so p = 1 lands in group 2 and p = 6 in group 1;
  // the two rows after this loop pair groups 1 with 2 and 3 with 5.
  for (int g = 1; g <= kGrupos; ++g)
    q.exec(QStringLiteral("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (%1, 'Grupo %1')").arg(g));
  q.exec("insert into IcpGrpProd (GrpProd1_Id, GrpProd2_Id) values (1, 2)");
  q.exec("insert into IcpGrpProd (GrpProd1_Id, GrpProd2_Id) values (3, 5)");
  std::uniform_real_distribution<double> macro(0, 45), micro(0, 20000), custo(200, 3000);
  std::bernoulli_distribution tem(0.35);
  // Index 0 of both dimensions stays unused, so comp[p][n] is read with ids exactly as they are
  // stored.
  Composicao comp(kProdLib + 1, std::vector<double>(kNutr + 1, 0.0));
  QSqlQuery ins = prepare(db, "insert into Prod (Prod_Id, GrpProd_Id, Prod_Nome, Prod_Custo, Prod_Moeda, "
                              "Prod_UsoMax) values (?, ?, ?, ?, ?, 100)");
  for (int p = 1; p <= kProdLib; ++p) {
    // Each raw material draws its cost before its contents, and every seventh id has currency 1;
    // keeping this order of draws is what lets a seed reproduce the library.
    exec(ins, {p, 1 + p % kGrupos, QStringLiteral("Matéria %1").arg(p), custo(rng), p % 7 == 0 ? 1 : 0});
    // Each content is present with probability 0.35 and stays 0 otherwise; the last raw material
    // draws nothing, so its whole row stays 0.
    for (int n = 1; n <= kNutr; ++n)
      if (p == kProdLib) // an inert filler keeps every blend feasible
        comp[p][n] = 0;
      else if (tem(rng))
        comp[p][n] = n <= 6 ? macro(rng) : micro(rng);
  }
  return comp;
}

void gerarSolucoes(QSqlDatabase db, int total, const Composicao& comp, std::mt19937& rng, int cliId) {
  QSqlQuery form = prepare(
      db,
      "insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_OtimizStatus, "
      "Form_CotDolar, "
      "Form_Prods_Acresc, Form_Prods_Margem, Form_Prods_Moeda, Form_RestrICP, Form_RestrProd, "
      "Form_RestrProdInt, Form_RestrProdOpc, Form_TolNutr, Form_TolNutr_MinMax, Form_CliProdAtual, "
      "Form_CliProdTodos, Form_Qt) values (?, ?, ?, current_timestamp, ?, 0, 5.2, 50, 10, 0, ?, 'T', ?, ?, "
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
  // Options come from the id: every tenth solution has type 1, f % 4 == 1 (1, 5, 9...) has
  // optional rules, f % 8 == 3 (3, 11, 19...) has whole-number rules, f % 8 == 5 restricts
  // incompatible groups, and every third has nutrient tolerance.
  for (int f = 1; f <= total; ++f) {
    const int tipo = f % 10 == 0 ? 1 : 0;
    const bool opc = f % 4 == 1;
    const bool inteiro = f % 4 == 3 && f % 8 == 3;
    exec(form, {f, cliId > 0 ? QVariant(cliId) : QVariant(QMetaType::fromType<int>()),
                QStringLiteral("Solução %1").arg(f), tipo, f % 8 == 5 ? "T" : "F", inteiro ? "T" : "F",
                opc ? "T" : "F", f % 3 == 0 ? "T" : "F"});
    // The shuffle starts from the order left by the previous solution, so each set depends on all
    // earlier draws; usados takes 29 of raw materials 1..59 and puts the filler last.
    std::shuffle(prods.begin(), prods.end(), rng);
    std::vector<int> usados(prods.begin(), prods.begin() + kProdForm - 1);
    usados.push_back(kProdLib);
    // A random blend of a few raw materials fixes requirements that some blend meets.
    std::vector<double> alvo(kNutr + 1, 0.0);
    double soma = 0;
    std::vector<double> w(usados.size(), 0.0);
    // alvo[n] is the mean of the first six raw materials' contents weighted by w[i] / soma; for
    // example, if two of them had weights 1 and 1 and the rest 0, contents 10 and 30 would give
    // 20.
    for (std::size_t i = 0; i < 6; ++i)
      soma += (w[i] = peso(rng));
    for (std::size_t i = 0; i < 6; ++i)
      for (int n = 1; n <= kNutr; ++n)
        alvo[static_cast<std::size_t>(n)] +=
            w[i] / soma * comp[static_cast<std::size_t>(usados[i])][static_cast<std::size_t>(n)];
    const double escala = tipo == 1 ? 10.0 : 1.0; // a fertilisation plan of about a tonne, in kg or g
    for (std::size_t i = 0; i < usados.size(); ++i) {
      const int p = usados[i];
      // Optional rules go on positions 6..8, the three just after the blend, with bounds 2 to 30;
      // whole-number rules go on positions 0..2, inside the blend. Bounds that don't apply are
      // bound as a double-typed null.
      const bool regra = opc && i >= 6 && i < 9;
      const bool solInt = inteiro && i < 3;
      exec(rfp, {f, p, custo(rng), p % 7 == 0 ? 1 : 0, regra ? "T" : "F", regra ? QVariant(2.0) : nulo,
                 regra ? QVariant(30.0) : nulo, solInt ? "T" : "F", regra ? "T" : "F"});
      // Only nonzero contents get a row, so the filler has none.
      for (int n = 1; n <= kNutr; ++n)
        if (comp[static_cast<std::size_t>(p)][static_cast<std::size_t>(n)] != 0)
          exec(rfpn, {f, p, n, comp[static_cast<std::size_t>(p)][static_cast<std::size_t>(n)]});
    }
    for (int n = 1; n <= kNutr; ++n) {
      const double a = alvo[static_cast<std::size_t>(n)] * escala;
      // Nutrients 1, 2, 3, 5, 7, 9 and 11 get a minimum of 0.97 a, and those not divisible by 3
      // also get a maximum of 1.03 a + 0.01, so 3 and 9 have a minimum only. For a = 10 the range
      // is 9.7 to 10.31; the 0.01 keeps the maximum above the minimum when a is 0.
      const bool restr = n % 2 == 1 || n == 2;
      exec(rfn, {f, n, restr ? "T" : "F", restr ? QVariant(a * 0.97) : nulo,
                 restr && n % 3 != 0 ? QVariant(a * 1.03 + 0.01) : nulo});
    }
  }
}

// The client gets every raw material 1..kProdLib, filler included, each with a newly drawn cost
// and the library's nonzero contents; those cost draws advance the shared generator, so calling
// this shifts every later draw.
void gerarCliente(QSqlDatabase db, int cliId, const QString& nome, const Composicao& comp,
                  std::mt19937& rng) {
  QSqlQuery cli =
      prepare(db, "insert into Cli (Cli_Id, Cli_Nome, Cli_RS, Cli_Prods_Acresc, Cli_Prods_Margem, "
                  "Cli_Prods_Moeda) values (?, ?, ?, 40, 12, 0)");
  exec(cli, {cliId, nome, nome});
  QSqlQuery rcp = prepare(db, "insert into RelCliProd (Cli_Id, Prod_Id, RelCliProd_Custo, RelCliProd_Moeda, "
                              "RelCliProd_SolInt, RelCliProd_Opc) values (?, ?, ?, ?, 'F', 'F')");
  QSqlQuery rcpn = prepare(db, "insert into RelCliProdNutr (Cli_Id, Prod_Id, Nutr_Id, RelCliProdNutr_Qt) "
                               "values (?, ?, ?, ?)");
  std::uniform_real_distribution<double> custo(200, 3000);
  for (int p = 1; p <= kProdLib; ++p) {
    exec(rcp, {cliId, p, custo(rng), p % 7 == 0 ? 1 : 0});
    for (int n = 1; n <= kNutr; ++n)
      if (comp[static_cast<std::size_t>(p)][static_cast<std::size_t>(n)] != 0)
        exec(rcpn, {cliId, p, n, comp[static_cast<std::size_t>(p)][static_cast<std::size_t>(n)]});
  }
}

// The timer covers everything done for each solution, including preparing the three statements and
// reading the ids; the result is the mean over vezes.
double transacaoMinima(QSqlDatabase db, int vezes, int rodada) {
  QElapsedTimer e;
  e.start();
  for (int f = 1; f <= vezes; ++f) {
    // One transaction per solution, committed before the next, so each solution's figure includes
    // one commit.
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
    // The ids come from the solution's own RelFormProd rows, so only existing rows are updated; a
    // solution with none updates no raw-material rows but still commits.
    qv::Sql::execOrThrow(ids, QStringLiteral("select Prod_Id from RelFormProd where Form_Id = ?"), {f});
    std::vector<int> prods;
    while (ids.next())
      prods.push_back(ids.value(0).toInt());
    // Numbers with as many digits as results have: a record holds a round number in fewer
    // bytes, and a floor of round numbers would leave the records smaller than results do.
    const double v = rodada * 31.0 + f % 7;
    // v = rodada * 31 + f % 7, so a new rodada writes values that differ from the previous one's.
    // For f = 8, rodada 1 gives v = 32 and rodada 2 gives 63; raw material 5 then gets qt = 32 +
    // 6.172835 = 38.172835 in the first.
    for (const int p : prods) {
      const double qt = v + p * 1.234567;
      // Added in placeholder order: the six result columns, then Form_Id and Prod_Id for the where
      // clause.
      for (const QVariant& x : {QVariant(qt), QVariant(qt / 10.0), QVariant(qt * 12.3456), QVariant(p * 3.1416),
                                QVariant(p * 2.7183), QVariant(1000.0 + qt * 7.6543), QVariant(f), QVariant(p)})
        prod.addBindValue(x);
      qv::Sql::execOrThrow(prod);
    }
    // Every nutrient 1..kNutr is updated, whether or not the solution restricts it.
    for (int n = 1; n <= bench::kNutr; ++n) {
      for (const QVariant& x : {QVariant(v * 1.234567 + n), QVariant(v * 0.123457 + n), QVariant(f), QVariant(n)})
        nutr.addBindValue(x);
      qv::Sql::execOrThrow(nutr);
    }
    for (const QVariant& x : {QVariant(v * 123.4567), QVariant(1000.0), QVariant(f)})
      form.addBindValue(x);
    qv::Sql::execOrThrow(form);
    t.commit();
  }
  // Nanoseconds divided by 1e6 and by vezes give milliseconds per solution.
  return static_cast<double>(e.nsecsElapsed()) / 1e6 / vezes;
}

} // namespace bench
