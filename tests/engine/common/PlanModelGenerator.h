#pragma once

// Fertilisation plans ("Adubação") in the shape the solution optimisation builds them:
// one quantity variable in kilograms per raw material, whole kilograms for the raw
// materials with "Sol Int", the total row "SomaP" >= 0, one row and one variable per
// nutrient in kilograms, and optional raw materials with their binaries. Drawn from a
// seed, so the benchmark and the differential test see the same plans.

#include "BlendModelGenerator.h"
#include "engine/Solver.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace plangen {

inline constexpr double kCapKg = 10000000.0;   // a quantity never exceeds this
inline constexpr double kNoMax = 1000000000.0; // a nutrient without maximum

struct Material {
  int id = 0;
  double costPerTonne = 0.0;
  bool wholeKg = false;
  bool bounded = false;
  bool optional = false; // either 0 or between min and max
  double min = 0.0;
  double max = kCapKg;
  std::vector<double> content; // per nutrient, kilograms per kilogram
};

struct Nutrient {
  int id = 0;
  double min = 0.0;
  double max = kNoMax;
};

struct Plan {
  std::vector<Material> materials;
  std::vector<Nutrient> nutrients;
};

namespace detail {

using blendgen::detail::AsFloat;
using blendgen::detail::Coin;
using blendgen::detail::Uniform;
using blendgen::detail::UniformInt;

// Content of one raw material: a few macronutrients in percent, micronutrients in mg/kg.
inline std::vector<double> Content(std::mt19937& rng, int macros, int micros) {
  std::vector<double> c;
  for (int n = 0; n < macros; ++n)
    c.push_back(Coin(rng, 0.4) ? std::round(Uniform(rng, 1.0, 60.0) * 10.0) / 1000.0 : 0.0);
  for (int n = 0; n < micros; ++n)
    c.push_back(Coin(rng, 0.25) ? std::round(Uniform(rng, 50.0, 20000.0)) / 1e6 : 0.0);
  return c;
}

} // namespace detail

// One plan of the given number of raw materials; feasible by construction: the
// requirements are drawn around a whole-kilogram plan that keeps every rule.
inline Plan Generate(std::mt19937& rng, int materials) {
  using namespace detail;
  Plan p;
  const int macros = UniformInt(rng, 3, 6);
  const int micros = UniformInt(rng, 2, 6);
  const double wholeShare = Uniform(rng, 0.5, 1.0);
  for (int k = 0; k < materials; ++k) {
    Material m;
    m.id = k + 1;
    m.costPerTonne = std::round(Uniform(rng, 300.0, 6000.0) * 100.0) / 100.0;
    m.wholeKg = Coin(rng, wholeShare);
    m.content = Content(rng, macros, micros);
    p.materials.push_back(std::move(m));
  }
  std::vector<int> order(p.materials.size());
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<double> kg(p.materials.size(), 0.0);
  const int used = UniformInt(rng, 3, std::min(10, materials));
  for (int u = 0; u < used; ++u)
    kg[static_cast<std::size_t>(order[static_cast<std::size_t>(u)])] = UniformInt(rng, 10, 400);
  for (std::size_t k = 0; k < p.materials.size(); ++k) {
    Material& m = p.materials[k];
    m.bounded = Coin(rng, 0.3);
    if (!m.bounded)
      continue;
    m.optional = Coin(rng, 0.5);
    m.min = kg[k] > 0 ? std::floor(kg[k] * Uniform(rng, 0.2, 0.9)) : std::floor(Uniform(rng, 0.0, 50.0));
    m.max = std::min(1000.0, std::ceil(std::max(kg[k], m.min) + Uniform(rng, 20.0, 500.0)));
    if (!m.optional && kg[k] == 0)
      m.min = 0;
  }
  for (int n = 0; n < macros + micros; ++n) {
    double level = 0.0;
    for (std::size_t k = 0; k < p.materials.size(); ++k)
      level += p.materials[k].content[static_cast<std::size_t>(n)] * kg[k];
    Nutrient nu{n + 1, 0.0, kNoMax};
    if (level > 0 && Coin(rng, 0.85))
      nu.min = AsFloat(level * Uniform(rng, 0.8, 0.98));
    if (level > 0 && Coin(rng, 0.35))
      nu.max = AsFloat(level * Uniform(rng, 1.05, 1.5) + 0.01);
    p.nutrients.push_back(nu);
  }
  return p;
}

// The set of plans of the benchmark and the differential test: count plans of 30 to 60
// raw materials drawn from one seed.
inline std::vector<Plan> WholeKilogramPlans(int count = 78, unsigned seed = 20261214u) {
  std::mt19937 rng(seed);
  std::vector<Plan> plans;
  for (int k = 0; k < count; ++k)
    plans.push_back(Generate(rng, detail::UniformInt(rng, 30, 60)));
  return plans;
}

// Fills an empty model with the plan, in the builder's order of variables and rows.
inline void Build(const Plan& p, qv::TRestr& restr, qv::TVarList& vars) {
  using namespace qv;
  std::vector<int> col;
  for (const Material& m : p.materials) {
    const std::string id = std::to_string(m.id);
    const int j = vars.Add("P" + id);
    col.push_back(j);
    vars[j].Faixa = true;
    if (m.optional) {
      blendgen::AddOptional(restr, vars, j, id, m.min, m.max);
    } else {
      vars[j].Min = m.bounded ? m.min : 0.0;
      vars[j].Max = m.bounded ? m.max : kCapKg;
    }
  }
  for (std::size_t k = 0; k < p.materials.size(); ++k) {
    TVar& v = vars[col[k]];
    v.Coef = p.materials[k].costPerTonne / 1000.0;
    v.AddRestr(1, v.Coef);
  }
  const int soma = restr.Add("SomaP", 0.0, sgMaiorIgual);
  for (const int j : col)
    vars[j].AddRestr(soma, 1.0);
  for (std::size_t n = 0; n < p.nutrients.size(); ++n) {
    std::vector<double> coef;
    for (const Material& m : p.materials)
      coef.push_back(m.content[n]);
    blendgen::AddNutrient(restr, vars, col, p.nutrients[n].id, p.nutrients[n].min, p.nutrients[n].max, coef);
  }
  for (std::size_t k = 0; k < p.materials.size(); ++k)
    vars[col[k]].VarType = p.materials[k].wholeKg ? vtInt : vtCont;
}

} // namespace plangen
