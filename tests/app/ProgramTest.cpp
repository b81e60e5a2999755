// The program as users run it: built by the program's own start-up, with the real message
// boxes answered as a user answers them.
#include "ProgramFixture.h"

#include "../solutions/common/StoredSolution.h"
#include "data/NDBDic.h"
#include "framework/TdlgDBErro.h"
#include "solutions/ui/DlgOtimizando.h"
#include "solutions/ui/TfchForm.h"
#include "solutions/ui/TlstForm.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTest>
#include <cmath>
#include <random>

using namespace qv;
using namespace qv::test;

namespace {

class ProgramaComo : public ::testing::TestWithParam<const char*> {};

// The row of the list holding a solution.
bool irPara(TlstForm* l, int formId) {
  return l->cdsMestre->Locate(QStringLiteral("FORM_ID"), {formId});
}

// Types a new name into the open editor, as a user does.
void digitarNome(TfchForm* f, const QString& nome) {
  f->edtNome->setFocus();
  f->edtNome->selectAll();
  QTest::keyClicks(f->edtNome, nome);
}

// Screenshots on request (QV_SCREENSHOT_DIR), for a person to look at.
void fotografar(QWidget* w, const QString& nome) {
  const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
  if (dir.isEmpty())
    return;
  QApplication::processEvents();
  w->grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

TEST_P(ProgramaComo, SolutionListShowsTheDictionaryCaptionsAndCodeTexts) {
  Programa p(GetParam());
  QStringList titulos;
  QString tipo, status;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    fotografar(l, QStringLiteral("lista-solucoes-%1").arg(QLatin1String(GetParam())));
    const QAbstractItemModel* m = l->grdMestre->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (!l->grdMestre->isColumnHidden(c))
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_TRUE(irPara(l, 6)); // the demo's fertilisation plan, never optimised
    const int linha = l->grdMestre->currentIndex().row();
    tipo = m->index(linha, l->model->columnOfField(QStringLiteral("FORM_TIPO"))).data().toString();
    status = m->index(linha, l->model->columnOfField(QStringLiteral("FORM_OTIMIZSTATUS"))).data().toString();
    l->reject();
  });
  p.comando("actForm");
  // The key is not shown and every title is the dictionary's caption, not a column name.
  for (const QString& t : titulos)
    EXPECT_FALSE(t.contains(QLatin1Char('_')) || t.toUpper() == t) << t.toStdString();
  EXPECT_TRUE(titulos.contains(QStringLiteral("Cliente / Grupo de Soluções")))
      << titulos.join(" | ").toStdString();
  EXPECT_TRUE(titulos.contains(QStringLiteral("Solução")));
  EXPECT_EQ(tipo, "Adubação");
  EXPECT_FALSE(status.isEmpty());
  EXPECT_NE(status, "0");
}

