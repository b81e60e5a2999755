/*
 * Builds the main window: a three-tab ribbon above a logo area, and a status bar with the company
 * and a rate warning. Each command is a QAction made by comando and placed in the ribbon. abrirCom
 * gives a command its icon, shows it and connects it; comandoFuturo commands that abrirCom does
 * not reach stay hidden. Every command runs its work through executar. The first show defers
 * FormShow to the event loop, and FormShow fills the version, company, captions and start-up
 * warnings.
 */
#include "app/TfrmMenu.h"

#include "app/ErrorReporter.h"
#include "app/LogoView.h"
#include "app/Ribbon.h"
#include "app/TdlgConfig.h"
#include "app/TdlgSobre.h"
#include "app/TfrmAjuda.h"
#include "data/Prompter.h"
#include "exports/ui/TdtmExpCliForm_OsvikSAP.h"
#include "exports/ui/TdtmRptCliForm.h"
#include "frame/Settings.h"
#include "frame/CopiaSeguranca.h"
#include "frame/SqlTrace.h"
#include "frame/Tdtm.h"
#include "framework/TNdlgProgresso.h"
#include "masterdata/ui/TdlgConvUnid.h"
#include "masterdata/ui/TfchCli.h"
#include "masterdata/ui/TfchEmp.h"
#include "masterdata/ui/TfchForn.h"
#include "masterdata/ui/TfchGrpProd.h"
#include "masterdata/ui/TfchNutr.h"
#include "masterdata/ui/TfchProd.h"
#include "masterdata/ui/TfchUsr.h"
#include "reports/biblioteca/ui/ExbRptBiblioteca.h"
#include "reports/biblioteca/ui/TdlgRptForn.h"
#include "reports/biblioteca/ui/TdlgRptProd.h"
#include "reports/solucoes/ui/TdlgRptForm.h"
#include "solutions/ui/TfchForm.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// Tab names given both to the Ribbon constructor and to every addCommand, so a command lands on a
// tab only when the strings match exactly.
const QString kPrincipal = QStringLiteral("Principal");
const QString kRelatorios = QStringLiteral("Relatórios");
const QString kFerramentas = QStringLiteral("Ferramentas e Ajuda");

QString semAtalho(QString caption) {
  // Drops every '&' mnemonic marker, so "&Clientes / Grupos" becomes "Clientes / Grupos" for the
  // screen tip.
  return caption.remove('&');
}

} // namespace

TfrmMenu::TfrmMenu(Tdtm& dtm, Settings& settings, const TNContexto& ctx, const QString& otimizador,
                   QWidget* parent)
    : QMainWindow(parent), TNComContexto(ctx), m_dtm(dtm), m_settings(settings), m_prompter(ctx.prompter()),
      m_otimizador(otimizador) {
  setObjectName(QStringLiteral("frmMenu"));
  setWindowTitle(QStringLiteral("Quorvane"));
  setWindowIcon(QIcon(QStringLiteral(":/quorvane/emblem.svg")));
  setMinimumSize(600, 570);
  m_ribbon = new Ribbon({kPrincipal, kRelatorios, kFerramentas}, this);
  // The commands need the ribbon, so the ribbon is created first and added to the layout only
  // after it is filled.
  criarComandos();
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlCentral"));
  central->setStyleSheet(QStringLiteral("#pnlCentral { background: white; }"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_ribbon);
  layout->addWidget(criarAreaLogo(), 1);
  setCentralWidget(central);
  m_empresa = new QLabel(this);
  m_empresa->setObjectName(QStringLiteral("stbPanel0"));
  statusBar()->setObjectName(QStringLiteral("stb"));
  // Stretch 1 gives the company label the spare width; the rate label is a permanent widget at the
  // right end.
  statusBar()->addWidget(m_empresa, 1);
  m_cotacao = new QLabel(this);
  m_cotacao->setObjectName(QStringLiteral("stbCotacao"));
  statusBar()->addPermanentWidget(m_cotacao);
  // The window opens on the tools and help tab.
  m_ribbon->setCurrentTab(kFerramentas);
  resize(900, 640);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    // The 900×640 size is reduced to fit the available area. For example, an available 1280×600
    // gives 900×600, which is then centred.
    resize(std::min(width(), avail.width()), std::min(height(), avail.height()));
    move(avail.center() - rect().center());
  }
}

