/*
 * Explains why a solution has no blend. The whole-number rules are stripped, the linear model is
 * built, and ExplicacaoInviabilidade runs with two callbacks: one says which bounds may move, the
 * other rounds a moved bound to the editor's decimals. Leitura maps model columns back to raw
 * materials and nutrients, so conflicts and proposals read in the solution's names and units. With
 * whole-number rules, the cost after the change comes from a second, time-limited solve.
 */
#include "solutions/ExplicacaoSolucao.h"

#include "data/CodeTables.h"
#include "engine/ExplicacaoInviabilidade.h"
#include "engine/SolverBackend.h"
#include "solutions/DocRows.h"
#include "solutions/ModelBuilder.h"
#include "solutions/SolutionDocument.h"

#include <QDir>
#include <QJsonArray>
#include <QLocale>
#include <cmath>

namespace qv {

namespace {

// Always pt-BR with fixed decimals: 1234.5 at 2 places reads 1.234,50.
QString numero(double v, int casas) {
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', casas);
}

bool temValor(const QVariant& v) {
  return v.isValid() && !v.isNull();
}

// Where a column of the model comes from and how its bounds are written.
struct Origem {
  const ModelProd* prod = nullptr;
  const ModelNutr* nutr = nullptr;
  // Decimals shown and rounded to: 1 for raw materials and for nutrients of unit 1 outside form
  // type 1, else 2.
  int casas = 2;
  QString unidade;

  QString valor(double v) const { return numero(v, casas) + QLatin1Char(' ') + unidade; }
  // nome() reads nutr whenever prod is null, so it needs an Origem built by the constructor.
  QString nome() const { return prod ? prod->nome : nutr->nome; }
};

class Leitura {
public:
  Leitura(const ModelInput& in, const BuiltModel& m) : m_in(in), m_m(m) {
    for (std::size_t i = 0; i < in.prods.size(); ++i) {
      const bool fixo = in.form.tipo == 0;
      m_origem.insert(m.prodVar[i],
                      {&in.prods[i], nullptr, 1, fixo ? QStringLiteral("%") : QStringLiteral("Kg")});
    }
    for (const ModelNutr& n : in.nutrs) {
      const bool adub = in.form.tipo == 1;
      const QString unid =
          adub ? codeToText(codes::unidAdub(), n.unidAdub) : codeToText(codes::unidNutr(), n.unid);
      // Unit text comes from the unidAdub table for form type 1, else from unidNutr.
      m_origem.insert(m.nutrVar.value(n.nutrId), {nullptr, &n, !adub && n.unid == 1 ? 1 : 2, unid});
    }
  }

  // Of the model rows, only the mixture-total row of a type-0 form is Conflito; every other row,
  // and any column not mapped to a raw material or nutrient, is Fixo.
  PapelMembro papel(const MembroModelo& x) const {
    if (x.tipo == MembroModelo::Linha)
      return x.indice == m_m.somaRow && m_in.form.tipo == 0 ? PapelMembro::Conflito : PapelMembro::Fixo;
    const auto it = m_origem.find(x.indice);
    if (it == m_origem.end())
      return PapelMembro::Fixo;
    return it->prod ? papelProd(*it->prod, x.tipo) : papelNutr(*it->nutr, x.tipo, m_m.vars[x.indice].Max);
  }

  // Rounded to what the editor shows, away from the conflict; a requirement goes through a
  // float in the model, so it is checked as the model will store it.
  double arredondar(const MembroModelo& x, double v) const {
    const Origem& o = m_origem[x.indice];
    const double passo = std::pow(10.0, -o.casas);
    const bool minimo = x.tipo == MembroModelo::Minimo;
    // Example with 2 decimals: a maximum of 12.341 becomes ceil(1234.1) = 12.35 and a minimum of
    // 26.4037 becomes floor(2640.37) = 26.40. The 1e-6 nudges keep a value already on the grid, so
    // 12.3400000001 stays 12.34 instead of going to 12.35.
    double r = (minimo ? std::floor(v / passo + 1e-6) : std::ceil(v / passo - 1e-6)) * passo;
    // Within the solvers' feasibility tolerance the value needs no further step.
    const double folga = 1e-9 * std::max(1.0, std::fabs(v));
    const double modelo = o.nutr ? ModelBuilder::viaFloat(r) : r;
    // If the model's stored form of r still passes v beyond the tolerance, one more loosening step
    // is taken.
    if (minimo && modelo > v + folga)
      r -= passo;
    if (!minimo && modelo < v - folga)
      r += passo;
    return std::max(0.0, r);
  }
  // Nutrient bounds pass through viaFloat; raw-material bounds go to the engine unchanged.
  double comoModelo(const MembroModelo& x, double v) const {
    return m_origem[x.indice].nutr ? ModelBuilder::viaFloat(v) : v;
  }

