#include "solutions/PrecoInclusao.h"

#include "data/EUserException.h"
#include "solutions/DocRows.h"
#include "solutions/ModelBuilder.h"
#include "solutions/PriceMath.h"
#include "solutions/SolutionDocument.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <string>

namespace qv {

using namespace rows;

namespace {

// Each step lands on the next linear piece of the cost; a blend has few of them.
constexpr int kMaxPassos = 40;
// A quantity below this is a solver's zero, not a use.
constexpr double kUso = 1e-7;

QString nomeVar(const char* prefixo, int id, const char* sufixo = "") {
  return QString::fromLatin1(prefixo) + QString::number(id) + QString::fromLatin1(sufixo);
}

} // namespace

QString InclusaoMostrada::texto(const QString& precoFormatado) const {
  if (!calculada)
    return regra;
  const QString figura = preco.entra ? precoFormatado : QStringLiteral("não entra a nenhum preço");
  return QStringLiteral("%1 (%2)").arg(figura, regra);
}

PrecoInclusao::PrecoInclusao(ModelInput in, SolverBackend& backend, const QString& dirTemp)
    : m_in(std::move(in)), m_backend(backend) {
  const QString dir = dirTemp.isEmpty() ? QDir::tempPath() + QLatin1Char('/') : dirTemp;
  QDir().mkpath(dir);
  m_base = (dir + QStringLiteral("inclusao") + QString::fromStdString(backend.filePrefix()))
               .toLocal8Bit()
               .toStdString();
}

int PrecoInclusao::indice(int prodId) const {
  for (std::size_t i = 0; i < m_in.prods.size(); ++i)
    if (m_in.prods[i].prodId == prodId)
      return static_cast<int>(i);
  throw EUserException(QStringLiteral("A matéria-prima %1 não está na solução.").arg(prodId));
}

std::optional<double> PrecoInclusao::custoAtual() {
  if (!m_baseResolvida) {
    BuiltModel m;
    ModelBuilder::build(m_in, m);
    const SolveOutcome r = m_backend.resolverModelo(m.restr, m.vars, m_base);
    if (r.optimal)
      m_custoAtual = r.objective;
    m_baseResolvida = true;
  }
  return m_custoAtual;
}

PrecoInclusao::Resolucao PrecoInclusao::resolver(int prodId, double precoReais, bool forcada) {
  const int k = indice(prodId);
  ModelInput in = m_in;
  ModelProd& p = in.prods[static_cast<std::size_t>(k)];
  p.custo = precoReais;
  p.moeda = 0;
  BuiltModel m;
  ModelBuilder::build(in, m);
  TVar& v = m.vars[m.prodVar[static_cast<std::size_t>(k)]];
  if (forcada) {
    // Used means one whole step where the whole-number rule applies, the minimum where the
    // optional-use rule does (its switch on), and its group counted as in use.
    const bool inteira = in.form.restrProdInt && p.solInt;
    const double passo = inteira ? (in.form.tipo == 0 ? 0.1 : 1.0) : kMinimoForcado;
    v.Min = std::max(v.Min, passo);
    if (v.Min > v.Max)
      return {};
    const int y = m.vars.IndexOf(nomeVar("YP", prodId, "a").toStdString());
    if (y >= 0)
      m.vars[y].Min = m.vars[y].Max = 1;
    if (!p.grpProdId.isNull()) {
      const int d = m.vars.IndexOf(nomeVar("dG", p.grpProdId.toInt()).toStdString());
      if (d >= 0)
        m.vars[d].Min = m.vars[d].Max = 1;
    }
  }
  const SolveOutcome r = m_backend.resolverModelo(m.restr, m.vars, m_base);
  if (!r.optimal)
    return {};
  return {true, r.objective, v.Res()};
}

PrecoVerdadeiro PrecoInclusao::calcular(int prodId) {
  PrecoVerdadeiro r;
  const std::optional<double> z0 = custoAtual();
  if (!z0)
    return r;
  const ModelProd& p = m_in.prods[static_cast<std::size_t>(indice(prodId))];
  // Every blend found with the material in, of cost G at price c using quantity x, costs
  // G + x (c' - c) / 1000 at any other price c': below the price where that meets today's
  // optimum the blend beats it, so the material enters there. The highest such price is
  // where the next solve goes; forced in, the cost is concave in the price, so these Newton
  // steps climb to the price where the best blend with it meets the optimum, and stop once
  // a solve finds no blend that beats it further.
  double preco = preco::custoReais(p.custo, p.moeda, m_in.form.cotDolar);
  bool achou = false;
  double melhor = 0.0;
  for (int passo = 0; passo < kMaxPassos; ++passo) {
    const Resolucao s = resolver(prodId, preco, true);
    ++r.resolucoes;
    // Whether a blend can use it does not depend on its price: the first solve tells.
    if (!s.otimo || s.quantidade <= kUso) {
      if (!achou)
        return r; // no blend uses it, whatever it costs
      break;
    }
    const double raiz = preco + (*z0 - s.custo) * 1000.0 / s.quantidade;
    if (achou && raiz <= melhor + 1e-9 * std::max(1.0, std::fabs(melhor)))
      break;
    achou = true;
    melhor = raiz;
    const double prox = std::max(0.0, raiz); // no price is below nothing
    if (prox == preco)
      break;
    preco = prox;
  }
  // At a price of 0 or less it only ties with today's blend: no price brings it in.
  r.entra = achou && melhor > 1e-6;
  r.reais = r.entra ? melhor : 0.0;
  return r;
}

QString PrecoInclusao::regra(const ModelInput& in, int prodId, const QSet<int>& usadas) {
  if (usadas.contains(prodId))
    return {};
  const auto it = std::find_if(in.prods.begin(), in.prods.end(), [&](const ModelProd& p) { return p.prodId == prodId; });
  if (it == in.prods.end())
    return {};
  const ModelProd& p = *it;
  if (in.form.restrIcp && !p.grpProdId.isNull()) {
    const int g = p.grpProdId.toInt();
    for (const ModelProd& q : in.prods) {
      if (!usadas.contains(q.prodId) || q.grpProdId.isNull())
        continue;
      const int h = q.grpProdId.toInt();
      for (const auto& [a, b] : in.icp)
        if (g != h && ((a == g && b == h) || (a == h && b == g)))
          return QStringLiteral("mantida fora pela regra de incompatibilidade");
    }
  }
  if (in.form.restrProd && p.restr && in.form.restrProdOpc && p.opc)
    return QStringLiteral("mantida fora pela regra de matéria-prima opcional");
  if (in.form.restrProdInt && p.solInt)
    return QStringLiteral("mantida fora pela regra de quantidade inteira");
  return {};
}

QHash<int, InclusaoMostrada> PrecoInclusao::daSolucao(SolutionDocument& doc, SolverBackend& backend,
                                                      const QString& dirTemp) {
  QHash<int, InclusaoMostrada> r;
  const TNDataSet& p = doc.cdsRFP();
  if (!p.Active())
    return r;
  QSet<int> usadas;
  std::vector<int> fora;
  for (int k = 0; k < p.RecordCount(); ++k) {
    if (!ehProd(p, k))
      continue;
    if (num(p, k, "RELFORMPROD_PROP") > 0)
      usadas.insert(inteiro(p, k, "PROD_ID"));
    else
      fora.push_back(inteiro(p, k, "PROD_ID"));
  }
  const ModelInput in = doc.modelInput();
  std::optional<PrecoInclusao> calc;
  bool semOtimo = doc.status() != SolutionDocument::stAtualizado;
  for (const int id : fora) {
    InclusaoMostrada m;
    m.regra = regra(in, id, usadas);
    if (m.regra.isEmpty())
      continue;
    if (!semOtimo) {
      try {
        if (!calc)
          calc.emplace(in, backend, dirTemp);
        if (calc->custoAtual()) {
          m.preco = calc->calcular(id);
          m.calculada = true;
        } else {
          semOtimo = true;
        }
      } catch (const EUserException&) {
        semOtimo = true; // rules the model refuses: the stored results are all there is
      }
    }
    r.insert(id, m);
  }
  return r;
}

} // namespace qv