TfrmMenu::~TfrmMenu() = default;

QAction* TfrmMenu::comando(const char* name, const QString& caption, const QString& hint, const char* icon) {
  auto* a = new QAction(caption, this);
  a->setObjectName(QLatin1String(name));
  a->setStatusTip(hint);
  // The screen tip: the caption as its header, the hint as its text.
  a->setToolTip(
      hint.isEmpty()
          ? QStringLiteral("<b>%1</b>").arg(semAtalho(caption).toHtmlEscaped())
          : QStringLiteral("<b>%1</b><br/>%2").arg(semAtalho(caption).toHtmlEscaped(), hint.toHtmlEscaped()));
  if (icon)
    a->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(icon))));
  // Added to the window so that its shortcut works anywhere in it, and as a child so that action()
  // can find it by object name.
  addAction(a);
  return a;
}

// A command of the ribbon in its place; one whose window the program does not have yet
// is hidden, so that groups keep their order as windows arrive.
QAction* TfrmMenu::comandoFuturo(const char* name, const QString& caption, const QString& hint,
                                 const QString& tab, const QString& group, bool large, bool separatorBefore) {
  QAction* a = comando(name, caption, hint, nullptr);
  m_ribbon->addCommand(tab, group, a, large, separatorBefore);
  // Hidden here; abrirCom later shows the command and gives it its icon.
  a->setVisible(false);
  return a;
}

