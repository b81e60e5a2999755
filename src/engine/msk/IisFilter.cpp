#include "engine/msk/IisFilter.h"

#include "engine/msk/ClpLp.h"

#include <coin/ClpSimplex.hpp>

#include <algorithm>
#include <cmath>

namespace qv::msk {

namespace {

// One row (both its sides) or one finite column bound.
struct Member {
  enum Kind { Row, Lower, Upper } kind;
  int index;
};

class Filter {
public:
  explicit Filter(const MskModel& m) : m_model(m), m_clp(ClpLp::build(m, false)) {}

  std::vector<Member> candidates() const {
    std::vector<Member> out;
    for (int j = 0; j < m_model.numvar; ++j) {
      if (std::isfinite(m_model.varLower(j)))
        out.push_back({Member::Lower, j});
      if (std::isfinite(m_model.varUpper(j)))
        out.push_back({Member::Upper, j});
    }
    for (int i = 0; i < m_model.numcon; ++i)
      if (std::isfinite(m_model.conLower(i)) || std::isfinite(m_model.conUpper(i)))
        out.push_back({Member::Row, i});
    return out;
  }

  Verdict check() { return ClpLp::feasibility(*m_clp); }

  void set(const Member& x, bool active) {
    const double big = COIN_DBL_MAX;
    switch (x.kind) {
    case Member::Row:
      m_clp->setRowLower(x.index, active ? bound(m_model.conLower(x.index)) : -big);
      m_clp->setRowUpper(x.index, active ? bound(m_model.conUpper(x.index)) : big);
      break;
    case Member::Lower:
      m_clp->setColumnLower(x.index, active ? m_model.varLower(x.index) : -big);
      break;
    case Member::Upper:
      m_clp->setColumnUpper(x.index, active ? m_model.varUpper(x.index) : big);
      break;
    }
  }

private:
  static double bound(double v) { return std::isfinite(v) ? v : (v > 0 ? COIN_DBL_MAX : -COIN_DBL_MAX); }

  const MskModel& m_model;
  std::unique_ptr<ClpSimplex> m_clp;
};

// The members an infeasibility proof needs. An elastic copy of the model, where every row
// may be missed at a cost of one per unit, is solved for its least total miss; the rows
// with a nonzero dual and the column bounds with a nonzero reduced cost at that optimum
// stay infeasible on their own (the same duals prove it), so the deletion filter need
// only try those. Empty when the elastic copy gives no such proof.
std::optional<std::vector<Member>> proofMembers(const MskModel& m) {
  constexpr double kTol = 1e-9;
  auto s = ClpLp::build(m, false);
  const int n = s->numberColumns();
  std::vector<CoinBigIndex> starts{0};
  std::vector<int> rows;
  std::vector<double> elements;
  for (int i = 0; i < m.numcon; ++i) {
    if (std::isfinite(m.conLower(i)))
      rows.push_back(i), elements.push_back(1.0), starts.push_back(static_cast<CoinBigIndex>(rows.size()));
    if (std::isfinite(m.conUpper(i)))
      rows.push_back(i), elements.push_back(-1.0), starts.push_back(static_cast<CoinBigIndex>(rows.size()));
  }
  const int extra = static_cast<int>(rows.size());
  const std::vector<double> lower(extra, 0.0), upper(extra, COIN_DBL_MAX), cost(extra, 1.0);
  s->addColumns(extra, lower.data(), upper.data(), cost.data(), starts.data(), rows.data(), elements.data());
  s->dual();
  if (s->status() != 0 || s->objectiveValue() <= kTol)
    return std::nullopt;
  const double* y = s->dualRowSolution();
  const double* d = s->dualColumnSolution();
  std::vector<Member> out;
  for (int j = 0; j < n; ++j) {
    if (std::fabs(d[j]) <= kTol)
      continue;
    // A positive reduced cost holds the column at its lower bound, a negative one at its upper.
    out.push_back({d[j] > 0 ? Member::Lower : Member::Upper, j});
  }
  for (int i = 0; i < m.numcon; ++i)
    if (std::fabs(y[i]) > kTol)
      out.push_back({Member::Row, i});
  return out;
}

MskModel subproblem(const MskModel& m, const std::vector<Member>& kept) {
  MskModel sub = m;
  sub.c.assign(m.numvar, 0.0);
  sub.cfix = 0.0;
  sub.isInt.assign(m.numvar, 0);
  std::vector<double> lo(m.numvar, -kInf), up(m.numvar, kInf);
  std::vector<char> rowKept(m.numcon, 0);
  for (const Member& x : kept) {
    if (x.kind == Member::Lower)
      lo[x.index] = m.varLower(x.index);
    else if (x.kind == Member::Upper)
      up[x.index] = m.varUpper(x.index);
    else
      rowKept[x.index] = 1;
  }
  for (int j = 0; j < m.numvar; ++j)
    sub.setVarBounds(j, lo[j], up[j]);
  // Renumber the kept rows and drop the matrix entries of the others.
  std::vector<int> newRow(m.numcon, -1);
  sub.numcon = 0;
  sub.bkc.clear(), sub.blc.clear(), sub.buc.clear(), sub.conName.clear();
  for (int i = 0; i < m.numcon; ++i)
    if (rowKept[i]) {
      newRow[i] = sub.numcon++;
      sub.bkc.push_back(m.bkc[i]), sub.blc.push_back(m.blc[i]), sub.buc.push_back(m.buc[i]);
      sub.conName.push_back(m.conName[i]);
    }
  sub.sub.clear(), sub.val.clear();
  for (int j = 0; j < m.numvar; ++j) {
    sub.start[j] = static_cast<int>(sub.sub.size());
    for (int k = m.start[j]; k < m.start[j] + m.len[j]; ++k)
      if (newRow[m.sub[k]] >= 0) {
        sub.sub.push_back(newRow[m.sub[k]]);
        sub.val.push_back(m.val[k]);
      }
    sub.len[j] = static_cast<int>(sub.sub.size()) - sub.start[j];
  }
  return sub;
}

} // namespace

std::optional<MskModel> IisFilter::find(const MskModel& m) {
  Filter f(m);
  if (f.check() != Verdict::Infeasible)
    return std::nullopt;
  std::vector<Member> candidatos = f.candidates();
  if (const auto prova = proofMembers(m)) {
    const auto naProva = [&](const Member& x) {
      return std::any_of(prova->begin(), prova->end(),
                         [&](const Member& p) { return p.kind == x.kind && p.index == x.index; });
    };
    std::vector<Member> fora;
    for (const Member& x : candidatos)
      if (!naProva(x))
        f.set(x, false), fora.push_back(x);
    if (f.check() == Verdict::Infeasible)
      std::erase_if(candidatos, [&](const Member& x) { return !naProva(x); });
    else // the solver's tolerances disagree: the filter tries every member
      for (const Member& x : fora)
        f.set(x, true);
  }
  std::vector<Member> kept;
  for (const Member& x : candidatos) {
    f.set(x, false);
    const Verdict v = f.check();
    if (v == Verdict::None)
      return std::nullopt;
    if (v != Verdict::Infeasible) {
      f.set(x, true);
      kept.push_back(x);
    }
  }
  if (f.check() != Verdict::Infeasible)
    return std::nullopt;
  return subproblem(m, kept);
}

} // namespace qv::msk
