#include "engine/gusek/SolverGusek.h"

#include "engine/FreedMemory.h"
#include "engine/ScopedMs.h"
#include "engine/WholeFile.h"
#include "engine/gusek/BigMTightener.h"
#include "engine/gusek/GlpkText.h"

#include <glpk.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace solver_gusek {
namespace {

using qv::TRestr;
using qv::TVar;
using qv::TVarList;

struct ProbDeleter {
  void operator()(glp_prob* p) const { glp_delete_prob(p); }
};
using ProbPtr = std::unique_ptr<glp_prob, ProbDeleter>;

// Integrality tolerances of the search, tried in turn. A blend's bounds pass through
// 32-bit floats, so a whole number of steps or a binary that meets a bound exactly can
// sit 1e-8 to 1e-5 off its integer in the relaxation. Branched on, GLPK judges the
// branch holding the integer infeasible by one dual pivot, although its points break
// no bound by more than the simplex tolerates, and returns a worse optimum. A big-M
// binary may also sit inside 1e-5 while its material or group is in use: the re-solve
// with the integers fixed then refuses the point, and the search runs again at 1e-9.
constexpr double kTolInts[] = {1e-5, 1e-9};
// How far the objective may move when the integers are fixed and the LP is solved again.
constexpr double kTolObj = 1e-7;
// A simplex that has not finished after this many iterations is cycling; these models
// take a few dozen.
constexpr int kItLim = 100000;
// GLPK refuses longer names (and aborts the process).
constexpr std::size_t kMaxName = 255;

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool UsableName(const std::string& name) {
  return name.size() <= kMaxName &&
         std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::iscntrl(c) != 0; });
}

bool ValidColumn(const TVar& v, int lastLine) {
  if (!UsableName(Trim(v.Nome8ch())) || !std::isfinite(v.Min) || !std::isfinite(v.Max))
    return false;
  for (int k = 0; k < v.RestrNum(); ++k) {
    if (v.RestrLin(k) < 1 || v.RestrLin(k) > lastLine || !std::isfinite(v.RestrVal(k)))
      return false;
  }
  return true;
}

// GLPK aborts the whole process on bad input, so anything it would reject is caught here.
bool ValidModel(const TRestr& restr, const TVarList& vars) {
  for (int i = 0; i < restr.Count(); ++i) {
    if (!UsableName(restr.Nome[i]) || !std::isfinite(restr.RHS[i]))
      return false;
  }
  for (int j = 0; j < vars.Count(); ++j) {
    if (!ValidColumn(vars[j], restr.Count() + 1))
      return false;
  }
  return true;
}

void AddColumns(glp_prob* p, const TVarList& vars) {
  if (vars.Count() == 0)
    return;
  glp_add_cols(p, vars.Count());
  for (int j = 0; j < vars.Count(); ++j) {
    const TVar& v = vars[j];
    const int col = j + 1;
    glp_set_col_name(p, col, Trim(v.Nome8ch()).c_str());
    glp_set_col_kind(p, col, v.VarType == qv::vtInt ? GLP_IV : GLP_CV);
    const int type = !v.Faixa ? GLP_FR : (v.Min != v.Max ? GLP_DB : GLP_FX);
    glp_set_col_bnds(p, col, type, v.Min, v.Max);
  }
}

void AddRows(glp_prob* p, const TRestr& restr) {
  if (restr.Count() == 0)
    return;
  glp_add_rows(p, restr.Count());
  for (int i = 0; i < restr.Count(); ++i) {
    const int row = i + 1;
    glp_set_row_name(p, row, restr.Nome[i].c_str());
    const int dir = restr.Dir[i];
    const int type = dir == qv::sgMaiorIgual ? GLP_LO : (dir == qv::sgMenorIgual ? GLP_UP : GLP_FX);
    glp_set_row_bnds(p, row, type, restr.RHS[i], restr.RHS[i]);
  }
}