void TfrmMenu::criarComandos() {
  const QString grpPrincipal = QStringLiteral("Principal");
  const QString grpMatPrm = QStringLiteral("Matérias Primas e Nutrientes");
  const QString grpOutros = QStringLiteral("Outros");
  QAction* cli = comandoFuturo("actCli", QStringLiteral("&Clientes / Grupos"),
                QStringLiteral("Cadastro de clientes e grupos de soluções"), kPrincipal, grpPrincipal);
  // Solutions already has its icon, so it is placed and connected directly instead of through
  // comandoFuturo and abrirCom.
  QAction* form = comando("actForm", QStringLiteral("&Soluções"), QStringLiteral("Cadastro de soluções"),
                          "applications-office");
  m_ribbon->addCommand(kPrincipal, grpPrincipal, form, false);
  QAction* nutr = comandoFuturo("actNutr", QStringLiteral("&Nutrientes"),
                                QStringLiteral("Cadastro de nutrientes"), kPrincipal, grpMatPrm);
  QAction* grpNutr = comandoFuturo("actGrpNutr", QStringLiteral("&Grupos de Nutrientes"),
                                   QStringLiteral("Cadastro de grupos de nutrientes"), kPrincipal, grpMatPrm);
  QAction* forn = comandoFuturo("actForn", QStringLiteral("&Fornecedores"),
                                QStringLiteral("Cadastro de fornecedores de matérias-primas"), kPrincipal,
                                grpMatPrm, false, true);
  QAction* matPrm = comandoFuturo("actMatPrm", QStringLiteral("&Matérias Primas"),
                                  QStringLiteral("Cadastro de matérias-primas"), kPrincipal, grpMatPrm);
  QAction* gruposProd =
      comandoFuturo("actGrpMatPrm", QStringLiteral("G&rupos de Matérias Primas"),
                    QStringLiteral("Cadastro de grupos de matérias-primas"), kPrincipal, grpMatPrm);
  QAction* usr = comandoFuturo("actUsr", QStringLiteral("&Usuários"), QStringLiteral("Cadastro de usuários"),
                               kPrincipal, grpOutros);
  QAction* emp = comandoFuturo("actEmp", QStringLiteral("&Empresa"), QStringLiteral("Cadastro da empresa"),
                               kPrincipal, grpOutros);
  // The caption is the optimiser name, with no hint; FormShow sets the same text again.
  QAction* testes = comando("actTestes", m_otimizador, {}, "applications-science");
  m_ribbon->addCommand(kPrincipal, grpOutros, testes, false, true);
  QAction* cot = comando("actCot", QStringLiteral("&Atualizar Cotação"),
                         QStringLiteral("Atualizar a cotação do dólar"), "accessories-calculator");
  m_ribbon->addCommand(kPrincipal, QStringLiteral("Cotação"), cot, true);

  const QString grpForn = QStringLiteral("Fornecedores");
  const QString grpProd = QStringLiteral("Matérias Primas");
  const QString grpSol = QStringLiteral("Soluções");
  QAction* rptForn = comandoFuturo("actRptForn", QStringLiteral("&Fornecedores"), QStringLiteral("Listagem de Fornecedores"),
                kRelatorios, grpForn);
  QAction* rptFornProd = comandoFuturo("actRptForn_Prod", QStringLiteral("F&ornecedores e Matérias Primas"),
                QStringLiteral("Listagem de Fornecedores e Matérias Primas"), kRelatorios, grpForn);
  QAction* rptProd = comandoFuturo("actRptProd", QStringLiteral("&Matérias Primas da Biblioteca"),
                QStringLiteral("Listagem de Matérias Primas da Biblioteca"), kRelatorios, grpProd);
  QAction* rptCliProd = comandoFuturo("actRptCliProd", QStringLiteral("M&atérias Primas do Cliente"),
                QStringLiteral("Listagem de Matérias Primas do Cliente"), kRelatorios, grpProd);
  QAction* rptForm = comandoFuturo("actRptForm", QStringLiteral("&Relatório de Soluções"), {}, kRelatorios, grpSol);
  QAction* xlsCliSol = comandoFuturo("actXlsCliSol", QStringLiteral("&Soluções do Cliente"),
                                     QStringLiteral("Planilha de Soluções do Cliente"), kRelatorios, grpSol);
  QAction* xlsCliSolOsvik = comandoFuturo("actXlsCliSol_Osvik", QStringLiteral("Sol&uções do Cliente - Osvik"), {},
                                          kRelatorios, grpSol);
  QAction* rptLstNutr = comandoFuturo("actRptLstForm_Nutr", QStringLiteral("S&oluções com Composição Nutricional"),
                QStringLiteral("Listagem de Soluções com Composição Nutricional"), kRelatorios, grpSol, false,
                true);
  QAction* rptLstProd = comandoFuturo("actRptLstForm_Prod", QStringLiteral("So&luções com Composição de Matérias Primas"),
                QStringLiteral("Listagem de Soluções com Composição de Matérias Primas"), kRelatorios,
                grpSol);

  QAction* config = comando("actConfig", QStringLiteral("&Configurações"),
                            QStringLiteral("Configurações do Quorvane"), "preferences-system");
  m_ribbon->addCommand(kFerramentas, QStringLiteral("Ferramentas"), config, true);
  QAction* convUnid = comandoFuturo("actConvUnid", QStringLiteral("C&onversão de Unidades"),
                                    QStringLiteral("Tabela de conversão de unidades"), kFerramentas,
                                    QStringLiteral("Ferramentas"));
  QAction* backupDB = comandoFuturo("actBackupDB", QStringLiteral("&Backup"),
                                    QStringLiteral("Backup do Banco de Dados"), kFerramentas,
                                    QStringLiteral("Banco de Dados"), true);
  QAction* restoreDB = comandoFuturo("actRestoreDB", QStringLiteral("&Restaurar"),
                                     QStringLiteral("Restaurar Banco de Dados"), kFerramentas,
                                     QStringLiteral("Banco de Dados"));
  QAction* expSap = comandoFuturo("actExpCliForm_OsvikSAP", QStringLiteral("Lista Técnica Osvik SAP"),
                                  QStringLiteral("Exportação de Lista Técnica para Osvik SAP"), kFerramentas,
                                  QStringLiteral("Integração"));
  QAction* ajuda = comando("actAjuda", QStringLiteral("&Ajuda do Quorvane"),
                           QStringLiteral("Ajuda do Quorvane"), "help-browser");
  ajuda->setShortcut(QKeySequence::HelpContents);
  m_ribbon->addCommand(kFerramentas, QStringLiteral("Ajuda"), ajuda, true);
  QAction* sobre = comando("actSobre", QStringLiteral("&Sobre"),
                           QStringLiteral("Sobre os autores do Quorvane"), "help-about");
  m_ribbon->addCommand(kFerramentas, QStringLiteral("Ajuda"), sobre, false);
  // Leaving is only in the ribbon's application menu, not on any tab.
  QAction* sair = comando("actSair", QStringLiteral("&Sair"), {}, "application-exit");
  m_ribbon->applicationMenu()->addAction(sair);
  m_ribbon->setHelpAction(ajuda);

  connect(form, &QAction::triggered, this,
          [this] { executar([this] { TfchFormClass(contexto()).List(); }); });
  // Each trigger builds a new list object from the current context, so nothing is kept between
  // uses.
  abrirCom(cli, "address-book-new", [this] { TfchCliClass(contexto()).List(); });
  abrirCom(nutr, "document-properties", [this] { TfchNutrClass(contexto()).List(); });
  abrirCom(grpNutr, "preferences-desktop-theme", [this] { TfchGrpNutrClass(contexto()).List(); });
  abrirCom(matPrm, "emblem-package", [this] { TfchProdClass(contexto()).List(); });
  abrirCom(gruposProd, "folder-new", [this] { TfchGrpProdClass(contexto()).List(); });
  abrirCom(convUnid, "accessories-calculator", [this] { TdlgConvUnid::Exb(contexto(), false, this); });
  abrirCom(expSap, "document-send",
           [this] { TdtmExpCliForm_OsvikSAP(contexto(), m_settings.SAP_Dir, this).Exb(); });
  // Each trigger also builds a new CopiaSeguranca, with new progress callbacks.
  abrirCom(backupDB, "document-save", [this] { copiaSeguranca().actBackupDB(); });
  abrirCom(restoreDB, "document-revert", [this] { copiaSeguranca().actRestoreDB(); });
  abrirCom(forn, "contact-new", [this] { TfchFornClass(contexto()).List(); });
  abrirCom(usr, "system-users", [this] { TfchUsrClass(contexto()).List(); });
  // The status bar shows the company: read again once its list closes.
  abrirCom(emp, "user-info", [this] {
    TfchEmpClass(contexto()).List();
    Mostrar_Empresa();
  });
  abrirCom(rptForn, "format-justify-left", [this] { ExbRptForn(contexto(), false, 0, this); });
  abrirCom(rptFornProd, "document-print-preview", [this] { TdlgRptForn::Exb(contexto(), this); });
  abrirCom(rptProd, "document-print-preview", [this] { TdlgRptProd::Exb(contexto(), this); });
  abrirCom(rptCliProd, "document-print-preview", [this] { TdlgRptCliProd::Exb(contexto(), 0, this); });
  abrirCom(rptForm, "document-print-preview", [this] { TdlgRptForm::Exb(contexto(), this); });
  abrirCom(rptLstNutr, "format-justify-left", [this] { TdlgRptLstForm_Nutr::Exb(contexto(), this); });
  abrirCom(rptLstProd, "format-justify-left", [this] { TdlgRptLstForm_Prod::Exb(contexto(), this); });
  abrirCom(xlsCliSol, "document-save-as", [this] {
    // The user folder and the rate are read when the command is triggered, so a rate just updated
    // is used.
    TdtmRptCliForm(contexto(), m_dtm.folders().dirUsuario, m_settings.CotDolar, this).Exb();
  });
  abrirCom(xlsCliSolOsvik, "document-save-as", [this] {
    TdtmRptCliForm(contexto(), m_dtm.folders().dirUsuario, m_settings.CotDolar, this).Exb_Osvik();
  });
  connect(testes, &QAction::triggered, this, [this] { executar([this] { actTestesExecute(); }); });
  connect(cot, &QAction::triggered, this, [this] { executar([this] { actCotExecute(); }); });
  connect(config, &QAction::triggered, this, [this] { executar([this] { actConfigExecute(); }); });
  connect(ajuda, &QAction::triggered, this, [this] { executar([this] { actAjudaExecute(); }); });
  connect(sobre, &QAction::triggered, this, [this] { executar([this] { actSobreExecute(); }); });
  // Leaving only closes the window; it does not go through executar.
  connect(sair, &QAction::triggered, this, &QWidget::close);
}

