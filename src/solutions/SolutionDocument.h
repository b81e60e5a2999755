#pragma once

#include "frame/Transaction.h"
#include "framework/NSimpleDataSet.h"
#include "solutions/KeyedUpdater.h"
#include "solutions/ModelInput.h"
#include "solutions/OptimTimings.h"

#include <QObject>
#include <QSqlDatabase>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qv {

class Prompter;
class SolverBackend;
struct SolveOutcome;
struct BuiltModel;

// One open solution without windows: its Form row, the raw-material rules with their group
// headings (in the editor's order), the requirements with their results, the compositions
// and the incompatible group pairs. The document owns these rows; grids are views over its
// datasets and every change goes through its operations. Detail rows are written as soon
// as they are posted; each operation commits once (a failure rolls back and reloads, so
// the rows always show what is stored).
class SolutionDocument : public QObject {
  Q_OBJECT
public:
  enum Status { stNaoCalculado = 0, stAtualizado = 1, stNaoAtualizado = 2, stInviavel = 3 };

  SolutionDocument(QSqlDatabase db, Prompter& prompter, QObject* parent = nullptr);
  ~SolutionDocument() override;

  // A visible editor shows its messages and asks; a hidden one (batch runs) never does.
  void setVisible(bool on) { m_visible = on; }
  // How a visible editor tells a requirement or rule row the database refused (its
  // database error dialog); the write then ends silently with the row kept as typed.
  TNRecusaFn aoRecusarLinha;
  // Seconds a whole-number search may run (0: no limit); the best point found by then is
  // stored only if it meets every row, and told as not proven optimal.
  void setTempoLimite(double segundos) { m_tempoLimite = segundos; }
  double tempoLimite() const { return m_tempoLimite; }
  // Asks the running solve to stop (from any thread); it then writes nothing.
  void CancelarOtimizacao() { m_cancelar = true; }
  // Polled while solving, for a stop asked outside the document (a signal, a batch window).
  std::function<bool()> cancelamentoExterno;
  // Runs the solve; a window runs it on another thread and lets the user cancel. It must
  // return once the solve has ended and carry its exception over. Empty: runs it here.
  std::function<void(const std::function<void()>&)> executarSolve;
  // The last optimisation stored the best point found at the time limit, not a proven optimum.
  bool semProva() const { return m_semProva; }
  // Runs between an optimisation's solve and the transaction that stores it (tests use it
  // to play another user's change at that moment).
  std::function<void()> antesDeGravarResultados;
  bool visible() const { return m_visible; }
  // The temporary folder of the model files (ending with a separator).
  void setDirTemp(const QString& dir);
  // The configured exchange rate (reais per US dollar). definida false: the user has not
  // set one, so the rate prices surcharges but is never offered to the solution.
  void setCotDolarConfig(double rate, bool definida = true) {
    m_cotConfig = rate;
    m_cotConfigDefinida = definida;
  }
  double cotDolarConfig() const { return m_cotConfig; }
  bool cotDolarConfigDefinida() const { return m_cotConfigDefinida; }
  // A raw material of the solution is priced in US dollars.
  bool usaDolar() const;
  // Before optimising with no configured rate, a solution priced in dollars needs one: a
  // visible editor asks for it (offering the solution's own) until it gets a valid one or
  // the user gives up (nullopt: nothing is to be optimised). The caller keeps the answer as
  // the configured rate and passes it to Otimizar. A hidden editor never asks.
  bool precisaCotacao() const { return m_visible && !m_cotConfigDefinida && usaDolar(); }
  std::optional<double> PedirCotacao();
  // For a batch run that optimises in the same transaction right after opening: the rows a
  // rate check recalculates wait for that optimisation, which replaces them with its
  // results; they are written only when it finds none.
  void setRecalculoAdiado(bool on) { m_recalculoAdiado = on; }

  // Loads the solution; forEdit runs the exchange-rate check as an editor opened for
  // editing does. Raises EUserException when the solution does not exist.
  void Abrir(int formId, bool forEdit = false);
  // Reads every row again from the database.
  void Recarregar();

  // The record-editor life cycle. The editor opens sdForm itself (empty for a new
  // solution); these keep the rules of the solution row on it.
  // Binds the rules of the solution row (defaults of a new row, name, rate, code checks,
  // client terms); called once the solution row's fields exist.
  void LigarRegistro();
  // Opens the detail rows for the solution row now current (none for an unsaved one).
  void AbrirDetalhes();
  // After the database inserted a new solution row: its requirement rows and the client
  // library's raw materials (type 1 without maximum), then the detail rows.
  void AposInserir();
  // The rule list back in its grouped order (headings before their raw materials).
  void OrdenarPorGrupos();
  // The compositions read again after one was written.
  void RecarregarComposicoes();
  // The caption "Solução: …" of the editor.
  QString Caption() const;
  int formId() const { return m_formId; }
  // A solution row is current (stored, or new being typed).
  bool temSolucao() const;
  int tipo() const;
  int status() const;

