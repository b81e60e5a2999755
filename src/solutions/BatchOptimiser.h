#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace qv {

class SolverBackend;

// The solutions a batch run works on.
struct BatchSelection {
  int formId = 0;     // one solution
  QString cliente;    // every solution of a client, by name
  bool todas = false; // every solution
};

struct BatchOptions {
  bool refresh = false;    // Atualizar_Prod first, as the client's "Atualizar Todas" does
  bool updateRate = false; // take the configured rate (and recalculate) as an editor opened for editing does
  double cotDolarConfig = 1.0;
  QString dirTemp;
  double tempoLimite = 0.0;        // seconds for a whole-number search (0: none)
  std::function<bool()> cancelado; // a stop request: the solution in hand writes nothing and the run ends
};

struct BatchItem {
  int formId = 0;
  QString nome;
  bool ok = false;    // no error raised
  bool otimo = false; // an optimum (or, semProva, the best point at the time limit) was stored
  bool semProva = false;
  bool cancelado = false;
  int status = 0;
  double custo = 0;
  QString erro;
  double ms = 0;
};

// Optimises many solutions as hidden editors do: silently, going on after a failure.
class BatchOptimiser {
public:
  BatchOptimiser(QSqlDatabase db, SolverBackend& backend, BatchOptions options);

  // The keys of the selection, ordered by client and name. Raises EUserException for an
  // unknown client or solution.
  std::vector<int> selecionar(const BatchSelection& sel) const;
  // Runs every key; progress(i, n, item) after each one.
  std::vector<BatchItem> executar(const std::vector<int>& ids,
                                  const std::function<void(int, int, const BatchItem&)>& progress = {});

private:
  QSqlDatabase m_db;
  SolverBackend& m_backend;
  BatchOptions m_options;
};

} // namespace qv
