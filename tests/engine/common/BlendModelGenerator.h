#pragma once

// Random "Fórmula" blends in the shape the solution optimisation builds: one share
// variable per raw material, the sum row "SomaP" = 100, one row and one variable per
// nutrient, optional raw materials with binaries, whole-number steps of 0.1 and
// incompatible groups with their big-M rows. Used by the differential test and the
// engine benchmark, so both see the same models.

#include "engine/Solver.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace blendgen {

inline constexpr double kCap = 100.0;          // a share never exceeds 100 %
inline constexpr double kBigM = 100000000.0;   // group quantity bound and linking coefficient
inline constexpr double kNoMax = 1000000000.0; // a nutrient without maximum

struct Material {
  int id = 0;
  double costPerTonne = 0.0;
  bool bounded = false; // min and max apply
  double min = 0.0;
  double max = kCap;
  bool optional = false; // either 0 or between min and max
  bool wholeSteps = false;
  int group = 0;
  std::vector<double> content; // per nutrient, in % of the material
};

struct Nutrient {
  int id = 0;
  double min = 0.0;
  double max = kNoMax;
};

struct Blend {
  std::vector<Material> materials;
  std::vector<Nutrient> nutrients;
  std::vector<std::pair<int, int>> incompatible; // group pairs
  bool groupRule = false;
  bool expectFeasible = true; // what the generator built it to be
  std::string kind;           // short description for failure messages

  bool mip() const {
    return groupRule || std::any_of(materials.begin(), materials.end(), [](const Material& m) {
             return (m.optional && m.bounded) || m.wholeSteps;
           });
  }
};

// Shape of the blends to draw.
struct Shape {
  int minMaterials = 3;
  int maxMaterials = 12;
  int minNutrients = 1;
  int maxNutrients = 6;
  int groups = 3;
  bool mip = false;
  bool infeasible = false;
  // Only for mixed-integer shapes:
  double groupRuleChance = 0.7;
  double optionalChance = 0.3;
  int maxWholeSteps = 2;
};

namespace detail {

inline double Uniform(std::mt19937& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}
inline int UniformInt(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}
inline bool Coin(std::mt19937& rng, double p) {
  return Uniform(rng, 0.0, 1.0) < p;
}
// Bounds pass through a 32-bit float, as the optimisation stores them.
inline double AsFloat(double v) {
  return static_cast<double>(static_cast<float>(v));
}

inline bool Compatible(const Blend& b, const std::vector<int>& chosen, int g) {
  return std::none_of(chosen.begin(), chosen.end(), [&](int c) {
    return std::find(b.incompatible.begin(), b.incompatible.end(),
                     std::make_pair(std::min(c, g), std::max(c, g))) != b.incompatible.end();
  });
}

// Shares (in tenths of a percent) of a blend that keeps every rule; the bounds and
// requirements are then drawn around it so the blend is feasible by construction.
inline std::vector<int> TargetUnits(std::mt19937& rng, const Blend& b) {
  std::vector<int> order(b.materials.size());
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<int> chosenGroups;
  std::vector<int> used;
  const int wanted = UniformInt(rng, 1, std::min<int>(5, static_cast<int>(order.size())));
  for (const int k : order) {
    const int g = b.materials[static_cast<std::size_t>(k)].group;
    if (b.groupRule && std::find(chosenGroups.begin(), chosenGroups.end(), g) == chosenGroups.end()) {
      if (!Compatible(b, chosenGroups, g))
        continue;
      chosenGroups.push_back(g);
    }
    used.push_back(k);
    if (static_cast<int>(used.size()) == wanted)
      break;
  }
  std::vector<int> units(b.materials.size(), 0);
  int left = 1000;
  for (std::size_t i = 0; i < used.size(); ++i) {
    const int share =
        i + 1 == used.size() ? left : UniformInt(rng, 1, left - static_cast<int>(used.size() - i - 1));
    units[static_cast<std::size_t>(used[i])] = share;
    left -= share;
  }
  return units;
}

inline void DrawBounds(std::mt19937& rng, Material& m, int units) {
  const double share = units / 10.0;
  if (units == 0) {
    m.bounded = Coin(rng, 0.3);
    m.min = m.optional ? std::floor(Uniform(rng, 0.0, 10.0)) : 0.0;
    m.max = std::floor(Uniform(rng, std::max(m.min, 5.0), kCap));
    return;
  }
  m.bounded = Coin(rng, 0.5);
  m.min = std::floor(share * Uniform(rng, 0.0, 0.9));
  m.max = std::min(kCap, std::ceil(share + Uniform(rng, 0.0, 40.0)));
}

// Makes the blend infeasible in one of three ways no blend can meet.
inline void Break(std::mt19937& rng, Blend& b) {
  const int way = UniformInt(rng, 0, 2);
  const std::size_t n = b.nutrients.size();
  if (way == 1 && n >= 2) {
    // Two requirements together: a material strong in one is weak in the other.
    double maxA = 0.0, maxB = 0.0;
    for (const Material& m : b.materials) {
      maxA = std::max(maxA, m.content[0]);
      maxB = std::max(maxB, m.content[1]);
    }
    double c = 2.0;
    if (maxA > 0 && maxB > 0) {
      c = 0.0;
      for (const Material& m : b.materials)
        c = std::max(c, m.content[0] / maxA + m.content[1] / maxB);
    }
    if (c < 1.9) {
      const double t = std::min(0.99, c / 2.0 * 1.05);
      b.nutrients[0] = {b.nutrients[0].id, AsFloat(t * maxA), kNoMax};
      b.nutrients[1] = {b.nutrients[1].id, AsFloat(t * maxB), kNoMax};
      b.kind += " conflito-nutrientes";
      return;
    }
  }
  if (way == 2 && b.materials.size() >= 3) {
    // Minimums of three materials above the whole blend.
    for (std::size_t k = 0; k < 3; ++k) {
      Material& m = b.materials[k];
      m.bounded = true;
      m.optional = false;
      m.min = 40.0;
      m.max = std::max(m.max, 60.0);
    }
    b.kind += " minimos>100";
    return;
  }
  // A nutrient minimum above the richest material.
  double richest = 0.0;
  for (const Material& m : b.materials)
    richest = std::max(richest, m.content[0]);
  b.nutrients[0] = {b.nutrients[0].id, AsFloat(richest * 1.05 + 0.5), kNoMax};
  b.kind += " nutriente-inalcancavel";
}

} // namespace detail

