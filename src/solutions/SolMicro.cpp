/*
 * Finds the cheapest blend of one client's raw materials that meets nutrient bounds, without a
 * stored solution. The constructor reads three things: the nutrient rows with group headings among
 * them, the raw materials at the client's cost and currency, and the main library's compositions.
 * The editing methods then set bounds and the selection. procurar refreshes which raw materials
 * hold a bounded nutrient and solves a first model over the bounded nutrients only. If that is
 * optimal, it solves a second over every nutrient, restricted to the raw materials the first used.
 * guardar copies each optimal result into the candidates and the result lists, which feed the
 * totals, the saved composition and the library link.
 */
#include "solutions/SolMicro.h"

#include "data/EUserException.h"
#include "engine/SolverBackend.h"
#include "frame/DataServices.h"
#include "frame/SqlTrace.h"
#include "frame/Transaction.h"
#include "framework/DisplayFormat.h"
#include "framework/OrdemNomes.h"
#include "solutions/UnitConv.h"

#include <QLocale>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace qv {

namespace {

// The relevance query; the nutrient lists between the marker comments are replaced
// before every use, so the comments must stay.
const char* const kRelevancia =
    "/* Não altere os comentários */ /* Indicar os produtos que tenham algum dos nutrientes especificados, "
    "na "
    "composição da biblioteca ou na do cliente. */ select distinct P.Prod_Id, case when (RPN.Prod_Id is "
    "NULL) and "
    "(RCPN.Prod_Id is NULL) then cast(0 as Smallint) else cast(1 as Smallint) end RelNutr from Prod P left "
    "join "
    "RelCliProd RCP on (RCP.Prod_Id = P.Prod_Id) and (RCP.Cli_Id = :Cli_Id) left join RelProdNutr RPN on "
    "(RCP.Cli_Id is NULL) and (RPN.Prod_Id = P.Prod_Id) and (RPN.Nutr_Id in /* Nutr_Ini1 */ (10,11,12) /* "
    "Nutr_Fim1 */ ) left join RelCliProdNutr RCPN on (RCPN.Cli_Id = RCP.Cli_Id) and (RCPN.Prod_Id = "
    "P.Prod_Id) "
    "and (RCPN.Nutr_Id in /* Nutr_Ini2 */ (10,11,12) /* Nutr_Fim2 */ )";

// The client's key is bound before the list is read, so the client's own cost and
// currency show for the raw materials of its library.
const char* const kCandidatos =
    "/* Trazer produtos do cliente (Cli_Id preenchido) ou genéricos (Cli_Id NULL) */ select distinct "
    "P.Prod_Id, "
    "P.Prod_Nome, RCP.Cli_Id, case when not RCP.Cli_Id is NULL then RCP.RelCliProd_Moeda else P.Prod_Moeda "
    "end "
    "Moeda, case when not RCP.Cli_Id is NULL then RCP.RelCliProd_Custo else P.Prod_Custo end Custo from Prod "
    "P "
    "left join RelCliProd RCP on (RCP.Prod_Id = P.Prod_Id) and (RCP.Cli_Id = :Cli_Id) order by P.Prod_Nome";

QString substituirEntre(const QString& sql, const char* ini, const char* fim, const QString& por) {
  const int a = sql.indexOf(QLatin1String(ini));
  const int b = sql.indexOf(QLatin1String(fim), a);
  if (a < 0 || b < 0)
    throw EUserException(QStringLiteral("Consulta de relevância sem os comentários marcadores."));
  const int inicio = a + static_cast<int>(qstrlen(ini));
  return sql.left(inicio) + QLatin1Char(' ') + por + QLatin1Char(' ') + sql.mid(b);
}

// Variable name of a raw material, 42 giving "P42". guardar finds the solved variables again by
// this same name.
std::string nomeVar(int prodId) {
  return "P" + std::to_string(prodId);
}

// Row name of a nutrient bound, 7 with "_Min" giving "N7_Min". guardar reads the blend's content
// back from the "_Min" row by this name.
std::string nomeRestr(int nutrId, const char* lado) {
  return "N" + std::to_string(nutrId) + lado;
}

// Rounds to single precision and back, so 0.1 becomes 0.100000001490116…; the nutrient bounds
// reach the model with that precision.
double viaFloat(double v) {
  return static_cast<double>(static_cast<float>(v));
}

// A null column reads as 0.
double valorDe(const QSqlQuery& q, int col) {
  return q.value(col).isNull() ? 0.0 : q.value(col).toDouble();
}

} // namespace