TEST_P(ProgramaComo, DeletingASolutionAsksFirstAndDeletesOnConfirmation) {
  Programa p(GetParam());
  const QString nome = p.valor("select Form_Nome from Form where Form_Id = 3").toString().trimmed();
  const int antes = p.valor("select count(*) from Form").toInt();
  Mensagem pergunta;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(irPara(l, 3));
    responder(pergunta, QMessageBox::Ok);
    l->btnExc->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_EQ(pergunta.texto.toStdString(), ("Deseja excluir este registro?\nSolução: " + nome).toStdString());
  EXPECT_EQ(pergunta.botoes, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(p.valor("select count(*) from Form").toInt(), antes - 1);
  EXPECT_EQ(p.valor("select count(*) from Form where Form_Id = 3").toInt(), 0);
}

// A rule row that still points at its solution refuses the deletion: the database's
// own constraint, told in the dictionary's words through the database error dialog.
TEST_P(ProgramaComo, ARefusedDeletionShowsTheDatabaseErrorDialogWithTheDictionaryMessage) {
  Programa p(GetParam(), [](QSqlDatabase db) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("alter table RelFormNutr drop constraint FK_RELFORMNUTR_FORM"));
    ASSERT_TRUE(q.exec("alter table RelFormNutr add constraint FK_RELFORMNUTR_FORM foreign key (Form_Id) "
                       "references Form (Form_Id)"));
  });
  QString titulo, mensagem;
  Mensagem pergunta;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(irPara(l, 3));
    responder(pergunta, QMessageBox::Ok);
    aoMostrar<TdlgDBErro>([&](TdlgDBErro* d) {
      titulo = d->windowTitle();
      mensagem = d->memoDicMsg->toPlainText();
      d->accept();
    });
    l->btnExc->click();
    l->reject();
  });
  p.comando("actForm");
  const TNDBDicFK* fk = p.app().dtm().Dic().FindFK(QStringLiteral("FK_RELFORMNUTR_FORM"));
  ASSERT_NE(fk, nullptr);
  EXPECT_EQ(titulo, "Erro de Exclusão");
  // The dictionary's message, then who holds the solution: its nutrient rows name their nutrients.
  const QStringList linhas = mensagem.split(QLatin1Char('\n'));
  ASSERT_EQ(linhas.size(), 2) << mensagem.toStdString();
  EXPECT_EQ(linhas[0], fk->GetMsg(UpdateKind::Delete));
  EXPECT_TRUE(linhas[1].startsWith("Nutrientes que usam este registro: ")) << linhas[1].toStdString();
  EXPECT_EQ(p.valor("select count(*) from Form where Form_Id = 3").toInt(), 1);
}

