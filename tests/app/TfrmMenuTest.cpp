/*
 * Tests the main window TfrmMenu on a UiProgram fixture. It covers each ribbon command's caption,
 * hint, tab, group and button size; what FormShow puts in the version, company, database and
 * dollar-rate caption; the warning while no rate has been set; the optimiser command; help; and a
 * database that will not open. Dialogs are answered through whenModal, registered before the
 * action that opens them. Messages the program sends to its prompter are read back from
 * prompter.shown().
 */
#include "ModalDriver.h"
#include "UiFixture.h"

#include "app/Ribbon.h"
#include "app/TdlgConfig.h"
#include "app/TfrmAjuda.h"
#include "app/TfrmMenu.h"
#include "solutions/ui/AmbienteSolucoes.h"
#include "solutions/ui/TlstForm.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct Menu {
  test::UiProgram program;
  TfrmMenu frm;

  // demo=false gives a database with no company data, as the status bar test shows. The optimiser
  // name becomes the actTestes caption. afterConnect recomputes the window caption after each
  // connection.
  explicit Menu(bool demo, const char* optimiser = "MOSEK")
      : program(demo), frm(*program.dtm, program.settings, *program.ctx, QLatin1String(optimiser)) {
    program.dtm->afterConnect = [this] { frm.AjusteCaption(); };
  }
  // The hook captures this, so it is cleared before frm and program are destroyed and cannot be
  // called on a dead window.
  ~Menu() { program.dtm->afterConnect = nullptr; }
};

// Answers the settings dialog: sets the rate and presses OK or Cancel.
void answerRate(double rate, bool ok) {
  // Must be called before the action that opens the settings dialog, since the handler has to be
  // waiting when the dialog becomes modal.
  test::whenModal<TdlgConfig>([rate, ok](TdlgConfig* dlg) {
    dlg->findChild<QDoubleSpinBox*>("edtCotDolar")->setValue(rate);
    auto* buttons = dlg->findChild<QDialogButtonBox*>("buttons");
    buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
  });
}

QString rateCaption(const char* rate) {
  // Expected actCot text. The rate is shown with four decimals and a comma, so 5.2 is passed as
  // "5,2000".
  return QStringLiteral("Dolar: R$ %1\nAtualizar Cotação").arg(QLatin1String(rate));
}

} // namespace