// One column of the matrix; a second entry on a row adds to the first, since GLPK
// refuses duplicate indices.
void SetColumn(glp_prob* p, int col, const TVar& v) {
  std::vector<int> ind{0};
  std::vector<double> val{0.0};
  for (int k = 0; k < v.RestrNum(); ++k) {
    const int line = v.RestrLin(k);
    if (line == 1) {
      glp_set_obj_coef(p, col, v.RestrVal(k));
      continue;
    }
    const auto it = std::find(ind.begin() + 1, ind.end(), line - 1);
    if (it != ind.end()) {
      val[static_cast<std::size_t>(it - ind.begin())] += v.RestrVal(k);
      continue;
    }
    ind.push_back(line - 1);
    val.push_back(v.RestrVal(k));
  }
  glp_set_mat_col(p, col, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
}

ProbPtr BuildProblem(const TRestr& restr, const TVarList& vars) {
  ProbPtr p(glp_create_prob());
  glp_set_prob_name(p.get(), "Quorvane - GUSEK");
  AddColumns(p.get(), vars);
  AddRows(p.get(), restr);
  glp_set_obj_name(p.get(), "obj");
  glp_set_obj_dir(p.get(), GLP_MIN);
  for (int j = 0; j < vars.Count(); ++j)
    SetColumn(p.get(), j + 1, vars[j]);
  return p;
}

// Unscaled, the 1e8 group rows leave GLPK's simplex badly conditioned (it has been
// seen to cycle on them); glpsol scales the same way by default.
void Scale(glp_prob* p) {
  glp_scale_prob(p, GLP_SF_AUTO);
}

int RunSimplex(glp_prob* p) {
  glp_smcp smcp;
  glp_init_smcp(&smcp);
  smcp.it_lim = kItLim;
  return glp_simplex(p, &smcp);
}

void PerguntarCancelado(glp_tree* tree, void* info) {
  if ((*static_cast<const std::function<bool()>*>(info))())
    glp_ios_terminate(tree);
}

// Without the presolver the search starts from the current basis, which must be optimal.
// A control bounds the search in time and lets the caller stop it. Only the root is
// preprocessed: at a node GLPK bounds the objective by the incumbent's within a relative
// tolerance near 1e-6 and pruned true optima that close (an Adubação of R$ 10.435,456
// came back as R$ 10.435,472).
int RunIntopt(glp_prob* p, double tolInt, bool preprocessNodes, const qv::SolveControl* controle = nullptr) {
  glp_iocp iocp;
  glp_init_iocp(&iocp);
  iocp.tol_int = tolInt;
  iocp.presolve = GLP_OFF;
  iocp.pp_tech = preprocessNodes ? GLP_PP_ROOT : GLP_PP_NONE;
  if (controle && controle->tempoLimite > 0)
    iocp.tm_lim = static_cast<int>(std::min(controle->tempoLimite * 1000.0, 2.0e9));
  if (controle && controle->cancelado) {
    iocp.cb_func = PerguntarCancelado;
    iocp.cb_info = const_cast<std::function<bool()>*>(&controle->cancelado);
  }
  return glp_intopt(p, &iocp);
}

bool SolveLp(glp_prob* p, int& status) {
  Scale(p);
  if (RunSimplex(p) != 0)
    return false;
  status = glp_get_status(p);
  return status == GLP_OPT;
}

// The bounds of the columns, which the re-solve fixes, for another search.
class ColumnBounds {
public:
  explicit ColumnBounds(glp_prob* p) : m_p(p) {
    for (int j = 1; j <= glp_get_num_cols(p); ++j)
      m_cols.push_back({glp_get_col_type(p, j), glp_get_col_lb(p, j), glp_get_col_ub(p, j)});
  }
  void restore() const {
    for (std::size_t k = 0; k < m_cols.size(); ++k)
      glp_set_col_bnds(m_p, static_cast<int>(k) + 1, m_cols[k].type, m_cols[k].lb, m_cols[k].ub);
  }

private:
  struct Col {
    int type;
    double lb, ub;
  };
  glp_prob* m_p;
  std::vector<Col> m_cols;
};

// Fixes every integer column at its rounded value and solves again, so the reported
// solution satisfies the rows exactly and not only within the integer tolerance. No
// presolver: GLPK's takes a bound a row implies within 1e-3 of a column's own bound for
// redundant and drops the row, and the LP came back below the optimum breaking it (a
// nutrient minimum met by 6e-5 % of a material, a tightened big-M row just above a
// nutrient maximum). From the standard basis no fixed column becomes basic, so the search
// that records the solution finds every integer at its value at the root; it preprocesses
// no node, since on a blend the fixed integers leave no freedom that has crossed bounds by
// round-off. A re-solve that fails or moves the objective means the optimum was not proven.
bool FixIntegersAndResolve(glp_prob* p, const TVarList& vars, int& status) {
  const double mipObj = glp_mip_obj_val(p);
  for (int j = 0; j < vars.Count(); ++j) {
    if (vars[j].VarType != qv::vtInt)
      continue;
    const double value = std::round(glp_mip_col_val(p, j + 1));
    glp_set_col_bnds(p, j + 1, GLP_FX, value, value);
  }
  glp_std_basis(p);
  if (RunSimplex(p) != 0 || glp_get_status(p) != GLP_OPT) {
    status = glp_get_status(p) == GLP_NOFEAS ? GLP_NOFEAS : GLP_UNDEF;
    return false;
  }
  if (RunIntopt(p, kTolInts[0], false) != 0) {
    status = GLP_UNDEF;
    return false;
  }
  status = glp_mip_status(p);
  if (status != GLP_OPT)
    return false;
  if (std::fabs(glp_mip_obj_val(p) - mipObj) > kTolObj * std::max(1.0, std::fabs(mipObj))) {
    status = GLP_FEAS;
    return false;
  }
  return true;
}

// Search and re-solve run on tightened big-M rows: with the integers fixed they allow
// the same blends as the rows as built, which the simplex handles badly (it has been
// seen to cycle on them even scaled). The rows as built come back for the activities.
// GLPK's MIP presolver stays off for the search: on the optional-material rows it has
// returned points that break a big-M row by 1e-4 and pruned true optima.
// At the time limit the best point found is fixed and re-solved like an optimum; it is
// kept (melhorPonto) only when that re-solve succeeds.
bool SolveMip(glp_prob* p, const TVarList& vars, int& status, const qv::SolveControl& controle,
              qv::SolveOutcome& out) {
  const BigMTightener tightener(p);
  const ColumnBounds bounds(p);
  Scale(p);
  bool optimal = false;
  for (const double tolInt : kTolInts) {
    bounds.restore();
    if (RunSimplex(p) != 0)
      return false;
    const int ret = RunIntopt(p, tolInt, true, &controle);
    out.cancelado = ret == GLP_ESTOP;
    out.limiteTempo = ret == GLP_ETMLIM;
    if (ret != 0 && !out.limiteTempo)
      return false;
    status = glp_mip_status(p);
    if (out.limiteTempo) {
      if (status != GLP_FEAS && status != GLP_OPT)
        return false;
      // Any re-solve that holds the rows will do: the objective needs no proof here.
      FixIntegersAndResolve(p, vars, status);
      out.melhorPonto = status == GLP_OPT || status == GLP_FEAS;
      tightener.restore();
      return out.melhorPonto;
    }
    // Only an optimum the re-solve refused is searched again.
    if (status != GLP_OPT)
      break;
    optimal = FixIntegersAndResolve(p, vars, status);
    if (optimal)
      break;
  }
  tightener.restore();
  return optimal;
}

// One of the back-end's files, timed; a file that cannot be written is left out, as
// GLPK's own writers did.
template <typename Text> void WriteFile(const std::string& file, double& ms, Text text) {
  const qv::ScopedMs timed(ms);
  qv::writeWholeFile(file, text());
}

void ReadLp(glp_prob* p, TRestr& restr, TVarList& vars, double& objVal) {
  objVal = glp_get_obj_val(p);
  for (int j = 0; j < vars.Count(); ++j) {
    TVar& v = vars[j];
    v.SetRes(glp_get_col_prim(p, j + 1));
    v.AllowDec = v.Coef - glp_get_col_dual(p, j + 1);
  }
  for (int i = 0; i < restr.Count(); ++i)
    restr.Res[static_cast<std::size_t>(i)] = glp_get_row_prim(p, i + 1);
}

void ReadMip(glp_prob* p, TRestr& restr, TVarList& vars, double& objVal) {
  objVal = glp_mip_obj_val(p);
  for (int j = 0; j < vars.Count(); ++j)
    vars[j].SetRes(glp_mip_col_val(p, j + 1));
  // From the rows as built, not GLPK's activities of the tightened ones.
  std::vector<int> ind(static_cast<std::size_t>(vars.Count()) + 1);
  std::vector<double> val(ind.size());
  for (int i = 0; i < restr.Count(); ++i) {
    const int n = glp_get_mat_row(p, i + 1, ind.data(), val.data());
    double sum = 0.0;
    for (int k = 1; k <= n; ++k)
      sum += val[static_cast<std::size_t>(k)] * glp_mip_col_val(p, ind[static_cast<std::size_t>(k)]);
    restr.Res[static_cast<std::size_t>(i)] = sum;
  }
}

} // namespace

