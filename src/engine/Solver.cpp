#include "engine/Solver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv {

std::string SinalStr(std::int32_t sinal) {
  switch (sinal) {
  case sgMaiorIgual:
    return ">=";
  case sgMenorIgual:
    return "<=";
  case sgIgual:
    return "=";
  default:
    return "?";
  }
}

// Accumulates each row's activity column by column from Res, then tests bounds, integrality and
// rows in turn; a non-finite result fails at once.
bool AtendeTodasRestricoes(const TRestr& restr, const TVarList& vars, double tol) {
  std::vector<double> atividade(static_cast<std::size_t>(restr.Count()), 0.0);
  for (std::int32_t j = 0; j < vars.Count(); ++j) {
    const TVar& v = vars[j];
    const double x = v.Res();
    if (!std::isfinite(x))
      return false;
    // Tolerance is relative once a bound exceeds 1 in magnitude: with Max 500 and tol 1e-6 a
    // result up to 500.0005 still passes.
    if (v.Faixa && (x < v.Min - tol * std::max(1.0, std::fabs(v.Min)) ||
                    x > v.Max + tol * std::max(1.0, std::fabs(v.Max))))
      return false;
    if (v.VarType == vtInt && std::fabs(x - std::round(x)) > tol)
      return false;
    for (std::int32_t k = 0; k < v.RestrNum(); ++k)
      if (v.RestrLin(k) >= 2 && v.RestrLin(k) - 2 < restr.Count())
        atividade[static_cast<std::size_t>(v.RestrLin(k) - 2)] += v.RestrVal(k) * x;
  }
  for (std::int32_t i = 0; i < restr.Count(); ++i) {
    const double a = atividade[static_cast<std::size_t>(i)];
    const double rhs = restr.RHS[static_cast<std::size_t>(i)];
    const double folga = tol * std::max(1.0, std::fabs(rhs));
    const std::int32_t d = restr.Dir[static_cast<std::size_t>(i)];
    // An equality row fails on either side, a >= row only below and a <= row only above; with RHS
    // 100 the slack is 1e-4, so activity 99.99995 meets a >= row.
    if ((d != sgMenorIgual && a < rhs - folga) || (d != sgMaiorIgual && a > rhs + folga))
      return false;
  }
  return true;
}

TVar::TVar(std::string nome, std::int16_t tipo, std::int32_t id)
    : m_nome(std::move(nome)), m_tipo(tipo), m_id(id) {}

std::string TVar::GetNome8ch() const {
  // Short names are blank-filled to eight characters; long ones are never cut.
  std::string padded = m_nome;
  if (padded.size() < 8)
    padded.resize(8, ' ');
  return padded;
}

void TVar::AddRestr(std::int32_t linha, double valor) {
  m_restrLin.push_back(linha);
  m_restrVal.push_back(valor);
}

std::int32_t TVar::IndexOf(std::int32_t linha) const {
  const auto it = std::find(m_restrLin.begin(), m_restrLin.end(), linha);
  return it == m_restrLin.end() ? -1 : static_cast<std::int32_t>(it - m_restrLin.begin());
}

std::int32_t TVarList::Add(const std::string& varNome, std::int16_t tipo, std::int32_t id) {
  m_items.push_back(std::make_unique<TVar>(varNome, tipo, id));
  return Count() - 1;
}

std::int32_t TVarList::IndexOf(const std::string& varNome) const {
  const auto it =
      std::find_if(m_items.begin(), m_items.end(), [&](const auto& v) { return v->Nome() == varNome; });
  return it == m_items.end() ? -1 : static_cast<std::int32_t>(it - m_items.begin());
}

TVar* TVarList::FindVar(const std::string& varNome) {
  const std::int32_t i = IndexOf(varNome);
  return i < 0 ? nullptr : &GetItem(i);
}

const TVar* TVarList::FindVar(const std::string& varNome) const {
  const std::int32_t i = IndexOf(varNome);
  return i < 0 ? nullptr : &GetItem(i);
}

void TVarList::SetItem(std::int32_t index, TVar value) {
  // The item that held this position is destroyed and a new object takes its place.
  m_items[static_cast<std::size_t>(index)] = std::make_unique<TVar>(std::move(value));
}

bool TVarList::IntSolution() const {
  // An empty list gives false.
  return std::any_of(m_items.begin(), m_items.end(), [](const auto& v) { return v->VarType == vtInt; });
}

std::int32_t TRestr::Add(const std::string& vNome, double valor, std::int32_t sinal) {
  ++m_count;
  // Uses the count after the increment, so the third unnamed row is named R3.
  Nome.push_back(vNome.empty() ? "R" + std::to_string(m_count) : vNome);
  RHS.push_back(valor);
  Dir.push_back(sinal);
  Slack.push_back(0.0);
  Dual.push_back(0.0);
  Res.push_back(0.0);
  Inv.push_back(false);
  // m_count is now the new Count, so the row's position is Count - 1 and its line is Count + 1.
  return m_count + 1;
}

std::int32_t TRestr::IndexOf(const std::string& restrNome) const {
  const auto it = std::find(Nome.begin(), Nome.end(), restrNome);
  return it == Nome.end() ? -1 : static_cast<std::int32_t>(it - Nome.begin());
}

std::int32_t TRestr::LinhaDe(const std::string& restrNome) const {
  const std::int32_t i = IndexOf(restrNome);
  return i < 0 ? -1 : i + 2;
}

void TRestr::Clear() {
  m_count = 0;
  Nome.clear();
  RHS.clear();
  Dir.clear();
  Slack.clear();
  Dual.clear();
  Res.clear();
  Inv.clear();
}

void TRestr::CalcResBySlack() {
  for (std::size_t i = 0; i < static_cast<std::size_t>(m_count); ++i)
    Res[i] = Dir[i] == sgMaiorIgual ? RHS[i] + Slack[i] : RHS[i] - Slack[i];
}

} // namespace qv