TEST(TfrmMenu, EveryCommandHasItsCaptionHintScreenTipAndPlace) {
  Menu m(true);
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    const char* tab; // empty: the application menu
    const char* group;
    bool large;
    bool visible = true; // false: the window comes with a later part of the program
  } cases[] = {
      {"actCli", "&Clientes / Grupos", "Cadastro de clientes e grupos de soluções", "Principal", "Principal",
       false},
      {"actForm", "&Soluções", "Cadastro de soluções", "Principal", "Principal", false},
      {"actNutr", "&Nutrientes", "Cadastro de nutrientes", "Principal", "Matérias Primas e Nutrientes",
       false},
      {"actGrpNutr", "&Grupos de Nutrientes", "Cadastro de grupos de nutrientes", "Principal",
       "Matérias Primas e Nutrientes", false},
      {"actForn", "&Fornecedores", "Cadastro de fornecedores de matérias-primas", "Principal",
       "Matérias Primas e Nutrientes", false},
      {"actMatPrm", "&Matérias Primas", "Cadastro de matérias-primas", "Principal",
       "Matérias Primas e Nutrientes", false},
      {"actGrpMatPrm", "G&rupos de Matérias Primas", "Cadastro de grupos de matérias-primas", "Principal",
       "Matérias Primas e Nutrientes", false},
      {"actUsr", "&Usuários", "Cadastro de usuários", "Principal", "Outros", false},
      {"actEmp", "&Empresa", "Cadastro da empresa", "Principal", "Outros", false},
      {"actTestes", "MOSEK", "", "Principal", "Outros", false},
      {"actCot", "&Atualizar Cotação", "Atualizar a cotação do dólar", "Principal", "Cotação", true},
      {"actRptForn", "&Fornecedores", "Listagem de Fornecedores", "Relatórios", "Fornecedores", false},
      {"actRptForn_Prod", "F&ornecedores e Matérias Primas", "Listagem de Fornecedores e Matérias Primas",
       "Relatórios", "Fornecedores", false},
      {"actRptProd", "&Matérias Primas da Biblioteca", "Listagem de Matérias Primas da Biblioteca",
       "Relatórios", "Matérias Primas", false},
      {"actRptCliProd", "M&atérias Primas do Cliente", "Listagem de Matérias Primas do Cliente", "Relatórios",
       "Matérias Primas", false},
      {"actRptForm", "&Relatório de Soluções", "", "Relatórios", "Soluções", false},
      {"actXlsCliSol", "&Soluções do Cliente", "Planilha de Soluções do Cliente", "Relatórios", "Soluções",
       false},
      {"actXlsCliSol_Osvik", "Sol&uções do Cliente - Osvik", "", "Relatórios", "Soluções", false},
      {"actRptLstForm_Nutr", "S&oluções com Composição Nutricional",
       "Listagem de Soluções com Composição Nutricional", "Relatórios", "Soluções", false},
      {"actRptLstForm_Prod", "So&luções com Composição de Matérias Primas",
       "Listagem de Soluções com Composição de Matérias Primas", "Relatórios", "Soluções", false},
      {"actConfig", "&Configurações", "Configurações do Quorvane", "Ferramentas e Ajuda", "Ferramentas",
       true},
      {"actConvUnid", "C&onversão de Unidades", "Tabela de conversão de unidades", "Ferramentas e Ajuda",
       "Ferramentas", false},
      {"actBackupDB", "&Backup", "Backup do Banco de Dados", "Ferramentas e Ajuda", "Banco de Dados", true},
      {"actRestoreDB", "&Restaurar", "Restaurar Banco de Dados", "Ferramentas e Ajuda", "Banco de Dados",
       false},
      {"actExpCliForm_OsvikSAP", "Lista Técnica Osvik SAP", "Exportação de Lista Técnica para Osvik SAP",
       "Ferramentas e Ajuda", "Integração", false},
      {"actAjuda", "&Ajuda do Quorvane", "Ajuda do Quorvane", "Ferramentas e Ajuda", "Ajuda", true},
      {"actSobre", "&Sobre", "Sobre os autores do Quorvane", "Ferramentas e Ajuda", "Ajuda", false},
      {"actSair", "&Sair", "", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QAction* a = m.frm.action(QLatin1String(c.name));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.hint));
    // The tooltip must hold the caption without its '&' mnemonic and the hint. An empty hint is
    // always contained.
    EXPECT_TRUE(a->toolTip().contains(QString::fromUtf8(c.caption).remove('&')));
    EXPECT_TRUE(a->toolTip().contains(QString::fromUtf8(c.hint)));
    EXPECT_EQ(m.frm.ribbon()->tabOf(a), QString::fromUtf8(c.tab));
    EXPECT_EQ(m.frm.ribbon()->groupOf(a), QString::fromUtf8(c.group));
    // An empty tab means the application menu, which has no ribbon button. Only ribbon commands
    // get the icon-size and hidden checks, with "large" meaning an icon wider than 16.
    if (*c.tab)
      EXPECT_EQ(m.frm.ribbon()->buttonOf(a)->iconSize().width() > 16, c.large);
    EXPECT_EQ(a->isVisible(), c.visible);
    if (*c.tab)
      EXPECT_EQ(m.frm.ribbon()->buttonOf(a)->isHidden(), !c.visible);
  }
  // Every command of the program, in the order of its table.
  QStringList nomes, esperados;
  // Only direct children count, in creation order. A new command therefore needs a row in the
  // table at the same position.
  for (const QAction* a : m.frm.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    nomes << a->objectName();
  for (const auto& c : cases)
    esperados << QLatin1String(c.name);
  EXPECT_EQ(nomes, esperados);
  // The window opens on the tools.
  EXPECT_EQ(m.frm.ribbon()->visibleTabs(), QStringList({"Principal", "Relatórios", "Ferramentas e Ajuda"}));
  EXPECT_EQ(m.frm.ribbon()->currentTab(), "Ferramentas e Ajuda");
  EXPECT_EQ(m.frm.windowTitle(), "Quorvane");
  EXPECT_EQ(m.frm.minimumSize(), QSize(600, 570));
}

