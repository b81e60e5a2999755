// The back-end's own writers against GLPK's, character for character, on the same
// problems: the model files the back-end leaves, read back by GLPK, and one problem made
// to reach every kind of row, column and name.
#include "BlendModelGenerator.h"
#include "PlanModelGenerator.h"
#include "engine/Solver.h"
#include "engine/gusek/GlpkText.h"
#include "engine/gusek/GusekBackend.h"

#include <QFile>
#include <QTemporaryDir>
#include <glpk.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace qv;
using solver_gusek::GlpkText;
using solver_gusek::GusekBackend;

namespace {

// Lets unique_ptr free the GLPK problem through glp_delete_prob, so a problem is still released
// when a failed ASSERT leaves the test early.
struct ProbDeleter {
  void operator()(glp_prob* p) const { glp_delete_prob(p); }
};
using ProbPtr = std::unique_ptr<glp_prob, ProbDeleter>;

// Reads the whole file. If the file cannot be opened it returns a fixed marker text rather than
// nothing, so a writer that left no file shows up in the EXPECT_EQ message.
std::string Contents(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(sem arquivo)");
}

class GlpkTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    // SetUp runs before each test, so GLPK's terminal output is switched off before any GLPK call
    // the test makes.
    glp_term_out(GLP_OFF);
    // Every file the tests write, from either writer, goes into this temporary directory, so it
    // must exist.
    ASSERT_TRUE(m_dir.isValid());
  }
  // Gives the full path of a file inside the per-test temporary directory.
  std::string path(const char* name) const { return m_dir.filePath(name).toStdString(); }

  // What GLPK's writer leaves in a file.
  std::string glpk(const std::function<int(const char*)>& write) const {
    // Every call writes to the same "glpk.txt" and overwrites it, so each comparison sees only the
    // output of the writer just called.
    const std::string f = path("glpk.txt");
    write(f.c_str());
    return Contents(f);
  }

  // The model file the back-end left for the model, read back by GLPK, written by both
  // writers; then solved, and its solutions printed by both.
  void Compare(TRestr& restr, TVarList& vars, const std::string& what) {
    // Adds the model's label to any failure reported inside this call, including failures inside
    // CompareAll.
    SCOPED_TRACE(what);
    GusekBackend backend;
    const std::string base = path("gsk");
    // The test relies on the back-end leaving its model at base + ".lp"; that file is what GLPK
    // reads back below.
    backend.resolverModelo(restr, vars, base);
    ProbPtr p(glp_create_prob());
    // Both writers then work from one glp_prob built by glp_read_lp, so any difference comes from
    // the writers themselves.
    ASSERT_EQ(glp_read_lp(p.get(), nullptr, (base + ".lp").c_str()), 0);
    CompareAll(p.get());
  }

  // The order matters. The LP text is written before any solve, the basic solution is printed
  // after simplex, and the MIP report is printed only after glp_intopt. With its default
  // parameters glp_intopt needs the LP relaxation already solved to optimality.
  void CompareAll(glp_prob* p) {
    EXPECT_EQ(GlpkText::lp(p), glpk([&](const char* f) { return glp_write_lp(p, nullptr, f); }));
    glp_smcp smcp;
    glp_init_smcp(&smcp);
    // The simplex return code is not checked. Infeasible models are still printed, so the status
    // text in both reports gets compared too.
    glp_simplex(p, &smcp);
    EXPECT_EQ(GlpkText::sol(p), glpk([&](const char* f) { return glp_print_sol(p, f); }));
    // A model with no integer columns has no MIP report to compare.
    if (glp_get_num_int(p) == 0)
      return;
    glp_iocp iocp;
    glp_init_iocp(&iocp);
    glp_intopt(p, &iocp);
    EXPECT_EQ(GlpkText::mip(p), glpk([&](const char* f) { return glp_print_mip(p, f); }));
  }

  QTemporaryDir m_dir;
};

TEST_F(GlpkTextTest, GeneratedBlendsAndPlansAreWrittenAsGlpkWritesThem) {
  // The fixed seed makes every run generate the same models, so a failure can be found again from
  // its trace label.
  std::mt19937 rng(4242);
  struct Batch {
    bool mip;
    bool infeasible;
    int count;
  } const batches[] = {{false, false, 6}, {false, true, 3}, {true, false, 6}, {true, true, 3}};
  for (const Batch& b : batches)
    for (int k = 0; k < b.count; ++k) {
      blendgen::Shape shape;
      shape.mip = b.mip;
      shape.infeasible = b.infeasible;
      const blendgen::Blend blend = blendgen::Generate(rng, shape);
      TRestr restr;
      TVarList vars;
      blendgen::Build(blend, restr, vars);
      Compare(restr, vars, blend.kind + " " + std::to_string(k));
    }
  // Two fixed realistic blends follow, one LP and one MIP.
  for (const bool mip : {false, true}) {
    TRestr restr;
    TVarList vars;
    blendgen::Build(blendgen::Realistic(mip), restr, vars);
    Compare(restr, vars, mip ? "realista-MIP" : "realista-LP");
  }
  // Plans from the plan generator follow; their labels count from 1.
  const std::vector<plangen::Plan> plans = plangen::WholeKilogramPlans(4);
  for (std::size_t k = 0; k < plans.size(); ++k) {
    TRestr restr;
    TVarList vars;
    plangen::Build(plans[k], restr, vars);
    Compare(restr, vars, "plano " + std::to_string(k + 1));
  }
}