TEST_P(ProgramaComo, EscOnAnEditedSolutionAsksAndNoClosesWithoutSaving) {
  Programa p(GetParam());
  const QString nome = p.valor("select Form_Nome from Form where Form_Id = 3").toString();
  const QString dhua = p.valor("select Form_DHUA from Form where Form_Id = 3").toString();
  Mensagem pergunta;
  bool fechou = false;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(irPara(l, 3));
    aoMostrar<TfchForm>([&](TfchForm* f) {
      digitarNome(f, "Outro nome");
      responder(pergunta, QMessageBox::No);
      QTest::keyClick(f, Qt::Key_Escape);
      fechou = !f->isVisible();
      if (!fechou)
        f->done(QDialog::Rejected);
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_EQ(pergunta.texto, "Deseja salvar as alterações antes de sair?");
  EXPECT_TRUE(fechou);
  EXPECT_EQ(p.valor("select Form_Nome from Form where Form_Id = 3").toString(), nome);
  EXPECT_EQ(p.valor("select Form_DHUA from Form where Form_Id = 3").toString(), dhua);
}

TEST_P(ProgramaComo, ADuplicateSolutionNameIsToldAndTheEditorStays) {
  Programa p(GetParam());
  const QString outro = p.valor("select Form_Nome from Form where Form_Id = 1").toString();
  Mensagem aviso;
  bool ficou = false;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(irPara(l, 3));
    aoMostrar<TfchForm>([&](TfchForm* f) {
      digitarNome(f, outro);
      responder(aviso, QMessageBox::Ok);
      f->btnOk->click();
      ficou = f->isVisible();
      f->btnCcl->click();
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_EQ(aviso.texto, QStringLiteral("Formulação com o nome '%1' já cadastrada.").arg(outro));
  EXPECT_TRUE(ficou);
  EXPECT_EQ(p.valor("select count(*) from Form where Form_Nome = '" + outro + "'").toInt(), 1);
}

TEST_P(ProgramaComo, OptimisingTellsTheResultAndRefreshingTheLibraryAsksFirst) {
  Programa p(GetParam());
  Mensagem resultado, pergunta;
  bool resultados = false;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(irPara(l, 1));
    aoMostrar<TfchForm>([&](TfchForm* f) {
      responder(resultado, QMessageBox::Ok);
      f->btnOtimizar->click();
      resultados = f->pgc->currentWidget() == f->tsSol;
      responder(pergunta, QMessageBox::No); // "No" leaves the solution as it is
      f->btnAtualizarBib->click();
      f->btnCcl->click();
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_EQ(resultado.texto, "Solução ótima encontrada!");
  EXPECT_TRUE(resultados);
  EXPECT_TRUE(pergunta.texto.startsWith("Este comando atualiza os preços")) << pergunta.texto.toStdString();
  EXPECT_EQ(pergunta.icone, QMessageBox::Warning);
  EXPECT_EQ(p.valor("select Form_OtimizStatus from Form where Form_Id = 1").toInt(), 1);
}

// A plan no search settles in seconds: 40 raw materials of 0 or 1 kg whose four
// nutrients must add up exactly (a market split, with no exact split to find).
void guardarPlanoDificil(QSqlDatabase db) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> teor(1, 99);
  std::vector<ProdSpec> prods;
  std::vector<double> soma(4, 0.0);
  for (int j = 0; j < 40; ++j) {
    ProdSpec p{.id = 501 + j, .custo = 100, .restr = "T", .min = 0, .max = 1, .solInt = "T"};
    for (int n = 1; n <= 4; ++n) {
      const int a = teor(rng);
      p.comp.insert(n, a);
      soma[n - 1] += a;
    }
    prods.push_back(p);
  }
  std::vector<NutrSpec> nutrs;
  for (int n = 1; n <= 4; ++n) {
    const double alvo = std::floor(soma[n - 1] / 2) / 100.0;
    nutrs.push_back({.id = n, .restr = "T", .min = alvo, .max = alvo});
  }
  storeSolution(db, {.id = 50, .tipo = 1, .cot = 5.2, .inteiro = "T"}, prods, nutrs);
}

// The editor stays painted while it solves, shows the optimisation window with the time,
// and "Cancelar" stops the solve and leaves the solution as it was.
TEST_P(ProgramaComo, ALongSolveCanBeCancelledAndWritesNothing) {
  Programa p(GetParam(), guardarPlanoDificil);
  Mensagem cancelada;
  bool janela = false;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(irPara(l, 50));
    aoMostrar<TfchForm>([&](TfchForm* f) {
      aoMostrar<DlgOtimizando>([&](DlgOtimizando* d) {
        janela = true;
        QTest::qWait(1200); // the time shown moves on while the solve runs
        fotografar(d, QStringLiteral("otimizando"));
        if (!qEnvironmentVariable("QV_SCREENSHOT_DIR").isEmpty()) // the whole screen, over the editor
          QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("QV_SCREENSHOT_DIR") +
                                                               QStringLiteral("/otimizando-tela.png"));
        d->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
      });
      responder(cancelada, QMessageBox::Ok);
      // A real click: the program tells the cancellation as it tells any refusal.
      QTest::mouseClick(f->btnOtimizar, Qt::LeftButton);
      f->btnCcl->click();
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_TRUE(janela);
  EXPECT_EQ(cancelada.texto, "Otimização cancelada: a solução ficou como estava.");
  EXPECT_EQ(p.valor("select Form_OtimizStatus from Form where Form_Id = 50").toInt(), 0);
  EXPECT_TRUE(p.valor("select Form_Custo from Form where Form_Id = 50").isNull());
  EXPECT_EQ(p.valor("select sum(RelFormProd_Qt) from RelFormProd where Form_Id = 50").toDouble(), 0.0);
}

TEST_P(ProgramaComo, TheSolverCommandNamesTheProgramsOptimiser) {
  Programa p(GetParam());
  p.menu().FormShow();
  EXPECT_EQ(p.menu().action("actTestes")->text(), GetParam() == std::string("glpk") ? "GUSEK" : "MOSEK");
}

TEST(Programa, WithoutARealSystemLocaleTheProgramSpeaksBrazilianPortuguese) {
  EXPECT_EQ(Aplicacao::localePrograma(QLocale::c()).name(), "pt_BR");
  EXPECT_EQ(Aplicacao::localePrograma(QLocale(QLocale::English, QLocale::UnitedStates)).name(), "en_US");
  EXPECT_EQ(Aplicacao::localePrograma(QLocale(QLocale::Portuguese, QLocale::Portugal)).name(), "pt_PT");
}

INSTANTIATE_TEST_SUITE_P(Programas, ProgramaComo, ::testing::Values("mosek", "glpk"));

} // namespace