TEST(TfrmMenu, FormShowFillsVersionCompanyDatabaseAndRate) {
  Menu m(true);
  m.program.settings.CotDolar = 5.2;
  // The rate was assigned directly, and it shows as "5,2000" in the caption.
  m.frm.FormShow();
  EXPECT_EQ(m.frm.findChild<QLabel*>("stxVersao")->text(), "Versão: 1.4.6");
  EXPECT_EQ(m.frm.empresa(), "Fertilizantes Horizonte Verde Ltda. - Rio Verde - GO");
  EXPECT_EQ(m.frm.ribbon()->documentName(), m.program.database.path());
  EXPECT_EQ(m.frm.action("actCot")->text(), rateCaption("5,2000"));
  // The version matched, so nothing was asked.
  EXPECT_TRUE(m.program.prompter.shown().isEmpty());
}

TEST(TfrmMenu, StatusBarWithoutCompanyShowsOnlyTheSeparators) {
  Menu m(false);
  m.frm.FormShow();
  // With no company, the three empty parts leave only the two " - " separators.
  EXPECT_EQ(m.frm.empresa(), " -  - ");
}

TEST(TfrmMenu, StatusBarShowsTheCompanyWithTheLowestKey) {
  Menu m(true);
  QSqlQuery q(m.program.database.db());
  // Emp_Id 0 is lower than the existing key. The status bar is expected to show this row's Emp_RS,
  // not its Emp_Nome, with city and state.
  ASSERT_TRUE(q.exec("insert into Emp (Emp_Id, Emp_Nome, Emp_RS, Emp_Cidade, Emp_UF) "
                     "values (0, 'Antes', 'Antes Ltda.', 'Goiânia', 'GO')"));
  m.frm.FormShow();
  EXPECT_EQ(m.frm.empresa(), "Antes Ltda. - Goiânia - GO");
}

TEST(TfrmMenu, RateCaptionFollowsAConfirmedDialogAndIgnoresACancelledOne) {
  Menu m(true);
  m.frm.FormShow();
  EXPECT_EQ(m.frm.action("actCot")->text(), rateCaption("1,0000"));

  answerRate(5.2, true);
  // actCot opens the settings dialog. Confirming 5.2 must update the caption, the settings in
  // memory and the ini file.
  m.frm.action("actCot")->trigger();
  EXPECT_EQ(m.frm.action("actCot")->text(), rateCaption("5,2000"));
  EXPECT_DOUBLE_EQ(m.program.settings.CotDolar, 5.2);
  Settings reread(m.program.folders.arqIni, m.program.folders.dirUsuario, {});
  reread.Ler();
  EXPECT_DOUBLE_EQ(reread.CotDolar, 5.2);

  answerRate(7.5, false);
  // Cancelling, here reached through actConfig, must leave the caption and rate at 5.2.
  m.frm.action("actConfig")->trigger();
  EXPECT_EQ(m.frm.action("actCot")->text(), rateCaption("5,2000"));
  EXPECT_DOUBLE_EQ(m.program.settings.CotDolar, 5.2);
}