// The three reads do not depend on each other. A failing query throws from Sql::execOrThrow, and
// no object is built.
SolMicro::SolMicro(QSqlDatabase db, int cliId) : m_db(std::move(db)), m_cliId(cliId) {
  lerNutrientes();
  lerCandidatos();
  lerComposicoes();
}

void SolMicro::lerNutrientes() {
  QSqlQuery q(m_db);
  // Group headings go into the same list as the nutrients, with id and grupoId both set to the
  // group's key, so the sort below can place each heading before its members.
  Sql::execOrThrow(q, QStringLiteral("select GrpNutr_Id, GrpNutr_Nome, GrpNutr_Ordem from GrpNutr"));
  while (q.next()) {
    Nutriente g;
    g.grupo = true;
    g.id = g.grupoId = q.value(0).toInt();
    g.nome = q.value(1).toString();
    g.ordem = q.value(2).toInt();
    m_nutr.push_back(g);
  }
  Sql::execOrThrow(
      q, QStringLiteral("select Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Ordem, "
                        "GrpNutr_Id from Nutr"));
  while (q.next()) {
    Nutriente n;
    n.id = q.value(0).toInt();
    n.nome = q.value(1).toString();
    n.abrev = q.value(2).toString();
    n.unid = q.value(3).toInt();
    n.unidAdub = q.value(4).toInt();
    n.ordem = q.value(5).toInt();
    n.grupoId = q.value(6).toInt();
    m_nutr.push_back(n);
    // Each nutrient gets one zeroed result row here, so guardar only overwrites qt and prop and
    // never adds rows.
    m_solNutr.push_back({n.id, n.nome, n.abrev, n.unid, n.unidAdub, 0.0, 0.0});
  }
  // By group, heading first, then by order and name.
  std::stable_sort(m_nutr.begin(), m_nutr.end(), [](const Nutriente& a, const Nutriente& b) {
    // !grupo is false for a heading, so a heading sorts first in its group. A group-3 heading with
    // ordem 5 comes before a group-3 nutrient with ordem 1, and every row of group 2 comes before
    // both.
    return std::tuple(a.grupoId, !a.grupo, a.ordem, a.nome) <
           std::tuple(b.grupoId, !b.grupo, b.ordem, b.nome);
  });
  // The result list is ordered by the nutrient's own order and then its name, across groups. The
  // map supplies that order by key; every nutrient key is in it, so operator[] finds an existing
  // entry.
  std::map<int, int> ordem;
  for (const Nutriente& n : m_nutr)
    if (!n.grupo)
      ordem[n.id] = n.ordem;
  std::stable_sort(m_solNutr.begin(), m_solNutr.end(),
                   [&ordem](const ResultadoNutr& a, const ResultadoNutr& b) {
                     return std::tuple(ordem[a.nutrId], a.nome) < std::tuple(ordem[b.nutrId], b.nome);
                   });
}

void SolMicro::lerCandidatos() {
  QSqlQuery q(m_db);
  // The bound Cli_Id picks the client's row of each raw material when one exists; otherwise cliId
  // stays null and the product's own cost and currency are used.
  Sql::execOrThrow(q, QString::fromUtf8(kCandidatos), {m_cliId});
  while (q.next()) {
    Candidato c;
    c.prodId = q.value(0).toInt();
    c.nome = q.value(1).toString();
    c.cliId = q.value(2);
    c.moeda = q.value(3).toInt();
    c.custo = valorDe(q, 4);
    m_prods.push_back(c);
  }
  // The engine's order puts accented names last ("Óxido de zinco" after "Ulexita"): the
  // lists' own order instead.
  std::stable_sort(m_prods.begin(), m_prods.end(),
                   [](const Candidato& a, const Candidato& b) { return CompararNomes(a.nome, b.nome) < 0; });
}