  QString linhaConflito(const MembroModelo& x) const {
    // The mixture-total row shows its right-hand side in percent.
    if (x.tipo == MembroModelo::Linha)
      return QStringLiteral("Total da mistura: %1 %")
          .arg(numero(m_m.restr.RHS[static_cast<std::size_t>(x.indice)], 1));
    const Origem& o = m_origem[x.indice];
    const bool minimo = x.tipo == MembroModelo::Minimo;
    return QStringLiteral("%1 de %2: %3")
        .arg(minimo ? QStringLiteral("Mínimo") : QStringLiteral("Máximo"), o.nome(),
             o.valor(valorRegra(o, minimo)));
  }

  // Turns one engine relaxation into a proposal whose proposto is the caller's typed, rounded
  // value; the sentence's verb follows the loosening direction, Reduzir for a minimum.
  AlteracaoProposta alteracao(const MudancaLimite& mu, double proposto) const {
    const Origem& o = m_origem[mu.membro.indice];
    const bool minimo = mu.membro.tipo == MembroModelo::Minimo;
    AlteracaoProposta a;
    a.id = o.prod ? o.prod->prodId : o.nutr->nutrId;
    a.atual = valorRegra(o, minimo);
    a.proposto = proposto;
    a.violacaoRelativa = mu.violacaoRelativa;
    if (o.nutr) {
      a.alvo = minimo ? AlteracaoProposta::MinNutriente : AlteracaoProposta::MaxNutriente;
      a.frase = QStringLiteral("%1 o %2 de %3 de %4 para %5")
                    .arg(minimo ? QStringLiteral("Reduzir") : QStringLiteral("Aumentar"),
                         minimo ? QStringLiteral("mínimo") : QStringLiteral("máximo"), o.nome(),
                         o.valor(a.atual), o.valor(proposto));
    } else if (minimo) {
      a.alvo = AlteracaoProposta::MinMateria;
      a.frase = QStringLiteral("Reduzir o mínimo de %1 de %2 para %3")
                    .arg(o.nome(), o.valor(a.atual), o.valor(proposto));
    } else {
      a.alvo = AlteracaoProposta::MaxMateria;
      a.frase = QStringLiteral("Permitir até %1 de %2 (hoje %3)")
                    .arg(o.valor(proposto), o.nome(), o.valor(a.atual));
    }
    return a;
  }

private:
  // A raw-material bound may move only when raw-material limits are on for both the form and the
  // raw material, and the raw material is outside the optional rule. A minimum must also be set
  // and positive; a maximum must be set and below the form type's cap.
  PapelMembro papelProd(const ModelProd& p, MembroModelo::Tipo t) const {
    const bool opcional = m_in.form.restrProdOpc && p.opc;
    if (!m_in.form.restrProd || !p.restr || opcional)
      return PapelMembro::Fixo;
    if (t == MembroModelo::Minimo)
      return temValor(p.min) && p.min.toDouble() > 0 ? PapelMembro::Flexivel : PapelMembro::Fixo;
    return temValor(p.max) && p.max.toDouble() < ModelBuilder::cap(m_in.form.tipo) ? PapelMembro::Flexivel
                                                                                   : PapelMembro::Fixo;
  }
  // A restricted nutrient's minimum may move when set and positive; its maximum only when the
  // model column's maximum is below the free maximum as the model stores it.
  static PapelMembro papelNutr(const ModelNutr& n, MembroModelo::Tipo t, double maxModelo) {
    if (!n.restr)
      return PapelMembro::Fixo;
    if (t == MembroModelo::Minimo)
      return temValor(n.min) && n.min.toDouble() > 0 ? PapelMembro::Flexivel : PapelMembro::Fixo;
    return maxModelo < ModelBuilder::viaFloat(ModelBuilder::kNutrMaxLivre) ? PapelMembro::Flexivel
                                                                           : PapelMembro::Fixo;
  }
  // The bound as the user typed it (the model holds it through a float).
  double valorRegra(const Origem& o, bool minimo) const {
    const QVariant& v = o.prod ? (minimo ? o.prod->min : o.prod->max) : (minimo ? o.nutr->min : o.nutr->max);
    if (temValor(v))
      return v.toDouble();
    // With nothing typed, a nutrient falls back to its model column's bound and a raw material to
    // 0.
    const int col = o.prod ? -1 : m_m.nutrVar.value(o.nutr->nutrId);
    return col >= 0 ? (minimo ? m_m.vars[col].Min : m_m.vars[col].Max) : 0.0;
  }