// A rate nobody set: told once at start, in the rate's tip and in the status bar, until the
// user confirms one on its page, even the default itself.
TEST(TfrmMenu, AnUnsetRateIsToldUntilTheUserConfirmsOne) {
  Menu m(true);
  m.frm.FormShow();
  ASSERT_EQ(m.program.prompter.shown().size(), 1);
  EXPECT_EQ(m.program.prompter.shown()[0].kind, "warning");
  EXPECT_TRUE(m.program.prompter.shown()[0].text.startsWith("A cotação do dólar ainda não foi definida."));
  auto* barra = m.frm.findChild<QLabel*>("stbCotacao");
  ASSERT_NE(barra, nullptr);
  EXPECT_FALSE(barra->isHidden());
  EXPECT_TRUE(m.frm.action("actCot")->toolTip().contains("ainda não foi definida"));
  EXPECT_EQ(m.frm.action("actCot")->text(), rateCaption("1,0000"));
  // Confirming 1.0, the default itself, is enough to mark the rate as set.
  answerRate(1.0, true);
  m.frm.action("actCot")->trigger();
  EXPECT_TRUE(m.program.settings.cotDolarDefinida());
  EXPECT_TRUE(barra->isHidden());
  EXPECT_FALSE(m.frm.action("actCot")->toolTip().contains("ainda não foi definida"));
  // The record is cleared, so the check below sees only what the second FormShow asks.
  m.program.prompter.clearShown();
  m.frm.FormShow();
  EXPECT_TRUE(m.program.prompter.shown().isEmpty());
}

TEST(TfrmMenu, SolverCommandNamesTheLinkedOptimiser) {
  for (const char* name : {"MOSEK", "GLPK"}) {
    Menu m(true, name);
    // definirCotDolar marks the rate as set, so FormShow adds no warning and the prompter holds
    // only the actTestes message.
    m.program.settings.definirCotDolar(5.2);
    m.frm.FormShow();
    EXPECT_EQ(m.frm.action("actTestes")->text(), QLatin1String(name));
    m.frm.action("actTestes")->trigger();
    ASSERT_EQ(m.program.prompter.shown().size(), 1);
    EXPECT_EQ(m.program.prompter.shown()[0].kind, "information");
    EXPECT_EQ(m.program.prompter.shown()[0].text, QLatin1String(name));
  }
}

TEST(TfrmMenu, HelpOpensTheProgramsOwnIndexPage) {
  Menu m(true);
  m.frm.action("actAjuda")->trigger();
  // The help window is a child of the main window, found by type.
  auto* help = m.frm.findChild<TfrmAjuda*>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->paginaAtual(), TfrmAjuda::indice(m.program.folders.dirHelp));
  EXPECT_TRUE(help->paginaAtual().endsWith("/Help/index.html"));
  // A second request brings the same window forward.
  m.frm.action("actAjuda")->trigger();
  // A second request must reuse the open window, not create another.
  EXPECT_EQ(m.frm.findChildren<TfrmAjuda*>().size(), 1);
  help->close();
}

TEST(TfrmMenu, HelpPagesCoverTheMainWindowAndAnOptimisation) {
  // The help pages are read from the source tree; each must declare pt-BR as its language.
  const QString dir = test::sourceDir() + "/help/";
  for (const char* page : {"index.html", "janela-principal.html", "otimizacao.html", "configuracoes.html", "relatorios.html"}) {
    SCOPED_TRACE(page);
    QFile f(dir + page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("lang=\"pt-BR\""));
  }
  QFile index(dir + "index.html");
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(index.readAll());
  EXPECT_TRUE(text.contains("janela-principal.html"));
  EXPECT_TRUE(text.contains("otimizacao.html"));
}

TEST(TfrmMenu, AnUnopenableDatabaseLeavesTheWindowUsable) {
  Menu m(true);
  // The ini is pointed at a database file that does not exist, so opening it fails.
  QSettings(m.program.folders.arqIni, QSettings::IniFormat).setValue("QuorVane/Database", "/nao/existe.fdb");
  // The general error handler shows the failure as a plain message box; close it.
  test::whenModal<QMessageBox>([](QMessageBox* box) {
    EXPECT_TRUE(box->text().contains("/nao/existe.fdb"));
    box->accept();
  });
  m.frm.FormShow();
  // After the error box is answered, FormShow still runs: the company stays empty and the rate
  // caption keeps its default of 1,0000.
  EXPECT_EQ(m.frm.empresa(), "");
  EXPECT_EQ(m.frm.action("actCot")->text(), rateCaption("1,0000"));
}
