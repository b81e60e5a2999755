/*
 * Implements MskTest: each test gets its own directory and an environment that logs to echo.log
 * there. load turns a LayerModel into a task, and slice and solsta read solutions back. TearDown
 * releases the environment before removing the directory.
 */
#include "MskFixture.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

void MskTest::SetUp() {
  // The process id and test name keep concurrent runs and different tests apart.
  m_dir = std::filesystem::temp_directory_path() /
          ("qv-msk-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(m_dir);
  MSKenv_t env = nullptr;
  ASSERT_EQ(MSK_makeenv(&env, nullptr, nullptr, path("echo.log").c_str()), MSK_RES_OK);
  // Taken into ownership before initenv, so the environment is deleted even when the next
  // assertion fails.
  m_env.reset(env);
  ASSERT_EQ(MSK_initenv(env), MSK_RES_OK);
}

void MskTest::TearDown() {
  // The environment, which logs into the directory, is released before the directory goes.
  m_env.reset();
  std::filesystem::remove_all(m_dir);
}

TaskPtr MskTest::load(const LayerModel& m) {
  const int n = static_cast<int>(m.cols.size()), rows = static_cast<int>(m.rows.size());
  std::vector<double> c, blx, bux, blc, buc, aval;
  std::vector<int> bkx, bkc, ptrb, ptre, asub;
  for (const auto& col : m.cols) {
    c.push_back(col.cost);
    bkx.push_back(col.key), blx.push_back(col.lo), bux.push_back(col.up);
    // Column-wise storage: a column's entries span asub and aval from ptrb to ptre, so entry
    // counts 2 and 1 give ptrb {0,2} and ptre {2,3}.
    ptrb.push_back(static_cast<int>(asub.size()));
    for (const auto& [i, a] : col.entries)
      asub.push_back(i), aval.push_back(a);
    ptre.push_back(static_cast<int>(asub.size()));
  }
  for (const auto& r : m.rows)
    bkc.push_back(r.key), blc.push_back(r.lo), buc.push_back(r.up);
  // A padding entry that no ptre reaches, so the arrays passed are never empty even when no column
  // has entries.
  asub.push_back(0), aval.push_back(0.0);
  MSKtask_t t = nullptr;
  EXPECT_EQ(MSK_maketask(m_env.get(), rows, n, &t), MSK_RES_OK);
  TaskPtr task(t);
  // EXPECT, not ASSERT, because load returns a value; a failure is recorded and the task is still
  // returned.
  EXPECT_EQ(MSK_inputdata(t, rows, n, rows, n, c.data(), 0.0, ptrb.data(), ptre.data(), asub.data(),
                          aval.data(), bkc.data(), blc.data(), buc.data(), bkx.data(), blx.data(),
                          bux.data()),
            MSK_RES_OK);
  for (int i = 0; i < rows; ++i)
    EXPECT_EQ(MSK_putname(t, MSK_PI_CON, i, m.rows[i].name.c_str()), MSK_RES_OK);
  for (int j = 0; j < n; ++j) {
    EXPECT_EQ(MSK_putname(t, MSK_PI_VAR, j, m.cols[j].name.c_str()), MSK_RES_OK);
    if (m.cols[j].integer) {
      EXPECT_EQ(MSK_putvartype(t, j, MSK_VAR_TYPE_INT), MSK_RES_OK);
    }
  }
  return task;
}

std::vector<double> MskTest::slice(MSKtask_t task, int whichsol, int item, int count) {
  // Filled with -99 so that entries the call does not write stand out.
  std::vector<double> v(count, -99.0);
  EXPECT_EQ(MSK_getsolutionslice(task, whichsol, item, 0, count, v.data()), MSK_RES_OK);
  return v;
}

int MskTest::solsta(MSKtask_t task, int whichsol, int* prosta, double* pobj) {
  int pro = -1, sol = -1;
  double p = 0, d = 0;
  // Only the problem status, solution status and primal objective are passed back; the dual
  // objective read here is dropped.
  EXPECT_EQ(MSK_getsolutioninf(task, whichsol, &pro, &sol, &p, nullptr, nullptr, nullptr, nullptr, &d,
                               nullptr, nullptr, nullptr),
            MSK_RES_OK);
  if (prosta)
    *prosta = pro;
  if (pobj)
    *pobj = p;
  return sol;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