QWidget* TfrmMenu::criarAreaLogo() {
  auto* area = new QWidget(this);
  // Filled with the version in FormShow.
  m_versao = new QLabel(QStringLiteral("Versão:"), area);
  m_versao->setObjectName(QStringLiteral("stxVersao"));
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(16);
  f.setBold(true);
  m_versao->setFont(f);
  m_versao->setStyleSheet(QStringLiteral("color: #37474F;"));
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->addWidget(m_versao, 0, Qt::AlignLeft | Qt::AlignTop);
  // Stretch 1: the logo takes all the height left under the version label.
  layout->addWidget(new LogoView(QStringLiteral(":/quorvane/logo.svg"), area), 1);
  return area;
}

// A command whose window the program now has: shown in its place and connected.
void TfrmMenu::abrirCom(QAction* action, const char* icon, const std::function<void()>& work) {
  action->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(icon))));
  action->setVisible(true);
  // The lambda captures `work` by value, so the function the caller passed may be a temporary.
  connect(action, &QAction::triggered, this, [this, work] { executar(work); });
}

void TfrmMenu::executar(const std::function<void()>& work) {
  // Every command's work goes through ErrorReporter::guard with this window.
  ErrorReporter::guard(work, this);
}

void TfrmMenu::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // FormShow runs only on the first show, not when the window is restored or shown again.
  if (m_mostrado)
    return;
  m_mostrado = true;
  // After the window has painted, so a question about the database appears over it.
  QTimer::singleShot(0, this, &TfrmMenu::FormShow);
}

