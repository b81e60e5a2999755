#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace qv {

class SolverBackend;

// What the solution windows need from the program beyond the connection, dictionary and
// prompter of their context: the optimiser it links, the temporary folder of the model
// files and the configured exchange rate. The start-up registers it with the context.
struct AmbienteSolucoes {
  SolverBackend& otimizador;
  QString dirTemp;
  std::function<double()> cotDolar;
  std::function<double()> tempoLimite; // seconds for a whole-number search
  // Opens the list of users (a register above these windows); the user lookup's extra
  // button shows only when it is set.
  std::function<void()> listaUsuarios;
  // Shows the choice of a client's library (a register above these windows); true when
  // the library changed. The raw-material rule dialog offers it only when it is set.
  std::function<bool(int cliId, QWidget* parent)> selecionarBibliotecaCliente;
  // Opens the list of clients; the client lookup's extra button shows only when it is set.
  std::function<void()> listaClientes;
  // Mails a file through the program's mail; the chart viewer offers mailing only when set.
  std::function<void(const QString& arquivo)> enviarArquivo;
  // Shows the analytic report of a stored solution (a report above these windows); the
  // results page offers "Analítico" only when it is set.
  std::function<void(int formId, QWidget* parent)> relatorioAnalitico;
  // Whether the user has set the configured rate; unset (empty: set), it is never offered
  // to a solution, and an editor about to optimise a solution priced in dollars asks for it.
  std::function<bool()> cotDolarDefinida;
  // Keeps a rate the user gave as the configured one (settings file, ribbon caption).
  std::function<void(double)> definirCotDolar;
};

} // namespace qv
