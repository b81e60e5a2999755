// The reports in the program: the main window's solution, library and supplier commands
// with their choices, the solution editor's "Analítico" and the supplier list's "Relatório".
#include "FichaCliente.h"
#include "ProgramFixture.h"
#include "UiAcoes.h"

#include "masterdata/ui/PaginaBibliotecaCli.h"
#include "masterdata/ui/TfchForn.h"
#include "reports/biblioteca/ui/TdlgRptForn.h"
#include "reports/biblioteca/ui/TdlgRptProd.h"
#include "reports/solucoes/ui/TdlgRptForm.h"
#include "reports/ui/TNdlgVisRpt.h"
#include "solutions/ui/TNFrameSelItemGrupo.h"
#include "solutions/ui/TfchForm.h"
#include "solutions/ui/TlstForm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace qv;
using namespace qv::test;

namespace {

// Joins every item's text from every page, one per line, so a test can search the whole report
// with contains or count.
QString textos(const RelatorioPaginado& r) {
  QStringList t;
  for (const Pagina& p : r.paginas)
    for (const ItemPagina& it : p.itens)
      t << it.texto;
  return t.join(u'\n');
}

class RelatorioNoPrograma : public ::testing::TestWithParam<const char*> {};

// Solution 6 optimised in its editor, then its "Analítico" preview, given to `ver`; what the
// optimisation said goes into `otima`.
void noAnalitico(Programa& p, Mensagem& otima, const std::function<void(TNdlgVisRpt*)>& ver) {
  // The handlers nest in the order the windows open: the list, then the editor from btnEdt, then
  // the preview from btnRptAnl. Each one is armed before the click that opens its window.
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(l->cdsMestre->Locate(QStringLiteral("FORM_ID"), {6}));
    aoMostrar<TfchForm>([&](TfchForm* f) {
      // Armed before optimising, so the result box is answered and its text kept in otima for the
      // caller.
      responder(otima, QMessageBox::Ok);
      f->btnOtimizar->click();
      // The Analítico button is looked for on the solution page, so that page is shown first.
      // isVisibleTo(f) judges its visibility relative to the editor.
      f->pgc->setCurrentWidget(f->tsSol);
      EXPECT_TRUE(f->btnRptAnl->isVisibleTo(f));
      EXPECT_EQ(f->btnRptAnl->toolTip(), QStringLiteral("Relatório Analítico"));
      aoMostrar<TNdlgVisRpt>([&](TNdlgVisRpt* v) {
        ver(v);
        // The preview closes as soon as ver returns, so ver must read everything it needs during
        // the call.
        v->reject();
      });
      f->btnRptAnl->click();
      f->btnCcl->click();
    });
    l->btnEdt->click();
    l->reject();
  });
  // Opens the solution list; all of the nested steps above run inside this call.
  p.comando("actForm");
}

TEST_P(RelatorioNoPrograma, AnaliticoDoEditorMostraASolucaoAberta) {
  Programa p(GetParam());
  Mensagem otima;
  QString nome, texto;
  noAnalitico(p, otima, [&](TNdlgVisRpt* v) {
    nome = v->Nome();
    texto = textos(v->rpt());
    fotografar(v, QStringLiteral("analitico_%1").arg(QLatin1String(GetParam())));
  });
  EXPECT_EQ(otima.texto, "Solução ótima encontrada!");
  EXPECT_EQ(nome, QStringLiteral("Relatório de Soluções Analítico"));
  EXPECT_TRUE(texto.contains(QStringLiteral("Adubação milho safrinha - Talhão 3")));
  // The other solutions' texts, such as "04-14-08", must be absent, which shows that only solution
  // 6 is in the report.
  EXPECT_FALSE(texto.contains(QStringLiteral("04-14-08"))) << "only the open solution";
  // Looks up the name of the raw material with the largest proportion in solution 6. "rows 1"
  // keeps only the first row of the descending order.
  const QString maior =
      p.valor("select P.Prod_Nome from RelFormProd RFP join Prod P on P.Prod_Id = RFP.Prod_Id "
              "where RFP.Form_Id = 6 order by RFP.RelFormProd_Prop desc rows 1")
          .toString();
  EXPECT_TRUE(texto.contains(maior)) << maior.toStdString();
}