void SolMicro::lerComposicoes() {
  QSqlQuery q(m_db);
  // Only the main library's contents are loaded. A repeated (Prod_Id, Nutr_Id) pair keeps the last
  // value read, because QHash::insert replaces.
  Sql::execOrThrow(q, QStringLiteral("select Prod_Id, Nutr_Id, RelProdNutr_Qt from RelProdNutr"));
  while (q.next())
    m_comp.insert({q.value(0).toInt(), q.value(1).toInt()}, valorDe(q, 2));
  // The grid columns are the nutrients that appear in any composition, ordered by Nutr_Ordem and
  // then key. The order column is selected only for the sort and is not stored.
  Sql::execOrThrow(
      q, QStringLiteral("select distinct N.Nutr_Id, Nutr_Abrev, Nutr_Ordem, Nutr_Unid from RelProdNutr "
                        "RPN inner join Nutr N on (N.Nutr_Id = RPN.Nutr_Id) order by Nutr_Ordem, "
                        "N.Nutr_Id"));
  while (q.next())
    m_colunas.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(3).toInt()});
}

// Heading rows are skipped because a group key may equal a nutrient key.
int SolMicro::linhaNutr(int nutrId) const {
  for (std::size_t i = 0; i < m_nutr.size(); ++i)
    if (!m_nutr[i].grupo && m_nutr[i].id == nutrId)
      return static_cast<int>(i);
  return -1;
}

int SolMicro::linhaProd(int prodId) const {
  for (std::size_t i = 0; i < m_prods.size(); ++i)
    if (m_prods[i].prodId == prodId)
      return static_cast<int>(i);
  return -1;
}

void SolMicro::definirMin(int linha, const QString& texto) {
  definirLimite(linha, texto, false);
}

void SolMicro::definirMax(int linha, const QString& texto) {
  definirLimite(linha, texto, true);
}

// All checks run before any assignment, so a thrown error leaves min, max and restr unchanged. An
// empty text clears the bound but does not clear restr; a value sets restr, so the bound takes
// part in phase 1.
void SolMicro::definirLimite(int linha, const QString& texto, bool max) {
  Nutriente& n = m_nutr.at(static_cast<std::size_t>(linha));
  if (n.grupo)
    throw EUserException(QStringLiteral("Uma linha de grupo de nutrientes não pode ser alterada."));
  const QString t = texto.trimmed();
  std::optional<double> v;
  if (!t.isEmpty()) {
    bool ok = false;
    // Text the system locale rejects is tried again in the C locale, so a decimal point is
    // accepted as well as the local separator.
    double x = QLocale().toDouble(t, &ok);
    if (!ok)
      x = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(x))
      throw EUserException(QStringLiteral("'%1' não é um número válido.").arg(t));
    if (x < 0)
      throw EUserException(QStringLiteral("O valor de %1 não pode ser negativo.").arg(n.nome));
    // Only the maximum has an upper limit; a minimum above kMaxRequisito is accepted.
    if (max && x > kMaxRequisito)
      throw EUserException(QStringLiteral("O máximo de %1 não pode passar de %2.")
                               .arg(n.nome, FormatFloat(QStringLiteral("#,##0"), kMaxRequisito)));
    v = x;
  }
  (max ? n.max : n.min) = v;
  if (v)
    n.restr = true;
}

// This may turn restr off while min or max still hold values. restrito() then leaves the nutrient
// out of phase 1, and montarModelo gives it 0 and kIlimitado.
void SolMicro::definirRestr(int linha, bool restr) {
  Nutriente& n = m_nutr.at(static_cast<std::size_t>(linha));
  if (n.grupo)
    throw EUserException(QStringLiteral("Uma linha de grupo de nutrientes não pode ser alterada."));
  n.restr = restr;
}

