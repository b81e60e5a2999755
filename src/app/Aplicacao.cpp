/*
 * Builds and tears down the program's one object graph, in declaration order: environment (locale
 * first, then settings), data module, context, solution-window callbacks, then the main window.
 * Most wiring is done with lambdas that capture this, so settings and the connection are read when
 * a callback runs, not when it is built. The destructor clears the callbacks that reach the window
 * before destroying it.
 */
#include "app/Aplicacao.h"

#include "app/ErrorReporter.h"
#include "app/TdlgConfig.h"
#include "app/TdlgMail.h"
#include "app/TfrmMenu.h"
#include "engine/SolverBackend.h"
#include "exports/ui/PlanilhaDaLista.h"
#include "framework/NdlgLista.h"
#include "masterdata/ui/TfchCli.h"
#include "masterdata/ui/TfchSelCliProd.h"
#include "masterdata/ui/TfchUsr.h"
#include "reports/solucoes/ui/TdlgRptForm.h"

#include <QApplication>
#include <QLocale>

namespace qv {

QLocale Aplicacao::localePrograma(const QLocale& sistema) {
  return AppEnvironment::localePrograma(sistema);
}

namespace {

// The locale comes first: the settings are read in it.
AppEnvironment iniciarAmbiente(const QString& appDir, const QStringList& argumentos) {
  QLocale::setDefault(Aplicacao::localePrograma(QLocale::system()));
  return AppEnvironment::init(appDir, argumentos);
}

} // namespace

QString Aplicacao::nomePrograma(const SolverBackend& otimizador) {
  return QStringLiteral("Quorvane %1 (%2)")
      .arg(QLatin1String(TfrmMenu::kVersao), QString::fromStdString(otimizador.name()));
}

// The context asks the data module for its connection at each call, and the rate and time limit
// are read from settings at each call, so a reconnection or a changed setting needs no rebuilding.
Aplicacao::Aplicacao(const QString& appDir, const QStringList& argumentos, SolverBackend& otimizador)
    : m_env(iniciarAmbiente(appDir, argumentos)),
      m_dtm(std::make_unique<Tdtm>(m_env.folders, m_env.settings, m_prompter, m_env.debug)),
      m_ctx(std::make_unique<TNContexto>([this] { return m_dtm->sqlCon(); }, m_dtm->Dic(), m_prompter)),
      m_solucoes{otimizador,
                 m_env.folders.dirTemp,
                 [this] { return m_env.settings.CotDolar; },
                 [this] { return static_cast<double>(m_env.settings.TempoLimite); },
                 [this] { TfchUsrClass(*m_ctx).List(); },
                 [this](int cliId, QWidget* parent) { return TfchSelCliProd::exb(*m_ctx, cliId, parent); }} {
  m_ctx->chavePlanilha = m_env.settings.chavePlanilha();
  m_ctx->exportarPlanilha = [this](TNdlgLista& lista) {
    ErrorReporter::guard([&] { PlanilhaDaLista(m_env.folders.dirUsuario).exportar(lista); }, &lista);
  };
  // An unusable configured rate, or one the user never set, is never offered to a solution.
  m_solucoes.cotDolarDefinida = [this] { return m_env.settings.cotDolarDefinida(); };
  // A new rate is saved to the settings at once; the caption is refreshed only while the main
  // window exists.
  m_solucoes.definirCotDolar = [this](double cot) {
    m_env.settings.definirCotDolar(cot);
    m_env.settings.Salvar();
    if (m_frmMenu)
      m_frmMenu->AtualizarCaptionCotacao();
  };
  m_solucoes.listaClientes = [this] { TfchCliClass(*m_ctx).List(); };
  m_solucoes.relatorioAnalitico = [this](int formId, QWidget* parent) { ExbRptForm(*m_ctx, {formId}, parent); };
  m_ctx->registrar(m_solucoes);
  m_frmMenu = std::make_unique<TfrmMenu>(*m_dtm, m_env.settings, *m_ctx,
                                         QString::fromStdString(otimizador.caption()));
  m_prompter.setParent(m_frmMenu.get());
  // The caption is refreshed after each connection; the check covers any connection made while no
  // window exists.
  m_dtm->afterConnect = [this] {
    if (m_frmMenu)
      m_frmMenu->AjusteCaption();
  };
  ligarCorreio();
}

// Windows that send a file by e-mail reach the data module through the context; its
// dialogs open over the window that asked.
void Aplicacao::ligarCorreio() {
  m_ctx->registrar(*m_dtm);
  m_solucoes.enviarArquivo = [this](const QString& arquivo) { m_dtm->MailArq(arquivo); };
  // Chosen at each call: the active modal window if there is one, else the main window, so mail
  // dialogs open above the dialog that asked.
  const auto janela = [this]() -> QWidget* {
    QWidget* ativa = QApplication::activeModalWidget();
    return ativa ? ativa : m_frmMenu.get();
  };
  m_dtm->configurarCorreio = [this, janela] {
    return TdlgConfig::Exb(m_env.settings, TPagConfig::pgcfgMail, janela());
  };
  m_dtm->pedirCorreio = [janela](MensagemCorreio& msg) { return TdlgMail::Exb(msg, janela()); };
}

Aplicacao::~Aplicacao() {
  // The window goes before the data module, which saves the trace of a "-debug" run.
  m_dtm->afterConnect = nullptr;
  m_dtm->configurarCorreio = nullptr;
  m_dtm->pedirCorreio = nullptr;
  m_frmMenu.reset();
  m_prompter.setParent(nullptr);
}

void Aplicacao::fecharBanco() {
  m_dtm->close();
}

} // namespace qv