// Draws one blend of the given shape.
inline Blend Generate(std::mt19937& rng, const Shape& shape) {
  using namespace detail;
  Blend b;
  const int nm = UniformInt(rng, shape.minMaterials, shape.maxMaterials);
  const int nn = UniformInt(rng, shape.minNutrients, shape.maxNutrients);
  b.groupRule = shape.mip && Coin(rng, shape.groupRuleChance);
  for (int g1 = 1; g1 <= shape.groups; ++g1)
    for (int g2 = g1 + 1; g2 <= shape.groups; ++g2)
      if (Coin(rng, 0.35))
        b.incompatible.emplace_back(g1, g2);
  int steps = 0;
  for (int k = 0; k < nm; ++k) {
    Material m;
    m.id = k + 1; // from ten materials on, "P1" sits beside "P10"
    m.costPerTonne = std::round(Uniform(rng, 50.0, 2500.0) * 100.0) / 100.0;
    m.group = UniformInt(rng, 1, shape.groups);
    m.optional = shape.mip && Coin(rng, shape.optionalChance);
    m.wholeSteps = shape.mip && steps < shape.maxWholeSteps && Coin(rng, 0.15);
    steps += m.wholeSteps ? 1 : 0;
    for (int n = 0; n < nn; ++n)
      m.content.push_back(Coin(rng, 0.45) ? std::round(Uniform(rng, 0.5, 60.0) * 10.0) / 10.0 : 0.0);
    b.materials.push_back(std::move(m));
  }
  const std::vector<int> units = TargetUnits(rng, b);
  for (std::size_t k = 0; k < b.materials.size(); ++k)
    DrawBounds(rng, b.materials[k], units[k]);
  for (int n = 0; n < nn; ++n) {
    double level = 0.0;
    for (std::size_t k = 0; k < b.materials.size(); ++k)
      level += b.materials[k].content[static_cast<std::size_t>(n)] * units[k] / 1000.0;
    Nutrient nu{n + 1, 0.0, kNoMax};
    if (Coin(rng, 0.8))
      nu.min = AsFloat(level * Uniform(rng, 0.5, 0.98));
    if (Coin(rng, 0.5))
      nu.max = AsFloat(level * Uniform(rng, 1.02, 1.5) + 0.01);
    b.nutrients.push_back(nu);
  }
  b.kind = shape.mip ? "MIP" : "LP";
  if (shape.infeasible) {
    Break(rng, b);
    b.expectFeasible = false;
  }
  return b;
}

// The rows of an optional raw material at column j: either 0 or between min and cap,
// through its binary "YP<id>a".
inline void AddOptional(qv::TRestr& restr, qv::TVarList& vars, int j, const std::string& id, double min,
                        double cap) {
  using namespace qv;
  vars[j].Min = 0.0;
  vars[j].Max = cap;
  const int y = vars.Add("YP" + id + "a");
  vars[y].Faixa = true;
  vars[y].Max = 1.0;
  vars[y].VarType = vtInt;
  const int lmin = restr.Add("P" + id + "_Min", 0.0, sgMaiorIgual);
  vars[j].AddRestr(lmin, 1.0);
  vars[y].AddRestr(lmin, -std::max(min, 0.0));
  const int lmax = restr.Add("P" + id + "_Max", 0.0, sgMenorIgual);
  vars[j].AddRestr(lmax, 1.0);
  vars[y].AddRestr(lmax, -cap);
}