void SolMicro::setSel(int linha, bool sel) {
  m_prods.at(static_cast<std::size_t>(linha)).sel = sel;
}

// Adds the raw materials marked by the last atualizarRelevancia to the selection and leaves the
// rest as they were.
void SolMicro::selecionarRelevantes() {
  for (Candidato& c : m_prods)
    c.sel = c.sel || c.nutr;
}

// Keeps selected only those raw materials that hold a bounded nutrient.
void SolMicro::limparIrrelevantes() {
  for (Candidato& c : m_prods)
    c.sel = c.sel && c.nutr;
}

void SolMicro::selecionarTodos() {
  for (Candidato& c : m_prods)
    c.sel = true;
}

void SolMicro::inverterSelecao() {
  for (Candidato& c : m_prods)
    c.sel = !c.sel;
}

void SolMicro::limparSelecao() {
  for (Candidato& c : m_prods)
    c.sel = false;
}

// The list goes into SQL "in" clauses, so with no bounded nutrient it is "(0)" rather than the
// invalid "()". Bounded nutrients 4 and 9 give "(4, 9)".
QString SolMicro::listaRestritos() const {
  QStringList ids;
  for (const Nutriente& n : m_nutr)
    if (n.restrito())
      ids << QString::number(n.id);
  return ids.isEmpty() ? QStringLiteral("(0)")
                       : QLatin1Char('(') + ids.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Both lists get the same ids: one filters the main library's compositions, the other the
// client's.
QString SolMicro::consultaRelevancia(const QString& lista) {
  const QString sql = substituirEntre(QString::fromUtf8(kRelevancia), kMarcaIni1, kMarcaFim1, lista);
  return substituirEntre(sql, kMarcaIni2, kMarcaFim2, lista);
}

// A raw material can come back in two rows, one per RelNutr value, so the flags are OR-ed per key.
// A raw material absent from the result is marked not relevant.
void SolMicro::atualizarRelevancia() {
  QSqlQuery q(m_db);
  Sql::execOrThrow(q, consultaRelevancia(listaRestritos()), {m_cliId});
  QHash<int, bool> rel;
  while (q.next())
    rel[q.value(0).toInt()] = rel.value(q.value(0).toInt()) || q.value(1).toInt() == 1;
  for (Candidato& c : m_prods)
    c.nutr = rel.value(c.prodId, false);
}

// Candidates are the selected, relevant raw materials; in phase 2, only those the previous guardar
// gave qt > 0. Variables are added in candidate order, so index j of vars is cands[j], which needs
// vars to be empty on entry.
void SolMicro::montarModelo(int fase, TRestr& restr, TVarList& vars, double cotDolar) const {
  std::vector<const Candidato*> cands;
  for (const Candidato& c : m_prods)
    if (c.sel && c.nutr && (fase == 1 || c.qt > 0))
      cands.push_back(&c);
  for (const Candidato* c : cands) {
    TVar& v = vars[vars.Add(nomeVar(c->prodId))];
    v.Faixa = true;
    v.Min = 0;
    v.Max = kIlimitado;
  }
  for (std::size_t j = 0; j < cands.size(); ++j) {
    // Currency 1 is converted with cotDolar. The cost divided by 1000 is both the objective
    // coefficient and the variable's entry in row 1 of restr.
    const double custo = cands[j]->moeda == 1 ? cands[j]->custo * cotDolar : cands[j]->custo;
    TVar& v = vars[static_cast<std::int32_t>(j)];
    v.AddRestr(1, custo / 1000.0);
    v.Coef = custo / 1000.0;
  }
  // In "Fórmula" the variables are percentages that must add up to 100. In "Adubação" they are
  // quantities, and SomaP only collects their total, which guardar reads back.
  const std::int32_t soma =
      m_tipo == tfAdub ? restr.Add("SomaP", 0, sgMaiorIgual) : restr.Add("SomaP", 100, sgIgual);
  for (std::size_t j = 0; j < cands.size(); ++j)
    vars[static_cast<std::int32_t>(j)].AddRestr(soma, 1);
  for (const Nutriente& n : m_nutr) {
    // Phase 1 keeps only nutrients with restrito(). Phase 2 takes every nutrient and gives an
    // unbounded one the range 0 to kIlimitado, so its row still yields the blend's content.
    if (n.grupo || (fase == 1 && !n.restrito()))
      continue;
    const double mn = n.restr ? viaFloat(n.min.value_or(0.0)) : 0.0;
    const double mx = n.restr ? viaFloat(n.max.value_or(kIlimitado)) : kIlimitado;
    const std::int32_t lMin = restr.Add(nomeRestr(n.id, "_Min"), mn, sgMaiorIgual);
    const std::int32_t lMax = restr.Add(nomeRestr(n.id, "_Max"), mx, sgMenorIgual);
    for (std::size_t j = 0; j < cands.size(); ++j) {
      const double q = m_comp.value({cands[j]->prodId, n.id}, 0.0);
      // In "Fórmula", a content in percent times a share, divided by 100, gives the blend's
      // content: 20 % content at a 30 % share adds 6 to the row. In "Adubação" the content is
      // converted through the nutrient's units before it multiplies the quantity.
      const double coef =
          m_tipo == tfForm ? q / 100.0 : ConvUnidAdub(0, n.unidAdub, ConvUnidNutr(n.unid, 2, q));
      // Zero entries are left out, so a nutrient that no candidate holds gets rows with no
      // variables.
      if (coef == 0.0)
        continue;
      TVar& v = vars[static_cast<std::int32_t>(j)];
      v.AddRestr(lMin, coef);
      v.AddRestr(lMax, coef);
    }
  }
}

// Uses the same candidate and nutrient filters as montarModelo for the same phase, so the input
// describes the model that was solved.
ModelInput SolMicro::entrada(int fase, double cotDolar) const {
  ModelInput in;
  in.form.nome = QStringLiteral("Solução de micronutrientes");
  in.form.tipo = m_tipo;
  in.form.cotDolar = cotDolar;
  for (const Candidato& c : m_prods)
    if (c.sel && c.nutr && (fase == 1 || c.qt > 0))
      in.prods.push_back({.prodId = c.prodId, .nome = c.nome, .custo = c.custo, .moeda = c.moeda});
  for (const Nutriente& n : m_nutr) {
    if (n.grupo || (fase == 1 && !n.restrito()))
      continue;
    const auto limite = [&n](const std::optional<double>& v) {
      // A bound reaches the input only when the nutrient is required and has that bound; otherwise
      // the value is null.
      return n.restr && v ? QVariant(*v) : QVariant();
    };
    in.nutrs.push_back({.nutrId = n.id,
                        .nome = n.nome,
                        .restr = n.restr,
                        .min = limite(n.min),
                        .max = limite(n.max),
                        .unid = n.unid,
                        .unidAdub = n.unidAdub});
    // Only contents of this phase's raw materials and nutrients are copied. Pairs absent from the
    // library stay absent instead of becoming zero.
    for (const ModelProd& p : in.prods)
      if (const auto it = m_comp.constFind({p.prodId, n.id}); it != m_comp.constEnd())
        in.composicao.insert({p.prodId, n.id}, it.value());
  }
  return in;
}

SolMicro::Desfecho SolMicro::procurar(SolverBackend& backend, const QString& dirTemp, double cotDolar) {
  // Relevance is refreshed first because montarModelo keeps only candidates with nutr set.
  atualizarRelevancia();
  m_temResultado = false;
  Desfecho d = resolverFase(1, backend, dirTemp, cotDolar);
  // Phase 2 needs the quantities that phase 1 wrote into the candidates through guardar.
  if (d == Desfecho::Otima)
    d = resolverFase(2, backend, dirTemp, cotDolar);
  // A failed phase 2 leaves phase 1's figures in the result lists, but temResultado stays false,
  // and custoPorTonelada checks it.
  m_temResultado = d == Desfecho::Otima;
  return d;
}

SolMicro::Desfecho SolMicro::resolverFase(int fase, SolverBackend& backend, const QString& dirTemp,
                                          double cotDolar) {
  TRestr restr;
  TVarList vars;
  montarModelo(fase, restr, vars, cotDolar);
  // The message names a non-finite dollar rate as the cause; in that case the model is not sent to
  // the backend.
  for (std::int32_t j = 0; j < vars.Count(); ++j)
    if (!std::isfinite(vars[j].Coef))
      throw EUserException(
          QStringLiteral("Cotação do dólar inválida: confira a configuração antes de procurar "
                         "a solução."));
  // With dirTemp "/tmp/" and phase 2, the model file is "/tmp/solmicro2.lp". The path is passed in
  // the local 8-bit encoding.
  const QString base = dirTemp + QStringLiteral("solmicro%1.lp").arg(fase);
  const SolveOutcome r = backend.resolverModelo(restr, vars, base.toLocal8Bit().toStdString());
  if (!r.optimal)
    return fase == 1 ? Desfecho::Fase1Falhou : Desfecho::Fase2Falhou;
  // The SomaP row's value is the blend total: 100 in "Fórmula", the summed quantity in "Adubação".
  const double total = restr.Res[static_cast<std::size_t>(restr.IndexOf("SomaP"))];
  // An empty blend is no result: nothing to cost per unit, nothing to save.
  if (m_tipo == tfAdub && !(total > kVazio))
    return Desfecho::Vazia;
  guardar(restr, vars, r.objective, fase);
  return Desfecho::Otima;
}

// Records the type the result was found for, so the texts follow the result even if the type is
// changed afterwards.
void SolMicro::guardar(const TRestr& restr, const TVarList& vars, double objetivo, int fase) {
  m_tipoRes = m_tipo;
  const bool adub = m_tipo == tfAdub;
  // In "Fórmula" the objective sums cost/1000 times percentages. One raw material costing 500 at
  // 100 % gives 50, and times 10 that is 500 per tonne. In "Adubação" the objective is already the
  // blend's total cost.
  m_custoTotal = adub ? objetivo : objetivo * 10.0;
  m_qtTotal = restr.Res[static_cast<std::size_t>(restr.IndexOf("SomaP"))];
  // The rows of the second phase are fixed before any is written: writing a quantity
  // back may take a row out of the "Qt > 0" list being walked.
  std::vector<std::size_t> linhas;
  // Phase 1 lists every raw material, so unselected or unused ones get rows with zero. Phase 2
  // lists only those with a positive quantity from phase 1.
  for (std::size_t i = 0; i < m_prods.size(); ++i)
    if (fase == 1 || m_prods[i].qt > 0)
      linhas.push_back(i);
  m_solProd.clear();
  for (const std::size_t i : linhas) {
    Candidato& c = m_prods[i];
    const TVar* v = vars.FindVar(nomeVar(c.prodId));
    // A raw material with no variable in this model counts as 0.
    const double p = v ? v->Res() : 0.0;
    ResultadoProd r{c.prodId, c.nome, c.cliId, c.moeda, c.custo, 0.0, 0.0, 0.0};
    if (adub) {
      r.qt = p;
      r.prop = m_qtTotal > 0 ? r.qt / m_qtTotal * 100.0 : 0.0;
    } else {
      r.prop = p;
      // A percentage becomes a quantity per 1000 of blend: 25 % gives 250.
      r.qt = r.prop / 100.0 * 1000.0;
    }
    // Cost per 1000 times quantity, in the raw material's own currency: 400 × 250 / 1000 gives
    // 100.
    r.custoTotal = r.custo * r.qt / 1000.0;
    m_solProd.push_back(r);
    c.qt = r.qt;
    c.prop = r.prop;
    c.custoTotal = r.custoTotal;
  }
  for (ResultadoNutr& n : m_solNutr) {
    // The blend's content is the value of the nutrient's "_Min" row. A nutrient with no rows in
    // this phase gets 0.
    const std::int32_t k = restr.IndexOf(nomeRestr(n.nutrId, "_Min"));
    const double r = k < 0 ? 0.0 : restr.Res[static_cast<std::size_t>(k)];
    if (adub) {
      n.qt = r;
      // The quantity is converted to the base unit, divided by the blend total into a percentage
      // and converted back to the content unit. With no total the result is 0.
      n.prop = m_qtTotal > 0 ? ConvUnidNutr(0, n.unid, ConvUnidAdub(n.unidAdub, 0, n.qt) / m_qtTotal * 100.0)
                             : 0.0;
    } else {
      n.prop = r;
      n.qt = n.prop / 100.0;
    }
  }
}

std::vector<SolMicro::ResultadoNutr> SolMicro::resultadoNutrs() const {
  std::vector<ResultadoNutr> r;
  // Nutrients with zero quantity are dropped, so this list can be shorter than the nutrient list.
  std::copy_if(m_solNutr.begin(), m_solNutr.end(), std::back_inserter(r),
               [](const ResultadoNutr& n) { return n.qt > 0; });
  return r;
}

QString SolMicro::textoCustoTotal() const {
  const QString v = QStringLiteral("R$ ") + FormatFloat(QStringLiteral("#,###,##0.00"), m_custoTotal);
  // Only "Fórmula" costs are per tonne; an "Adubação" cost is the blend's total.
  return m_tipoRes == tfForm ? v + QStringLiteral(" / t") : v;
}

QString SolMicro::textoQtTotal() const {
  return m_tipoRes == tfForm ? FormatFloat(QStringLiteral("#.00 %"), m_qtTotal)
                             : FormatFloat(QStringLiteral("#,###,##0.0 \"Kg\""), m_qtTotal);
}

// Only the main library's compositions are looked up; a missing entry gives nullopt, not 0.
std::optional<double> SolMicro::teor(int prodId, int nutrId) const {
  const auto it = m_comp.constFind({prodId, nutrId});
  return it == m_comp.constEnd() ? std::nullopt : std::optional<double>(it.value());
}

// A nutrient is included when any result raw material brings a positive amount of it. The value
// written is its prop from the last guardar, not that summed amount.
std::vector<std::pair<int, double>> SolMicro::composicaoProduto() const {
  std::vector<std::pair<int, double>> r;
  for (const ResultadoNutr& n : m_solNutr) {
    double qt = 0.0;
    for (const ResultadoProd& p : m_solProd)
      qt += m_comp.value({p.prodId, n.nutrId}, 0.0) * p.qt;
    if (qt > 0)
      r.emplace_back(n.nutrId, n.prop);
  }
  return r;
}

double SolMicro::custoPorTonelada() const {
  if (!m_temResultado || (m_tipoRes == tfAdub && !(m_qtTotal > kVazio)))
    throw EUserException(QStringLiteral("Nenhuma solução encontrada para salvar."));
  // An "Adubação" total is scaled to 1000 units of blend: a cost of 300 for 1500 gives 200.
  return m_tipoRes == tfForm ? m_custoTotal : m_custoTotal * 1000.0 / m_qtTotal;
}

// Rows are inserted with positional binds in placeholder order. The commit comes after the last
// insert, so an error thrown before it skips the commit.
void SolMicro::gravarComposicao(int prodId) const {
  Transaction t(m_db);
  QSqlQuery q(m_db);
  Sql::prepareOrThrow(q, QStringLiteral("insert into RelProdNutr (Prod_Id, Nutr_Id, RelProdNutr_Qt) values "
                                        "(:Prod_Id, :Nutr_Id, :RelProdNutr_Qt)"));
  for (const auto& [nutrId, prop] : composicaoProduto()) {
    q.bindValue(0, prodId);
    q.bindValue(1, nutrId);
    q.bindValue(2, prop);
    Sql::execOrThrow(q);
  }
  t.commit();
}

// Every result row is linked, including rows that phase 1 stored with zero quantity.
void SolMicro::vincular() const {
  DataServices ds(m_db);
  for (const ResultadoProd& p : m_solProd)
    ds.CP_Prod_CliProd(p.prodId, m_cliId);
}

} // namespace qv