// Every kind of row and column, names GLPK adjusts or replaces, an empty row and column,
// a long name and a constant term; the matrix in the order glp_set_mat_col leaves it.
TEST_F(GlpkTextTest, EveryKindOfRowColumnAndNameIsWrittenAsGlpkWritesIt) {
  ProbPtr p(glp_create_prob());
  // The problem name contains spaces and a dash, so the writers must handle a name that is not a
  // plain identifier.
  glp_set_prob_name(p.get(), "Quorvane - GUSEK");
  glp_set_obj_name(p.get(), "obj");
  glp_set_obj_dir(p.get(), GLP_MIN);
  // Index 0 of the objective is GLPK's constant term, so the objective carries 2.5 with no column.
  glp_set_obj_coef(p.get(), 0, 2.5);
  struct Row {
    const char* name;
    int type;
    double lb, ub;
  } const rows[] = {{"SomaP", GLP_FX, 100, 100},  {"a b-[1]", GLP_LO, 1e-7, 0},       {"1linha", GLP_UP, 0, 3.5},
                    {"faixa", GLP_DB, -2, 40.25}, {"livre", GLP_FR, 0, 0},            {"vazia", GLP_LO, 0, 0},
                    {nullptr, GLP_UP, 0, 1e9},    {"um_nome_bem_mais_longo", GLP_FX, 0, 0}};
  // Eight rows match the table above; GLPK numbers them from 1, hence i + 1. Row 7 gets no name,
  // so each writer supplies its own.
  glp_add_rows(p.get(), 8);
  for (int i = 0; i < 8; ++i) {
    if (rows[i].name)
      glp_set_row_name(p.get(), i + 1, rows[i].name);
    glp_set_row_bnds(p.get(), i + 1, rows[i].type, rows[i].lb, rows[i].ub);
  }
  struct Col {
    const char* name;
    int type, kind;
    double lb, ub, cost;
  } const cols[] = {{"P1", GLP_DB, GLP_CV, 0, 100, 1.2126700000000001},
                    {"P2", GLP_LO, GLP_CV, 0, 0, -1},
                    {"P3", GLP_LO, GLP_CV, 5, 0, 1},
                    {"YP3a", GLP_DB, GLP_IV, 0, 1, 0},
                    {"bP1", GLP_FR, GLP_IV, 0, 0, 0},
                    {"N1", GLP_UP, GLP_CV, 0, 1e9, 0},
                    {"fixa", GLP_FX, GLP_CV, 3, 3, 0.001},
                    {nullptr, GLP_DB, GLP_IV, 0, 7, 123456789.123},
                    {"sem_linhas", GLP_LO, GLP_CV, 0, 0, 0},
                    {"coluna_com_nome_longo", GLP_DB, GLP_CV, -1, 1, 2}};
  glp_add_cols(p.get(), 10);
  for (int j = 0; j < 10; ++j) {
    if (cols[j].name)
      glp_set_col_name(p.get(), j + 1, cols[j].name);
    glp_set_col_bnds(p.get(), j + 1, cols[j].type, cols[j].lb, cols[j].ub);
    // Four of the columns are integer (GLP_IV), so CompareAll also runs glp_intopt and compares
    // the MIP reports.
    glp_set_col_kind(p.get(), j + 1, cols[j].kind);
    glp_set_obj_coef(p.get(), j + 1, cols[j].cost);
    // Column 9 ("sem_linhas") gets a cost and bounds but no matrix entries, which makes it the
    // empty column.
    if (j == 8)
      continue;
    // The dummy element at position 0 is needed because glp_set_mat_col reads ind and val from
    // index 1.
    std::vector<int> ind{0};
    std::vector<double> val{0.0};
    for (const int i : {1, 2, 3, 4, 7, 8})
      if ((i + j) % 3 != 0 || i == 1) {
        ind.push_back(i);
        val.push_back(i == 1 ? 1.0 : (j % 2 ? -1.0 : 0.1 * (i + j) - 0.35));
      }
    // The count leaves out the dummy element at position 0.
    glp_set_mat_col(p.get(), j + 1, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
  }
  CompareAll(p.get());
}

} // namespace