// The row "N<id>Z" and the variable "N<id>" of a nutrient: coef[k] of column cols[k].
inline void AddNutrient(qv::TRestr& restr, qv::TVarList& vars, const std::vector<int>& cols, int id, double min,
                        double max, const std::vector<double>& coef) {
  using namespace qv;
  const std::string name = "N" + std::to_string(id);
  const int row = restr.Add(name + "Z", 0.0, sgIgual);
  const int v = vars.Add(name);
  vars[v].AddRestr(row, -1.0);
  vars[v].Faixa = true;
  vars[v].Min = min;
  vars[v].Max = max;
  for (std::size_t k = 0; k < cols.size(); ++k)
    vars[cols[k]].AddRestr(row, coef[k]);
}

// Fills an empty model with the blend, in the builder's order of variables and rows.
inline void Build(const Blend& b, qv::TRestr& restr, qv::TVarList& vars) {
  using namespace qv;
  std::vector<int> p;
  for (const Material& m : b.materials) {
    const std::string id = std::to_string(m.id);
    const int j = vars.Add("P" + id);
    p.push_back(j);
    vars[j].Faixa = true;
    const double cap = m.bounded ? std::min(m.max, kCap) : kCap;
    if (m.optional && m.bounded) {
      AddOptional(restr, vars, j, id, m.min, cap);
    } else {
      vars[j].Min = m.bounded ? std::max(m.min, 0.0) : 0.0;
      vars[j].Max = cap;
    }
  }
  for (std::size_t k = 0; k < b.materials.size(); ++k) {
    TVar& v = vars[p[k]];
    v.Coef = b.materials[k].costPerTonne / 1000.0;
    v.AddRestr(1, v.Coef);
  }
  const int soma = restr.Add("SomaP", 100.0, sgIgual);
  for (const int j : p)
    vars[j].AddRestr(soma, 1.0);
  for (std::size_t n = 0; n < b.nutrients.size(); ++n) {
    std::vector<double> coef;
    for (const Material& m : b.materials)
      coef.push_back(m.content[n] / 100.0);
    AddNutrient(restr, vars, p, b.nutrients[n].id, b.nutrients[n].min, b.nutrients[n].max, coef);
  }
  for (std::size_t k = 0; k < b.materials.size(); ++k) {
    if (!b.materials[k].wholeSteps)
      continue;
    const std::string id = std::to_string(b.materials[k].id);
    const int bp = vars.Add("bP" + id);
    vars[bp].VarType = vtInt;
    const int row = restr.Add("RbP" + id, 0.0, sgIgual);
    vars[p[k]].AddRestr(row, -10.0);
    vars[bp].AddRestr(row, 1.0);
  }
  if (!b.groupRule)
    return;
  for (std::size_t k = 0; k < b.materials.size(); ++k) {
    const std::string g = std::to_string(b.materials[k].group);
    if (vars.IndexOf("G" + g) < 0) {
      const int gv = vars.Add("G" + g);
      vars[gv].Faixa = true;
      vars[gv].Max = kBigM;
    }
    if (vars.IndexOf("dG" + g) < 0) {
      const int dg = vars.Add("dG" + g);
      vars[dg].Faixa = true;
      vars[dg].Max = 1.0;
      vars[dg].VarType = vtInt;
    }
    if (restr.IndexOf("RG" + g) < 0)
      vars.FindVar("G" + g)->AddRestr(restr.Add("RG" + g, 0.0, sgIgual), 1.0);
    vars[p[k]].AddRestr(restr.LinhaDe("RG" + g), -1.0);
    if (restr.IndexOf("RdG" + g) < 0) {
      const int row = restr.Add("RdG" + g, 0.0, sgMenorIgual);
      vars.FindVar("G" + g)->AddRestr(row, 1.0);
      vars.FindVar("dG" + g)->AddRestr(row, -kBigM);
    }
  }
  for (const auto& [g1, g2] : b.incompatible) {
    TVar* d1 = vars.FindVar("dG" + std::to_string(g1));
    TVar* d2 = vars.FindVar("dG" + std::to_string(g2));
    if (d1 == nullptr || d2 == nullptr || d1 == d2)
      continue;
    const int row = restr.Add("RIG" + std::to_string(g1) + "x" + std::to_string(g2), 1.0, sgMenorIgual);
    d1->AddRestr(row, 1.0);
    d2->AddRestr(row, 1.0);
  }
}

// A realistic blend for the benchmark: 40 raw materials, 15 nutrients, 5 groups. The
// mixed-integer variant has optional raw materials and the incompatible-group rule;
// the linear one is the same blend without them.
inline Blend Realistic(bool mip) {
  std::mt19937 rng(20260613u);
  Shape shape;
  shape.minMaterials = shape.maxMaterials = 40;
  shape.minNutrients = shape.maxNutrients = 15;
  shape.groups = 5;
  shape.mip = true;
  shape.groupRuleChance = 1.0;
  shape.optionalChance = 0.25;
  shape.maxWholeSteps = 0;
  Blend b = Generate(rng, shape);
  if (!mip) {
    b.groupRule = false;
    for (Material& m : b.materials) {
      if (m.optional)
        m.min = 0.0;
      m.optional = false;
    }
  }
  b.kind = mip ? "realista-MIP" : "realista-LP";
  return b;
}

} // namespace blendgen