  // Rows, for views. Detail datasets write each posted row at once.
  TNSimpleDataSet& sdForm() { return *m_sdForm; }
  TNSimpleDataSet& cdsRFP() { return *m_cdsRFP; }
  TNSimpleDataSet& sdRFN() { return *m_sdRFN; }
  TNSimpleDataSet& sdRFPN1() { return *m_sdRFPN1; }
  const std::vector<std::pair<int, int>>& icp() const { return m_icp; }
  // Content of a raw material in this solution (0 when there is no row).
  double conteudo(int prodId, int nutrId) const;

  // Operations.
  // Builds, solves and stores in one transaction. novaCotacao: the configured rate the
  // solution takes with these results (a batch run's rate update), written only with them.
  bool Otimizar(SolverBackend& backend, std::optional<double> novaCotacao = std::nullopt);
  void Calcular_Preco();
  void Calcular_Precos();
  void Calcular_Preco_Total();
  void Recalcular_Solucao();
  // True when the rate was brought up to date (and the solution recalculated).
  bool VerificarCotacao();
  // reprecificar false: an optimisation follows in the same transaction and reprices every
  // row with its results, so the rows are not written twice.
  void Atualizar_Prod(bool reprecificar = true);
  // "Atualizar Biblioteca": asks (visible editors), refreshes, recalculates.
  bool AtualizarBiblioteca();
  // "Importar Biblioteca do Cliente": asks (visible editors), refreshes, imports, recalculates.
  bool ImportarBiblioteca();
  // Writes pending changes of the solution row.
  void Salvar();
  // Opens the transaction a caller wraps around several operations (one solution of a
  // batch run): they join it, and only its commit stores them.
  Transaction IniciarTransacao();
  // The client's surcharge currency, surcharge and margin on the solution row, as the
  // client's "Atualizar Todas" sets them (written by the next save).
  void CopiarTermosCliente();
  // Puts a value in a field of the solution row as the editor's controls do, its rules
  // running; a value equal to the current one is left alone. True when it changed.
  bool AlterarCampo(const char* campo, const QVariant& valor);

  void setStatus(int value);
  void setCliProdAtual(bool value);
  void setCliProdTodos(bool value);

  // What the optimisation reads, in the editor's order.
  ModelInput modelInput() const;
  const OptimTimings& timings() const { return m_timings; }
  bool calculando() const { return m_calculando; }

signals:
  // The solution row changed (status, flags, totals): captions and totals follow it.
  void formChanged();
  // A rule or requirement row was written to the database (warning panels follow it).
  void rfpPosted();
  void rfnPosted();

private:
  void criarDataSets();
  void ligarRegras();
  void abrirDataSets();
  void novaSolucao(TNDataSet& ds);
  void antesDeGravar(TNDataSet& ds);
  void validarNome(TNField& f);
  void copiarTermosCliente(TNField& f);
  void lerIcp();
  void aplicar(TNSimpleDataSet& ds);
  void novaTransacao();
  void editarForm();
  void setFormValue(const char* field, const QVariant& value);
  void emTransacao(const std::function<void()>& f);
  void gravarResultados(const BuiltModel& m, double objetivo);
  // Stores an optimisation in one transaction; conferir runs first inside it.
  void gravarOtimizacao(const BuiltModel& m, const SolveOutcome& r, const std::function<void()>& conferir);
  void Atualizar_Prod_Interno(bool reprecificar = true);
  // A batch step that optimises keeps its row changes for the write of the results: the
  // rows were read in the transaction that will write them.
  bool escritasComOsResultados() const;
  void recalcularInterno();
  // The recalculated detail rows kept aside and put back as they were read; written later.
  void adiarLinhasRecalculadas();
  void gravarRecalculoAdiado();
  struct LinhaAdiada {
    TNSimpleDataSet* ds;
    const char* chave;
    QVariant id;
    std::vector<std::pair<QString, QVariant>> valores;
  };

  QSqlDatabase m_db;
  Prompter& m_prompter;
  bool m_visible = false;
  QString m_dirTemp;
  double m_cotConfig = 1.0;
  bool m_cotConfigDefinida = true;
  int m_formId = 0;
  // The transaction the rows were read in (0: none open then); see Otimizar.
  quint64 m_transacaoLeitura = 0;
  bool m_calculando = false;
  bool m_regrasLigadas = false;
  bool m_registroLigado = false;
  std::unique_ptr<TNSimpleDataSet> m_sdForm, m_cdsRFP, m_sdRFN, m_sdRFPN1;
  std::unique_ptr<KeyedUpdater> m_updForm, m_updRFP, m_updRFN;
  std::vector<std::pair<int, int>> m_icp;
  mutable QHash<std::pair<int, int>, double> m_comp;
  mutable bool m_compValido = false;
  OptimTimings m_timings;
  double m_tempoLimite = 0.0;
  std::atomic<bool> m_cancelar{false};
  bool m_semProva = false;
  bool m_recalculoAdiado = false;
  bool m_semGravarLinhas = false; // detail rows posted are not written at once
  bool m_gravandoResultados = false;
  std::vector<LinhaAdiada> m_adiadas;
};

} // namespace qv
