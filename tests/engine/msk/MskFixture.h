/*
 * Declares the MskTest fixture and LayerModel, a list of rows and columns with names, bound keys
 * and bounds that load copies into a task. EnvPtr and TaskPtr own environments and tasks and
 * delete them through the C interface.
 */
#pragma once

#include "engine/msk/mosek.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Builds small models through the C interface, column by column.
struct LayerModel {
  struct Column {
    std::string name;
    double cost;
    // An MSK_BK_ bound key; lo and up are read according to it.
    int key;
    double lo, up;
    // Pairs of row index (as returned by row) and coefficient.
    std::vector<std::pair<int, double>> entries;
    bool integer = false;
  };
  struct Row {
    std::string name;
    int key;
    double lo, up;
  };
  std::vector<Column> cols;
  std::vector<Row> rows;

  // Returns the new row's index, to be used in column entries.
  int row(const std::string& name, int key, double lo, double up) {
    rows.push_back({name, key, lo, up});
    return static_cast<int>(rows.size()) - 1;
  }
  int col(const std::string& name, double cost, int key, double lo, double up,
          std::vector<std::pair<int, double>> entries, bool integer = false) {
    cols.push_back({name, cost, key, lo, up, std::move(entries), integer});
    return static_cast<int>(cols.size()) - 1;
  }
};

struct EnvDeleter {
  void operator()(MskEnvironment* e) const {
    // The delete calls take the handle by address, so a local copy is passed.
    MSKenv_t env = e;
    MSK_deleteenv(&env);
  }
};
struct TaskDeleter {
  void operator()(MskTask* t) const {
    MSKtask_t task = t;
    MSK_deletetask(&task);
  }
};
using EnvPtr = std::unique_ptr<MskEnvironment, EnvDeleter>;
using TaskPtr = std::unique_ptr<MskTask, TaskDeleter>;

class MskTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A task holding the model (names, types and data), or a failed assertion.
  TaskPtr load(const LayerModel& m);
  // Reads count values of one solution item, starting at index 0.
  std::vector<double> slice(MSKtask_t task, int whichsol, int item, int count);
  // Returns the solution status; the problem status and primal objective are written only when
  // pointers are given.
  int solsta(MSKtask_t task, int whichsol, int* prosta = nullptr, double* pobj = nullptr);
  std::string path(const std::string& name) const { return (m_dir / name).string(); }

  EnvPtr m_env;
  std::filesystem::path m_dir;
};

std::string readFile(const std::string& path);