void TfrmMenu::FormShow() {
  m_versao->setText(QStringLiteral("Versão: %1").arg(QLatin1String(kVersao)));
  // Goes through executar because the company query runs SQL.
  executar([this] { Mostrar_Empresa(); });
  AjusteCaption();
  AtualizarCaptionCotacao();
  action(QStringLiteral("actTestes"))->setText(m_otimizador);
  // Each warning the settings collected while loading is shown once, in order.
  for (const QString& aviso : m_settings.avisos())
    m_prompter.warning(aviso);
  // An unusable rate in the file was told above.
  if (!m_settings.cotDolarDefinida() && !m_settings.cotDolarInvalida())
    m_prompter.warning(QStringLiteral("%1 Defina-a em \"Atualizar Cotação\"; até lá os custos em dólar valem "
                                      "R$ %2 nas novas soluções, e antes de otimizar uma solução com "
                                      "matérias-primas em dólar o Quorvane pede a cotação.")
                           .arg(QString::fromUtf8(kCotacaoNaoDefinida),
                                QLocale().toString(m_settings.CotDolar, 'f', 2)));
}

void TfrmMenu::Mostrar_Empresa() {
  QSqlQuery q(m_dtm.sqlCon());
  Sql::execOrThrow(
      q, QStringLiteral("select\n  Emp_RS, Emp_Cidade, Emp_UF, Emp_Logo\nfrom Emp\norder by Emp_Id"));
  QString rs, cidade, uf;
  if (q.next()) {
    rs = q.value(0).toString();
    cidade = q.value(1).toString();
    uf = q.value(2).toString();
  }
  // With no company row, the label shows only the two separators.
  m_empresa->setText(rs + QStringLiteral(" - ") + cidade + QStringLiteral(" - ") + uf);
}

QString TfrmMenu::empresa() const {
  return m_empresa->text();
}

void TfrmMenu::AjusteCaption() {
  m_ribbon->setDocumentName(m_dtm.databaseReference());
}