// The preview opens at page width on the first page's top, its buttons with their hints; a
// report saved where no installed program opens PDF files is kept, and that is told.
TEST_P(RelatorioNoPrograma, OPreviewAbreNoTopoEUmArquivoSemProgramaQueOAbraEDito) {
  const QTemporaryDir desktop;
  // The previous values are kept so they can be put back afterwards, because qputenv changes the
  // environment of the whole test process.
  const QByteArray antes[] = {qgetenv("XDG_DATA_HOME"), qgetenv("XDG_DATA_DIRS"), qgetenv("XDG_CONFIG_HOME"),
                              qgetenv("XDG_CONFIG_DIRS")};
  // A desktop without a PDF viewer, whatever this machine has installed.
  for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
    qputenv(v, desktop.path().toUtf8());
  Programa p(GetParam());
  const QString pdf = QDir(desktop.path()).filePath(QStringLiteral("analitico.pdf"));
  Mensagem aviso;
  // The two start values differ, so a handler that never ran cannot pass the equality check below.
  int topo = -1, rolagem = -2;
  bool desceu = false;
  QStringList semDica;
  Mensagem otima;
  noAnalitico(p, otima, [&](TNdlgVisRpt* v) {
    // A short wait lets the preview finish its layout and initial scroll before the scroll bar is
    // read.
    QTest::qWait(50);
    auto* vista = v->findChild<QGraphicsView*>();
    ASSERT_NE(vista, nullptr);
    topo = vista->verticalScrollBar()->minimum();
    rolagem = vista->verticalScrollBar()->value();
    // The user still moves down the page.
    vista->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    desceu = vista->verticalScrollBar()->value() > topo;
    // Lists every tool button that has an action but no tooltip, by the action's text, so a
    // failure names the missing hints.
    for (QToolButton* b : v->findChildren<QToolButton*>())
      if (b->defaultAction() && b->toolTip().isEmpty())
        semDica << b->defaultAction()->text();
    // Both are armed here because "Salvar" opens the file dialog modally. The warning box is armed
    // inside that dialog's handler, so it is already waiting when the file is chosen.
    aoMostrar<QFileDialog>([&](QFileDialog* d) {
      responder(aviso, QMessageBox::Ok);
      escolherArquivo(d, pdf);
    });
    v->acao(QStringLiteral("Salvar"))->trigger();
  });
  const char* nomes[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
  // A variable that was unset before is unset again rather than set to an empty value.
  for (int i = 0; i < 4; ++i)
    antes[i].isNull() ? qunsetenv(nomes[i]) : qputenv(nomes[i], antes[i]);
  EXPECT_EQ(rolagem, topo);
  EXPECT_TRUE(desceu);
  EXPECT_TRUE(semDica.isEmpty()) << semDica.join(", ").toStdString();
  // The file has to exist and hold data even though no program was found to open it.
  EXPECT_TRUE(QFileInfo(pdf).size() > 0);
  EXPECT_EQ(
      aviso.texto.toStdString(),
      QStringLiteral(
          "Nenhum programa instalado abre arquivos .pdf (application/pdf).\nO arquivo foi gravado em %1.")
          .arg(pdf)
          .toStdString());
  EXPECT_EQ(aviso.icone, QMessageBox::Warning);
}

TEST_P(RelatorioNoPrograma, ComandosDoMenuPedemSolucoesEMostramORelatorio) {
  Programa p(GetParam());
  // Read before any dialog opens; the "select all" count and the one-page-per-solution count are
  // compared with it.
  const int solucoes = p.valor("select count(*) from Form").toInt();
  struct Caso {
    const char* comando;
    QString caption, nome;
  };
  const Caso casos[] = {
      {"actRptForm", "Relatório de Soluções", "Relatório de Soluções Analítico"},
      {"actRptLstForm_Nutr", "Listagem de Soluções com Composição Nutricional",
       "Listagem de Soluções e Composição Nutricional"},
      {"actRptLstForm_Prod", "Listagem de Soluções com Composição de Matérias-Primas",
       "Listagem de Soluções e Matérias Primas"},
  };
  for (const Caso& c : casos) {
    Mensagem aviso;
    QString caption, nome, texto;
    int paginas = 0;
    aoMostrar<TdlgRptSelForm>([&](TdlgRptSelForm* d) {
      caption = d->windowTitle();
      responder(aviso, QMessageBox::Ok);
      // The first OK is pressed with nothing ticked. It must raise the warning armed just above
      // and leave the dialog open.
      d->btnOk->click(); // nothing ticked: refused, the dialog stays
      EXPECT_TRUE(d->isVisible());
      d->btnSelTudo->click();
      // After "select all", the dialog's keys must cover every solution in the database.
      EXPECT_EQ(d->chaves().size(), solucoes);
      fotografar(d,
                 QStringLiteral("dlgRptForm_%1_%2").arg(QLatin1String(GetParam()), QLatin1String(c.comando)));
      aoMostrar<TNdlgVisRpt>([&](TNdlgVisRpt* v) {
        nome = v->Nome();
        texto = textos(v->rpt());
        paginas = v->rpt().quantidade();
        if (QLatin1String(c.comando) == QLatin1String("actRptLstForm_Prod"))
          fotografar(v, QStringLiteral("listagem_%1").arg(QLatin1String(GetParam())));
        v->reject();
      });
      d->btnOk->click();
    });
    p.comando(c.comando);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(aviso.texto, QStringLiteral("Para preparar o relatório, é necessário selecionar Soluções."));
    EXPECT_EQ(nome, c.nome);
    EXPECT_TRUE(texto.contains(QStringLiteral("Fazenda Santa Helena")));
    EXPECT_TRUE(texto.contains(QStringLiteral("10-10-10")));
    if (QLatin1String(c.comando) == QLatin1String("actRptForm"))
      EXPECT_EQ(paginas, solucoes) << "never optimised: one page each";
  }
}

INSTANTIATE_TEST_SUITE_P(Programas, RelatorioNoPrograma, ::testing::Values("mosek", "glpk"));

} // namespace

