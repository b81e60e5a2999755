// The solution reports in the program: the main window's three commands with their choice
// of solutions, and the solution editor's "Analítico".
#include "ProgramFixture.h"
#include "UiAcoes.h"

#include "reports/solucoes/ui/TdlgRptForm.h"
#include "reports/ui/TNdlgVisRpt.h"
#include "solutions/ui/TfchForm.h"
#include "solutions/ui/TlstForm.h"

#include <QPushButton>

using namespace qv;
using namespace qv::test;

namespace {

QString textos(const RelatorioPaginado& r) {
  QStringList t;
  for (const Pagina& p : r.paginas)
    for (const ItemPagina& it : p.itens)
      t << it.texto;
  return t.join(u'\n');
}

class RelatorioNoPrograma : public ::testing::TestWithParam<const char*> {};

TEST_P(RelatorioNoPrograma, AnaliticoDoEditorMostraASolucaoAberta) {
  Programa p(GetParam());
  Mensagem otima;
  QString nome, texto;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(l->cdsMestre->Locate(QStringLiteral("FORM_ID"), {6}));
    aoMostrar<TfchForm>([&](TfchForm* f) {
      responder(otima, QMessageBox::Ok);
      f->btnOtimizar->click();
      f->pgc->setCurrentWidget(f->tsSol);
      EXPECT_TRUE(f->btnRptAnl->isVisibleTo(f));
      EXPECT_EQ(f->btnRptAnl->toolTip(), QStringLiteral("Relatório Analítico"));
      aoMostrar<TNdlgVisRpt>([&](TNdlgVisRpt* v) {
        nome = v->Nome();
        texto = textos(v->rpt());
        fotografar(v, QStringLiteral("analitico_%1").arg(QLatin1String(GetParam())));
        v->reject();
      });
      f->btnRptAnl->click();
      f->btnCcl->click();
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_EQ(otima.texto, "Solução ótima encontrada!");
  EXPECT_EQ(nome, QStringLiteral("Relatório de Soluções Analítico"));
  EXPECT_TRUE(texto.contains(QStringLiteral("Adubação milho safrinha - Talhão 3")));
  EXPECT_FALSE(texto.contains(QStringLiteral("04-14-08"))) << "only the open solution";
  const QString maior = p.valor("select P.Prod_Nome from RelFormProd RFP join Prod P on P.Prod_Id = RFP.Prod_Id "
                                "where RFP.Form_Id = 6 order by RFP.RelFormProd_Prop desc rows 1")
                            .toString();
  EXPECT_TRUE(texto.contains(maior)) << maior.toStdString();
}

TEST_P(RelatorioNoPrograma, ComandosDoMenuPedemSolucoesEMostramORelatorio) {
  Programa p(GetParam());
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
      d->btnOk->click(); // nothing ticked: refused, the dialog stays
      EXPECT_TRUE(d->isVisible());
      d->btnSelTudo->click();
      EXPECT_EQ(d->chaves().size(), solucoes);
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