void TfrmMenu::AtualizarCaptionCotacao() {
  QAction* cot = action(QStringLiteral("actCot"));
  // Two lines and four decimals; for example, 5.4321 shows in full in the default locale, although
  // the dialog edits only two decimals.
  cot->setText(QStringLiteral("Dolar: R$ %1\nAtualizar Cotação").arg(QLocale().toString(m_settings.CotDolar, 'f', 4)));
  // The caption shows the stored default like any rate: its tip and the status bar say
  // that nobody set it.
  const bool definida = m_settings.cotDolarDefinida();
  // Rebuilt from the status tip on each update, so the note about an undefined rate is never added
  // twice.
  const QString dica = QStringLiteral("<b>Atualizar Cotação</b><br/>%1").arg(cot->statusTip().toHtmlEscaped());
  cot->setToolTip(definida ? dica
                           : dica + QStringLiteral("<br/><i>%1</i>")
                                        .arg(QString::fromUtf8(kCotacaoNaoDefinida).toHtmlEscaped()));
  m_cotacao->setText(definida ? QString() : QString::fromUtf8(kCotacaoNaoDefinida));
  // The status bar label is shown only while the rate is undefined.
  m_cotacao->setVisible(!definida);
}

QAction* TfrmMenu::action(const QString& name) const {
  // Looks the action up by the object name that comando gave it.
  return findChild<QAction*>(name);
}

// Backup and restore show their progress in the window's progress dialog, with the
// hourglass while it is up.
CopiaSeguranca TfrmMenu::copiaSeguranca() {
  // The three callbacks share one pointer, so the dialog that inicio creates is the one that
  // posicao moves and fim deletes. The QPointer turns null if the dialog is deleted elsewhere.
  auto dlg = std::make_shared<QPointer<TNdlgProgresso>>();
  CopiaSeguranca::Andamento andamento;
  andamento.inicio = [this, dlg](const QString& legenda) {
    // Pushes one wait cursor, which fim pops, so inicio and fim must come in pairs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    *dlg = new TNdlgProgresso(legenda, false, this);
    (*dlg)->setMaximo(100);
    (*dlg)->show();
    // Lets the dialog paint while user input is kept out.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  andamento.posicao = [dlg](int posicao) {
    if (!*dlg)
      return;
    (*dlg)->setPosicao(posicao);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  andamento.fim = [dlg] {
    // Deleting a null pointer does nothing, so fim still pops the cursor when the dialog is
    // already gone.
    delete dlg->data();
    QApplication::restoreOverrideCursor();
  };
  return CopiaSeguranca(m_dtm, m_settings, m_prompter, std::move(andamento));
}

void TfrmMenu::actCotExecute() {
  // The caption changes only when the dialog was confirmed and saved.
  if (TdlgConfig::Exb(m_settings, TPagConfig::pgcfgIndFin, this))
    AtualizarCaptionCotacao();
}

void TfrmMenu::actConfigExecute() {
  // The mail page opens first, but the rate page can also be edited there, so its caption is
  // refreshed too.
  if (TdlgConfig::Exb(m_settings, TPagConfig::pgcfgMail, this))
    AtualizarCaptionCotacao();
}

void TfrmMenu::actTestesExecute() {
  m_prompter.information(m_otimizador);
}

void TfrmMenu::actAjudaExecute() {
  const QString dirHelp = m_dtm.folders().dirHelp;
  // A missing help folder gets a warning instead of an empty window.
  if (TfrmAjuda::indice(dirHelp).isEmpty()) {
    m_prompter.warning(QStringLiteral("A ajuda não foi encontrada na pasta \"%1\".").arg(dirHelp));
    return;
  }
  // One help window at a time: it is built only when m_ajuda holds none, and it deletes itself
  // when closed.
  if (!m_ajuda) {
    m_ajuda = new TfrmAjuda(dirHelp, this);
    m_ajuda->setAttribute(Qt::WA_DeleteOnClose);
  }
  // A help window that is already open is brought to the front, still on the page it was showing.
  m_ajuda->show();
  m_ajuda->raise();
  m_ajuda->activateWindow();
}

void TfrmMenu::actSobreExecute() {
  TdlgSobre::Exb(m_otimizador, this);
}

} // namespace qv