namespace {

using namespace qv;
using namespace qv::test;

// What the preview showed: its name and texts.
struct Visto {
  QString nome, texto;
};

// Arms a handler that stores the next preview's name and texts, takes a screenshot when foto is
// given, and closes the preview. foto is copied into the handler, while v is held by reference and
// must outlive the command.
void aoMostrarRelatorio(Visto& v, const QString& foto = {}) {
  aoMostrar<TNdlgVisRpt>([&v, foto](TNdlgVisRpt* d) {
    v = {d->Nome(), textos(d->rpt())};
    if (!foto.isEmpty())
      fotografar(d, foto);
    d->reject();
  });
}

class BibliotecaNoPrograma : public ::testing::TestWithParam<const char*> {};

TEST_P(BibliotecaNoPrograma, RelatoriosDaBibliotecaEDosFornecedores) {
  Programa p(GetParam());
  const QString programa = QLatin1String(GetParam());

  // The library: each missing choice is told on its page.
  Mensagem semMaterias, semNutrientes;
  Visto biblioteca;
  aoMostrar<TdlgRptProd>([&](TdlgRptProd* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Listagem de Matérias-Primas da Biblioteca"));
    // Going on with no raw materials chosen, then pressing OK, must give the warning and bring the
    // dialog back to page 0.
    d->btnProximo->click();
    responder(semMaterias, QMessageBox::Ok);
    d->btnOk->click();
    EXPECT_EQ(d->pgc->currentIndex(), 0);
    d->frameProd->SelTudo();
    d->btnProximo->click();
    // The same check on the nutrient page: the warning, and the dialog stays on page 1.
    responder(semNutrientes, QMessageBox::Ok);
    d->btnOk->click();
    EXPECT_EQ(d->pgc->currentIndex(), 1);
    d->frameNutr->SelTudo();
    fotografar(d, "dlgRptProd_" + programa);
    aoMostrarRelatorio(biblioteca, "biblioteca_" + programa);
    d->btnOk->click();
  });
  p.comando("actRptProd");
  EXPECT_EQ(semMaterias.texto,
            QStringLiteral("Para preparar a listagem, é necessário adicionar matérias-primas."));
  EXPECT_EQ(semNutrientes.texto,
            QStringLiteral("Para preparar a listagem, é necessário adicionar nutrientes."));
  EXPECT_EQ(biblioteca.nome, QStringLiteral("Composição Nutricional das Matérias Primas"));
  EXPECT_TRUE(biblioteca.texto.contains(QStringLiteral("Custo (R$)")));
  EXPECT_TRUE(biblioteca.texto.contains(QStringLiteral("Ureia")));

  // A client's library, the client chosen on the first page.
  Mensagem semCliente;
  Visto cliente;
  aoMostrar<TdlgRptCliProd>([&](TdlgRptCliProd* d) {
    // When opened from the ribbon the dialog shows its client page, so the way back is available.
    EXPECT_FALSE(d->btnAnterior->isHidden());
    responder(semCliente, QMessageBox::Ok);
    d->btnOk->click();
    // The client is chosen by its visible text in the lookup.
    d->lkpCli->setCurrentIndex(d->lkpCli->findText(QStringLiteral("Fazenda Santa Helena")));
    d->frameNutr->SelTudo();
    aoMostrarRelatorio(cliente);
    d->btnOk->click();
  });
  p.comando("actRptCliProd");
  EXPECT_EQ(semCliente.texto,
            QStringLiteral("Para preparar a listagem, é necessário selecionar um cliente."));
  EXPECT_TRUE(cliente.texto.contains(QStringLiteral("Fazenda Santa Helena")));
  EXPECT_TRUE(
      cliente.texto.contains(QStringLiteral("Composição Nutricional das Matérias-Primas do Cliente")));
  // From a client record's library: the nutrients only, no client page, no way back to it.
  Visto daFicha;
  naFichaDoCliente(p, QStringLiteral("Cooperativa Vale do Rio Claro"), [&](TfchCli* f) {
    // The library page has to be current in the client record before its report button is pressed.
    f->pgc->setCurrentWidget(f->pgProd->pagina);
    aoMostrar<TdlgRptCliProd>([&](TdlgRptCliProd* d) {
      EXPECT_FALSE(d->pgc->isTabVisible(0));
      EXPECT_EQ(d->pgc->currentIndex(), 1);
      EXPECT_TRUE(d->btnAnterior->isHidden());
      d->frameNutr->SelTudo();
      aoMostrarRelatorio(daFicha);
      d->btnOk->click();
    });
    f->pgProd->btnRptCliProd->click();
  });
  EXPECT_TRUE(daFicha.texto.contains(QStringLiteral("Cooperativa Vale do Rio Claro")));

  // Suppliers alone, then the chosen suppliers and groups.
  Visto fornecedores, escolhidos;
  // actRptForn opens no choice dialog here, so only the preview handler is armed before the
  // command.
  aoMostrarRelatorio(fornecedores);
  p.comando("actRptForn");
  EXPECT_EQ(fornecedores.nome, QStringLiteral("Listagem de Fornecedores"));
  EXPECT_FALSE(fornecedores.texto.contains(QStringLiteral("Custo (R$)")));
  Mensagem semGrupos;
  aoMostrar<TdlgRptForn>([&](TdlgRptForn* d) {
    responder(semGrupos, QMessageBox::Ok);
    // OK with no groups ticked must warn and leave the dialog on page 1.
    d->btnOk->click();
    EXPECT_EQ(d->pgc->currentIndex(), 1);
    d->grdForn->topLevelItem(0)->setCheckState(0, Qt::Checked);
    d->grdGrpProd->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // marcados returns the ticked items of a tree; one supplier ticked gives exactly one.
    EXPECT_EQ(TdlgRptForn::marcados(d->grdForn).size(), 1);
    d->pgc->setCurrentIndex(0);
    fotografar(d, "dlgRptForn_" + programa);
    aoMostrarRelatorio(escolhidos, "fornecedores_" + programa);
    d->btnOk->click();
  });
  p.comando("actRptForn_Prod");
  EXPECT_EQ(semGrupos.texto,
            QStringLiteral("Para preparar a listagem, é necessário adicionar Grupos de Matérias-Primas."));
  EXPECT_EQ(escolhidos.nome, QStringLiteral("Listagem de Fornecedores e Matérias-Primas"));
  // Exactly one "Fornecedor:" heading shows that only the ticked supplier is reported.
  EXPECT_EQ(escolhidos.texto.count(QStringLiteral("Fornecedor:")), 1);

  // The supplier list's "Relatório": the current supplier with its raw materials.
  Visto daLista;
  aoMostrar<TlstForn>([&](TlstForn* l) {
    // Makes the named supplier the list's current row, because the list's report covers only the
    // current supplier.
    ASSERT_TRUE(l->cdsMestre->Locate(QStringLiteral("FORN_RS"),
                                     {QStringLiteral("Fosfatos do Planalto Mineiro S.A.")}));
    EXPECT_TRUE(l->btnRelatorio->isEnabled());
    aoMostrarRelatorio(daLista);
    l->btnRelatorio->click();
    l->reject();
  });
  p.comando("actForn");
  // One heading again: the list's report holds just the current supplier, with costs included,
  // unlike the supplier-only listing.
  EXPECT_EQ(daLista.texto.count(QStringLiteral("Fornecedor:")), 1);
  EXPECT_TRUE(daLista.texto.contains(QStringLiteral("Fosfatos do Planalto Mineiro S.A.")));
  EXPECT_TRUE(daLista.texto.contains(QStringLiteral("Custo (R$)")));
}

// Runs the library and supplier reports once for each program.
INSTANTIATE_TEST_SUITE_P(Programas, BibliotecaNoPrograma, ::testing::Values("mosek", "glpk"));

} // namespace
