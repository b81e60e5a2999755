#include "engine/msk/IisFilter.h"

#include "engine/msk/ClpLp.h"

#include <coin/ClpSimplex.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qv::msk {

namespace {

// One row (both its sides) or one finite column bound.
struct Member {
  enum Kind { Row, Lower, Upper } kind;
  int index;
};

class Filter {
public:
  explicit Filter(const MskModel& m)
      : m_model(m), m_clp(ClpLp::build(m, false)), m_n(m_clp->numberColumns()) {
    addElasticColumns();
  }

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

  // The members an infeasibility proof needs. With every row allowed to be missed at a cost
  // of one per unit, the least total miss is found; the rows with a nonzero dual and the
  // column bounds with a nonzero reduced cost at that optimum stay infeasible on their own
  // (the same duals prove it), so the deletion filter need only try those. Empty when no
  // such proof comes out.
  std::optional<std::vector<Member>> proof() {
    constexpr double kTol = 1e-9;
    // The filter goes on from the basis it had: the proof's own would start it with misses.
    const std::unique_ptr<unsigned char[]> base(m_clp->statusCopy());
    setElastic(true);
    m_clp->dual();
    std::optional<std::vector<Member>> out;
    if (m_clp->status() == 0 && m_clp->objectiveValue() > kTol) {
      out.emplace();
      const double* y = m_clp->dualRowSolution();
      const double* d = m_clp->dualColumnSolution();
      // A positive reduced cost holds a column at its lower bound, a negative one at its upper.
      for (int j = 0; j < m_n; ++j)
        if (std::fabs(d[j]) > kTol)
          out->push_back({d[j] > 0 ? Member::Lower : Member::Upper, j});
      for (int i = 0; i < m_model.numcon; ++i)
        if (std::fabs(y[i]) > kTol)
          out->push_back({Member::Row, i});
    }
    setElastic(false);
    if (base)
      m_clp->copyinStatus(base.get());
    return out;
  }

private:
  // One miss column per finite row side, held at zero (and costless) outside the proof:
  // kept in the filter's own model, so no second model is built and freed.
  void addElasticColumns() {
    std::vector<CoinBigIndex> starts{0};
    std::vector<int> rows;
    std::vector<double> elements;
    for (int i = 0; i < m_model.numcon; ++i)
      for (const double sinal : {1.0, -1.0})
        if (std::isfinite(sinal > 0 ? m_model.conLower(i) : m_model.conUpper(i))) {
          rows.push_back(i), elements.push_back(sinal);
          starts.push_back(static_cast<CoinBigIndex>(rows.size()));
        }
    const int extra = static_cast<int>(rows.size());
    const std::vector<double> zero(static_cast<std::size_t>(extra), 0.0);
    m_clp->addColumns(extra, zero.data(), zero.data(), zero.data(), starts.data(), rows.data(),
                      elements.data());
  }
  void setElastic(bool on) {
    for (int j = m_n; j < m_clp->numberColumns(); ++j) {
      m_clp->setColumnUpper(j, on ? COIN_DBL_MAX : 0.0);
      m_clp->setObjectiveCoefficient(j, on ? 1.0 : 0.0);
    }
  }

  static double bound(double v) { return std::isfinite(v) ? v : (v > 0 ? COIN_DBL_MAX : -COIN_DBL_MAX); }

  const MskModel& m_model;
  std::unique_ptr<ClpSimplex> m_clp;
  int m_n; // columns of the model; the miss columns follow
};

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
  if (const auto prova = f.proof()) {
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
