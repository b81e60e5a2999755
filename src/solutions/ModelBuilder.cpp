/*
 * Turns a validated ModelInput into the least-cost model. build checks the input, then appends
 * raw-material columns with bounds and costs, the sum row, one row and column per nutrient, the
 * whole-number links and the group incompatibility links, in that order. Each step appends to
 * m.vars and m.restr, so the order fixes the positions BuiltModel records (prodVar, nutrVar,
 * somaRow). Rows are addressed by the number addRow returns, which is the row's position plus 2.
 * addIncompat reads the Max bounds that addProds set, so it must run after it.
 */
#include "solutions/ModelBuilder.h"

#include "solutions/ModelInputCheck.h"
#include "solutions/UnitConv.h"

#include <algorithm>
#include <map>
#include <string>

namespace qv {

namespace {

std::string num(int v) {
  return std::to_string(v);
}

double numOr(const QVariant& v, double fallback) {
  // An invalid or NULL variant gives the fallback; any other value is read as a double.
  return v.isValid() && !v.isNull() ? v.toDouble() : fallback;
}

// The raw material's upper bound under the rules: its maximum (NULL = cap) never above the cap.
double maxCap(const ModelProd& p, double c) {
  // Example with a cap of 100: a NULL maximum gives 100, a maximum of 150 gives 100, and a maximum
  // of 30 gives 30.
  return std::min(numOr(p.max, c), c);
}

double minPos(const ModelProd& p) {
  const double m = numOr(p.min, 0.0);
  // A NULL, zero or negative minimum becomes 0, so a lower bound is never negative.
  return m > 0 ? m : 0.0;
}

// Line of a row added now (its position + 2).
int addRow(TRestr& r, const std::string& nome, double rhs, int dir) {
  return r.Add(nome, rhs, dir);
}

} // namespace

void ModelBuilder::build(const ModelInput& in, BuiltModel& m) {
  ModelInputCheck::validar(in);
  addProds(in, m);
  addSoma(in, m);
  addNutrs(in, m);
  addInteiros(in, m);
  addIncompat(in, m);
}

void ModelBuilder::addProds(const ModelInput& in, BuiltModel& m) {
  // Type 0 gets kCapForm (100) and any other type gets kCapAdub.
  const double c = cap(in.form.tipo);
  m.prodVar.reserve(in.prods.size());
  for (const ModelProd& p : in.prods) {
    const std::string nome = "P" + num(p.prodId);
    const int col = m.vars.Add(nome);
    m.prodVar.push_back(col);
    TVar& v = m.vars[col];
    v.Faixa = true;
    const bool limitado = in.form.restrProd && p.restr;
    // Optional use: x stays within 0..mx and the binary y switches it. The row x - min*y >= 0 and
    // the row x - mx*y <= 0 force x = 0 when y = 0, and min <= x <= mx when y = 1. Example with
    // min 5 and max 30: y = 1 keeps x within 5..30.
    if (limitado && in.form.restrProdOpc && p.opc) {
      const double mx = maxCap(p, c);
      v.Min = 0;
      v.Max = mx;
      TVar& y = m.vars[m.vars.Add("YP" + num(p.prodId) + "a")];
      y.Faixa = true;
      y.Min = 0;
      y.Max = 1;
      y.VarType = vtInt;
      const int lMin = addRow(m.restr, nome + "_Min", 0, sgMaiorIgual);
      // The column is indexed again here rather than through v, which was taken before y's Add.
      m.vars[col].AddRestr(lMin, 1);
      y.AddRestr(lMin, -minPos(p));
      const int lMax = addRow(m.restr, nome + "_Max", 0, sgMenorIgual);
      m.vars[col].AddRestr(lMax, 1);
      y.AddRestr(lMax, -mx);
    } else if (limitado) {
      v.Min = minPos(p);
      v.Max = maxCap(p, c);
    } else {
      v.Min = 0;
      v.Max = c;
    }
  }
  // Costs go in a second pass, after every product column and optional-use row exists.
  for (std::size_t i = 0; i < in.prods.size(); ++i) {
    const ModelProd& p = in.prods[i];
    // With moeda 1 the cost is converted at the form's rate. Example: cost 500, rate 5, giving
    // 2500 and a coefficient of 2.5.
    const double custo = p.moeda == 1 ? p.custo * in.form.cotDolar : p.custo;
    TVar& v = m.vars[m.prodVar[i]];
    // Row number 1 lies below anything addRow returns, since those start at 2. It carries the
    // cost, and Coef holds the same value.
    v.AddRestr(1, custo / 1000.0);
    v.Coef = custo / 1000.0;
  }
}

void ModelBuilder::addSoma(const ModelInput& in, BuiltModel& m) {
  // For type 1 the sum only has to be non-negative. Otherwise the shares must add up to exactly
  // 100.
  const int linha =
      in.form.tipo == 1 ? addRow(m.restr, "SomaP", 0, sgMaiorIgual) : addRow(m.restr, "SomaP", 100, sgIgual);
  // somaRow stores a position, not the row number addRow returns, hence the minus 2.
  m.somaRow = linha - 2;
  for (const int col : m.prodVar)
    m.vars[col].AddRestr(linha, 1);
}

void ModelBuilder::addNutrs(const ModelInput& in, BuiltModel& m) {
  for (const ModelNutr& n : in.nutrs) {
    // Each nutrient row reads sum(coef * P) - N = 0, so N equals the blend's content and N's
    // bounds carry the requirement.
    const int linha = addRow(m.restr, "N" + num(n.nutrId) + "Z", 0, sgIgual);
    const int col = m.vars.Add("N" + num(n.nutrId));
    m.nutrVar.insert(n.nutrId, col);
    TVar& v = m.vars[col];
    v.AddRestr(linha, -1);
    v.Faixa = true;
    double mn = 0;
    // An unrestricted nutrient may range from 0 up to kNutrMaxLivre.
    double mx = kNutrMaxLivre;
    if (n.restr) {
      TRecTolNutr tol;
      tol.Init(n.min, n.max, in.form.tolNutr, static_cast<float>(in.form.tolMinMax));
      mn = numOr(n.min, 0.0);
      // The minimum is the stored one; only the maximum comes from the tolerance calculation, and
      // a missing result falls back to the free bound.
      mx = numOr(tol.resMax, kNutrMaxLivre);
    }
    v.Min = viaFloat(mn);
    v.Max = viaFloat(mx);
    for (std::size_t i = 0; i < in.prods.size(); ++i) {
      const double q = in.conteudo(in.prods[i].prodId, n.nutrId);
      const double coef =
          in.form.tipo == 1 ? ConvUnidAdub(0, n.unidAdub, ConvUnidNutr(n.unid, 2, q)) : q / 100.0;
      m.vars[m.prodVar[i]].AddRestr(linha, coef);
    }
  }
}

void ModelBuilder::addInteiros(const ModelInput& in, BuiltModel& m) {
  if (!in.form.restrProdInt)
    return;
  for (std::size_t i = 0; i < in.prods.size(); ++i) {
    const ModelProd& p = in.prods[i];
    TVar& v = m.vars[m.prodVar[i]];
    if (in.form.tipo == 1) {
      // For type 1 the raw-material column itself becomes integer.
      v.VarType = p.solInt ? vtInt : vtCont;
    } else if (p.solInt) {
      TVar& b = m.vars[m.vars.Add("bP" + num(p.prodId))];
      b.VarType = vtInt;
      const int linha = addRow(m.restr, "RbP" + num(p.prodId), 0, sgIgual);
      m.vars[m.prodVar[i]].AddRestr(linha, -10);
      b.AddRestr(linha, 1);
    }
  }
}

// The link G <= M dG uses the group's real upper bound as M (the sum of its raw materials'
// upper bounds, never above the blend's total nor the old constant), so the binary cannot
// sit inside the integrality tolerance while the group is used.
void ModelBuilder::addIncompat(const ModelInput& in, BuiltModel& m) {
  if (!in.form.restrIcp)
    return;
  const double teto = in.form.tipo == 0 ? kCapForm : 100000000.0;
  std::map<int, double> somaMax;
  // Groups are keyed by id, and a group's total is the sum of its members' upper bounds.
  for (std::size_t i = 0; i < in.prods.size(); ++i)
    if (!in.prods[i].grpProdId.isNull())
      somaMax[in.prods[i].grpProdId.toInt()] += m.vars[m.prodVar[i]].Max;
  std::map<int, int> dG;
  for (std::size_t i = 0; i < in.prods.size(); ++i) {
    const ModelProd& p = in.prods[i];
    if (p.grpProdId.isNull())
      continue; // no pair can name a raw material without a group
    const int g = p.grpProdId.toInt();
    // Example for type 0: members with maximums of 30 and 50 give bigM = 80, while three members
    // at 100 give min(300, 100) = 100.
    const double bigM = std::min(somaMax[g], teto);
    const std::string sg = num(g);
    // G, dG and their rows are created only for a group's first member; later members reuse them
    // by name.
    int colG = m.vars.IndexOf("G" + sg);
    if (colG < 0) {
      colG = m.vars.Add("G" + sg);
      TVar& v = m.vars[colG];
      v.Faixa = true;
      v.Min = 0;
      v.Max = bigM;
    }
    int colD = m.vars.IndexOf("dG" + sg);
    if (colD < 0) {
      colD = m.vars.Add("dG" + sg);
      TVar& d = m.vars[colD];
      d.VarType = vtInt;
      d.Faixa = true;
      d.Min = 0;
      d.Max = 1;
      dG[g] = colD;
    }
    int linhaRG = m.restr.LinhaDe("RG" + sg);
    if (linhaRG < 0) {
      linhaRG = addRow(m.restr, "RG" + sg, 0, sgIgual);
      m.vars[colG].AddRestr(linhaRG, 1);
    }
    // Row RG reads G - sum of the members' P = 0, so G is the group's total.
    m.vars[m.prodVar[i]].AddRestr(linhaRG, -1);
    if (m.restr.LinhaDe("RdG" + sg) < 0) {
      // Row RdG reads G - bigM dG <= 0, which makes dG equal 1 whenever the group is used.
      const int linha = addRow(m.restr, "RdG" + sg, 0, sgMenorIgual);
      m.vars[colG].AddRestr(linha, 1);
      m.vars[colD].AddRestr(linha, -bigM);
    }
  }
  for (const auto& [g1, g2] : in.icp) {
    const auto a = dG.find(g1);
    const auto b = dG.find(g2);
    // A pair is skipped when it names a group with no raw material in the solution, or names the
    // same group twice.
    if (a == dG.end() || b == dG.end() || a->second == b->second)
      continue;
    // dG1 + dG2 <= 1 stops both groups of a pair from being used together.
    const int linha = addRow(m.restr, "RIG" + num(g1) + "x" + num(g2), 1, sgMenorIgual);
    m.vars[a->second].AddRestr(linha, 1);
    m.vars[b->second].AddRestr(linha, 1);
  }
}

} // namespace qv