  const ModelInput& m_in;
  const BuiltModel& m_m;
  QHash<int, Origem> m_origem; // column -> raw material or nutrient
};

// Seconds the whole-number search for the cost after a change may take: the explanation is
// shown while the user waits, and a cost not found in time is left untold.
constexpr double kTempoCusto = 5.0;

// The solution's limits without its whole-number rules: what the explanation reads. Group
// incompatibilities and whole steps go; an optional raw material may be left out, so its
// minimum goes and its maximum stays a plain bound.
ModelInput soLimites(const ModelInput& in) {
  // A copy: the caller's input keeps these rules for the cost solve.
  ModelInput l = in;
  for (ModelProd& p : l.prods)
    if (l.form.restrProdOpc && p.opc) {
      p.min = QVariant();
      p.opc = false;
    }
  l.form.restrProdOpc = false;
  l.form.restrProdInt = false;
  l.form.restrIcp = false;
  return l;
}

bool temRegrasInteiras(const ModelInput& in) {
  return in.form.restrProdOpc || in.form.restrProdInt || in.form.restrIcp;
}

// The solution with the proposed bounds typed in.
ModelInput comAlteracoes(const ModelInput& in, const std::vector<AlteracaoProposta>& alteracoes) {
  // Proposals match rows by id within their kind; every matching row gets the proposed bound.
  ModelInput out = in;
  for (const AlteracaoProposta& a : alteracoes) {
    const bool minimo = a.alvo == AlteracaoProposta::MinNutriente || a.alvo == AlteracaoProposta::MinMateria;
    if (a.alvo == AlteracaoProposta::MinNutriente || a.alvo == AlteracaoProposta::MaxNutriente) {
      for (ModelNutr& n : out.nutrs)
        if (n.nutrId == a.id)
          (minimo ? n.min : n.max) = a.proposto;
    } else {
      for (ModelProd& p : out.prods)
        if (p.prodId == a.id)
          (minimo ? p.min : p.max) = a.proposto;
    }
  }
  return out;
}

} // namespace

ExplicacaoInviavel ExplicacaoSolucao::explicar(const ModelInput& original, SolverBackend& backend,
                                               const QString& dirTemp) {
  const ModelInput in = soLimites(original);
  BuiltModel m;
  ModelBuilder::build(in, m);
  const Leitura leitura(in, m);
  // Proposals carry the values typed in the editor; the engine gets them as the model holds them.
  QHash<QString, double> digitado;
  // Links what arredondar recorded to the engine's later MudancaLimite by member kind and index.
  const auto chave = [](const MembroModelo& x) {
    return QStringLiteral("%1:%2").arg(int(x.tipo)).arg(x.indice);
  };
  RegrasExplicacao regras;
  regras.papel = [&](const MembroModelo& x) { return leitura.papel(x); };
  // Records the typed value before returning the model's value, so a proposal can show 26.40 while
  // the engine works with the viaFloat form.
  regras.arredondar = [&](const MembroModelo& x, double v) {
    const double r = leitura.arredondar(x, v);
    digitado.insert(chave(x), r);
    return leitura.comoModelo(x, r);
  };
  // An empty dirTemp falls back to the system temp folder; the engine's work files are named from
  // the folder, the backend prefix and _explica.
  const QString dir = dirTemp.isEmpty() ? QDir::tempPath() + QLatin1Char('/') : dirTemp;
  QDir().mkpath(dir);
  const std::string base = (dir + QString::fromStdString(backend.filePrefix()) + QStringLiteral("_explica"))
                               .toLocal8Bit()
                               .toStdString();
  ExplicacaoInviabilidade motor(backend, base);
  const ResultadoExplicacao r = motor.explicar(m.restr, m.vars, regras);

  ExplicacaoInviavel out;
  out.inviavel = r.inviavel;
  out.regrasInteiras = temRegrasInteiras(original);
  out.resolucoes = r.resolucoes;
  if (!r.inviavel)
    return out;
  for (const MembroModelo& x : r.conflito)
    out.conflito << leitura.linhaConflito(x);
  for (const MudancaLimite& mu : r.mudancas)
    out.alteracoes.push_back(leitura.alteracao(mu, digitado.value(chave(mu.membro), mu.proposto)));
  out.violacaoTotal = r.violacaoTotal;
  // A cost is only reported for a non-empty change.
  out.custoConhecido = r.custoConhecido && !out.alteracoes.empty();
  double objetivo = r.objetivoDepois;
  // The engine's cost is for the limits-only model. With whole-number rules, the original input
  // with the proposals applied is solved within kTempoCusto seconds, and a solve that is not
  // optimal leaves the cost unknown.
  if (out.custoConhecido && temRegrasInteiras(original)) {
    // The blend the user gets keeps the whole-number rules.
    BuiltModel todo;
    ModelBuilder::build(comAlteracoes(original, out.alteracoes), todo);
    SolveControl limite;
    limite.tempoLimite = kTempoCusto;
    const SolveOutcome s = backend.resolverModelo(todo.restr, todo.vars, base, limite);
    ++out.resolucoes;
    out.custoConhecido = s.optimal;
    objetivo = s.objective;
  }
  if (out.custoConhecido) {
    out.custoDepois = in.form.tipo == 0 ? objetivo * 10.0 : objetivo;
    out.custoTexto = QStringLiteral("Custo da mistura após a mudança: R$ %1").arg(numero(out.custoDepois, 2));
  }
  return out;
}

ExplicacaoInviavel ExplicacaoSolucao::explicar(const SolutionDocument& doc, SolverBackend& backend,
                                               const QString& dirTemp) {
  return explicar(doc.modelInput(), backend, dirTemp);
}

// Locate also makes the found row current, so Edit, set and Post act on it; nothing is optimised.
bool ExplicacaoSolucao::aplicar(SolutionDocument& doc, const AlteracaoProposta& a) {
  const bool nutr = a.alvo == AlteracaoProposta::MinNutriente || a.alvo == AlteracaoProposta::MaxNutriente;
  const bool minimo = a.alvo == AlteracaoProposta::MinNutriente || a.alvo == AlteracaoProposta::MinMateria;
  TNSimpleDataSet& ds = nutr ? doc.sdRFN() : doc.cdsRFP();
  if (!ds.Locate(nutr ? QStringLiteral("NUTR_ID") : QStringLiteral("PROD_ID"), {a.id}))
    return false;
  const char* campo = nutr ? (minimo ? "RELFORMNUTR_MIN" : "RELFORMNUTR_MAX")
                           : (minimo ? "RELFORMPROD_MIN" : "RELFORMPROD_MAX");
  ds.Edit();
  rows::set(ds, campo, a.proposto);
  ds.Post();
  return true;
}

// The message depends on whether the original solution had whole-number, optional or group rules.
QString ExplicacaoSolucao::semConflito(const ExplicacaoInviavel& e) {
  if (!e.regrasInteiras)
    return QStringLiteral(
        "Os limites de nutrientes e matérias-primas podem ser atendidos juntos: otimize de novo.");
  return QStringLiteral(
      "Os limites de nutrientes e matérias-primas podem ser atendidos juntos: o que impede a "
      "mistura são as regras de inteiros, de matérias-primas opcionais ou de grupos incompatíveis.");
}

// Empty when feasible; the heading depends on whether any change was found.
QString ExplicacaoInviavel::cabecalho() const {
  if (!inviavel)
    return {};
  QString t = QStringLiteral("Estas exigências não podem ser atendidas juntas:\n");
  for (const QString& c : conflito)
    t += QStringLiteral("  - ") + c + QLatin1Char('\n');
  return t +
         (alteracoes.empty()
              ? QStringLiteral(
                    "Nenhuma mudança dos limites de nutrientes e matérias-primas torna a solução viável.\n")
              : QStringLiteral("Menor mudança que torna a solução viável:\n"));
}

QString ExplicacaoInviavel::texto() const {
  QString t = cabecalho();
  for (const AlteracaoProposta& a : alteracoes)
    t += QStringLiteral("  - ") + a.frase + QLatin1Char('\n');
  if (custoConhecido)
    t += custoTexto + QLatin1Char('\n');
  return t;
}

QJsonObject ExplicacaoInviavel::json() const {
  // Indexed by AlteracaoProposta::Alvo, so the order must match the enum's.
  static const char* const kAlvos[] = {"minimoNutriente", "maximoNutriente", "minimoMateriaPrima",
                                       "maximoMateriaPrima"};
  QJsonArray mudancas;
  for (const AlteracaoProposta& a : alteracoes)
    mudancas.append(QJsonObject{{"alvo", kAlvos[a.alvo]},
                                {"id", a.id},
                                {"atual", a.atual},
                                {"proposto", a.proposto},
                                {"violacaoRelativa", a.violacaoRelativa},
                                {"frase", a.frase}});
  // An unknown cost is JSON null, so it is not read as zero.
  return {{"inviavel", inviavel},
          {"conflito", QJsonArray::fromStringList(conflito)},
          {"mudancas", mudancas},
          {"violacaoTotal", violacaoTotal},
          {"custoDepois", custoConhecido ? QJsonValue(custoDepois) : QJsonValue()}};
}

} // namespace qv
