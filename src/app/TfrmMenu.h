#pragma once

#include "framework/TNConfig.h"
#include "framework/TNContexto.h"

#include <QMainWindow>
#include <QPointer>

class QLabel;

namespace qv {

class CopiaSeguranca;
class Prompter;
class Ribbon;
class Settings;
class Tdtm;
class TfrmAjuda;

// The main window: the ribbon of commands, the logo with the version and the status
// bar naming the company. Closing it ends the program.
class TfrmMenu : public QMainWindow, public TNComContexto {
  Q_OBJECT
public:
  static constexpr const char* kVersao = "1.4.6";
  static constexpr const char* kCotacaoNaoDefinida = "A cotação do dólar ainda não foi definida.";

  TfrmMenu(Tdtm& dtm, Settings& settings, const TNContexto& ctx, const QString& otimizador,
           QWidget* parent = nullptr);
  ~TfrmMenu() override;

  // The ribbon's document name := the reference of the open database.
  void AjusteCaption();
  // The status bar := the first company's name, city and state.
  void Mostrar_Empresa();
  void AtualizarCaptionCotacao();
  // What the window does when it first shows (also callable by tests).
  void FormShow();

  QAction* action(const QString& name) const;
  Ribbon* ribbon() const { return m_ribbon; }
  QString empresa() const;
  TNConfig& NConfig1() { return m_nconfig; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void criarComandos();
  QAction* comando(const char* name, const QString& caption, const QString& hint, const char* icon);
  void abrirCom(QAction* action, const char* icon, const std::function<void()>& work);
  QAction* comandoFuturo(const char* name, const QString& caption, const QString& hint, const QString& tab,
                         const QString& group, bool large = false, bool separatorBefore = false);
  QWidget* criarAreaLogo();
  void executar(const std::function<void()>& work);

  CopiaSeguranca copiaSeguranca();
  void actCotExecute();
  void actConfigExecute();
  void actTestesExecute();
  void actAjudaExecute();
  void actSobreExecute();

  Tdtm& m_dtm;
  Settings& m_settings;
  Prompter& m_prompter;
  QString m_otimizador;
  TNConfig m_nconfig;
  Ribbon* m_ribbon = nullptr;
  QLabel* m_versao = nullptr;
  QLabel* m_empresa = nullptr;
  QLabel* m_cotacao = nullptr; // says when the rate was never set
  QPointer<TfrmAjuda> m_ajuda;
  bool m_mostrado = false;
};

} // namespace qv
