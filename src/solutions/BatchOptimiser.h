#pragma once

#include "solutions/OptimTimings.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

class SolutionDocument;
class SolverBackend;

// The solutions a batch run works on.
struct BatchSelection {
  int formId = 0;     // one solution
  QString cliente;    // every solution of a client, by name
  bool todas = false; // every solution
  // With cliente: only these of the client's solutions, in this order.
  std::vector<int> formIds;
};

// The client's "Multi-Comandos" choices; an empty optional leaves that rule alone.
struct BatchChanges {
  std::optional<bool> solInt;  // FORM_RESTRPRODINT
  bool solIntMatPrm = false;   // ... and RelFormProd_SolInt of every row not fixed by its rule
  std::optional<bool> opc;     // FORM_RESTRPRODOPC
  bool opcMatPrm = false;      // ... and RelFormProd_Opc of every row not fixed by its rule
  std::optional<bool> tolNutr; // FORM_TOLNUTR
  QVariant tolNutrMinMax;      // FORM_TOLNUTR_MINMAX with it (percentage points; null when empty)
  bool refresh = true;         // raw materials from the client library
  bool optimise = true;
};

struct BatchOptions {
  bool refresh = false;    // Atualizar_Prod before optimising
  bool updateRate = false; // the configured rate taken with the results (and only with them)
  double cotDolarConfig = 1.0;
  // false: the user never set the rate; no solution takes it (updateRate is refused).
  bool cotDolarDefinida = true;
  QString dirTemp;
  double tempoLimite = 0.0;        // seconds for a whole-number search (0: none)
  std::function<bool()> cancelado; // stop now: the solution in hand is left as stored and the run ends
  bool clientTerms = false;        // the client's CLI_PRODS_MOEDA/ACRESC/MARGEM onto the solution
  bool forEdit = false;            // opened as an editor opened for editing: an outdated rate is updated
  // When set, the "Multi-Comandos" steps; its refresh and optimise replace `refresh` and
  // the optimisation every other run makes.
  std::optional<BatchChanges> changes;
  bool stopOnError = false; // a window's run ends at the first error; the command line carries on
  // Polled after each solution: the run ends once the solution in hand is stored.
  std::function<bool()> stopAfterCurrent;
  // Before each solution (position from 1, count, name): the progress text "%d/%d: name".
  std::function<void(int pos, int n, const QString& nome)> starting;
  // Handed to the hidden editor: runs a solve (a window, on another thread while it keeps
  // processing events). Empty: the solve runs here.
  std::function<void(const std::function<void()>&)> executarSolve;

  // The steps of the client's "Atualizar Todas" on each solution: opened for editing, the
  // client's terms copied, raw materials refreshed, optimised, saved.
  void atualizarTodas();
  // The steps of "Multi-Comandos" with these choices, on solutions opened for editing.
  void multiComandos(const BatchChanges& c);
};

struct BatchItem {
  int formId = 0;
  QString nome;
  bool ok = false;        // no error raised: every step of the solution stored
  bool otimizada = false; // an optimisation ran (Multi-Comandos may leave it out)
  bool otimo = false;     // an optimum (or, semProva, the best point at the time limit) was stored
  bool usaDolar = false;  // a raw material of the solution is priced in US dollars
  bool semProva = false;
  bool cancelado = false;
  int status = 0;
  double custo = 0;
  QString erro;
  std::exception_ptr excecao; // the error itself, for a window that reports it its own way
  double ms = 0;              // the whole solution
  OptimTimings tempos;        // of its optimisation (the rest of ms: rate check, terms, refresh, commit)
};

// Runs solutions as hidden editors do: silently, each solution's steps in one transaction
// (an error, a stop or a killed process leaves it exactly as stored), going on after a
// failure unless told otherwise.
class BatchOptimiser {
public:
  BatchOptimiser(QSqlDatabase db, SolverBackend& backend, BatchOptions options);

  // The keys of the selection, ordered by client and name (a list of keys keeps its
  // order). Raises EUserException for an unknown client or solution, or a solution of
  // another client.
  std::vector<int> selecionar(const BatchSelection& sel) const;
  // Runs every key; progress(i, n, item) after each one.
  std::vector<BatchItem> executar(const std::vector<int>& ids,
                                  const std::function<void(int, int, const BatchItem&)>& progress = {});
  // The last run ended early on a stop request (either kind).
  bool interrompido() const { return m_interrompido; }

private:
  void passos(SolutionDocument& doc, int formId, BatchItem& item);
  void alterarLinhas(int formId) const;
  void executarUm(SolutionDocument& doc, BatchItem& item);
  std::vector<int> selecionarDoCliente(int cliId, const BatchSelection& sel) const;
  QString nomeDe(int formId) const;

  QSqlDatabase m_db;
  SolverBackend& m_backend;
  BatchOptions m_options;
  bool m_interrompido = false;
};

} // namespace qv