namespace {

// Status keeps the caller's value until a solver call writes one.
void Resolver(TRestr& Restr, TVarList& Vars, const std::string& FileBase, const qv::SolveControl& Controle,
              qv::SolveOutcome& out);

} // namespace

bool ResolverModelo(TRestr& Restr, TVarList& Vars, double& ObjVal, const std::string& FileBase, int& Status) {
  qv::SolveOutcome r;
  r.status = Status;
  Resolver(Restr, Vars, FileBase, {}, r);
  if (r.optimal)
    ObjVal = r.objective;
  Status = r.status;
  return r.optimal;
}

qv::SolveOutcome ResolverModeloControlado(TRestr& Restr, TVarList& Vars, const std::string& FileBase,
                                          const qv::SolveControl& Controle) {
  qv::SolveOutcome out;
  Resolver(Restr, Vars, FileBase, Controle, out);
  return out;
}

namespace {

void Resolver(TRestr& Restr, TVarList& Vars, const std::string& FileBase, const qv::SolveControl& Controle,
              qv::SolveOutcome& out) {
  double& ObjVal = out.objective;
  int& Status = out.status;
  glp_term_out(GLP_OFF);
  qv::keepFreedMemory();
  if (!ValidModel(Restr, Vars))
    return;
  const ProbPtr p = BuildProblem(Restr, Vars);
  WriteFile(FileBase + ".lp", out.arquivosMs, [&] { return GlpkText::lp(p.get()); });

  const bool mip = Vars.IntSolution();
  if (Controle.cancelado && Controle.cancelado()) {
    out.cancelado = true;
    return;
  }
  const bool resultado = mip ? SolveMip(p.get(), Vars, Status, Controle, out) : SolveLp(p.get(), Status);
  if (!mip && Controle.cancelado && Controle.cancelado())
    out.cancelado = true;
  if (!resultado || out.cancelado)
    return;
  out.optimal = !out.limiteTempo;
  if (mip) {
    ReadMip(p.get(), Restr, Vars, ObjVal);
    WriteFile(FileBase + ".sol", out.arquivosMs, [&] { return GlpkText::mip(p.get()); });
  } else {
    ReadLp(p.get(), Restr, Vars, ObjVal);
    WriteFile(FileBase + ".sol", out.arquivosMs, [&] { return GlpkText::sol(p.get()); });
  }
  // A point kept without proof must hold every row of the model as built.
  if (out.melhorPonto)
    out.melhorPonto = qv::AtendeTodasRestricoes(Restr, Vars);
}

} // namespace
} // namespace solver_gusek
