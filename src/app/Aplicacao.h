#pragma once

#include "app/QtPrompter.h"
#include "frame/AppEnvironment.h"
#include "frame/Tdtm.h"
#include "framework/TNContexto.h"
#include "solutions/ui/AmbienteSolucoes.h"

#include <QLocale>
#include <QStringList>
#include <memory>

namespace qv {

class SolverBackend;
class TfrmMenu;

// The program, composed once: folders and settings, the data module with its dictionary
// and the one prompter, the context every window reaches, the solution windows' optimiser
// and the main window. The program and the program-level tests build it the same way;
// nothing reaches a window through anything else. Needs the application object.
class Aplicacao {
public:
  Aplicacao(const QString& appDir, const QStringList& argumentos, SolverBackend& otimizador);
  ~Aplicacao();
  Aplicacao(const Aplicacao&) = delete;
  Aplicacao& operator=(const Aplicacao&) = delete;

  // The text naming the program and its optimiser, as the error reports show it.
  static QString nomePrograma(const SolverBackend& otimizador);
  // The locale the program formats and reads with, given the system's.
  static QLocale localePrograma(const QLocale& sistema);

  AppEnvironment& env() { return m_env; }
  Tdtm& dtm() { return *m_dtm; }
  QtPrompter& prompter() { return m_prompter; }
  const TNContexto& contexto() const { return *m_ctx; }
  TfrmMenu& frmMenu() { return *m_frmMenu; }

  // Closes the connection now (before any exit path can shut the engine down under it).
  void fecharBanco();

private:
  void ligarCorreio();

  AppEnvironment m_env;
  QtPrompter m_prompter;
  std::unique_ptr<Tdtm> m_dtm;
  std::unique_ptr<TNContexto> m_ctx;
  AmbienteSolucoes m_solucoes;
  std::unique_ptr<TfrmMenu> m_frmMenu;
};

} // namespace qv
