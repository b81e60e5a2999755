// The library's registers as a formulator uses them, through the program's own start-up,
// in both programs.
#include "ProgramFixture.h"
#include "UiAcoes.h"

#include "../framework/recordform/CliqueMarca.h"

#include "app/Ribbon.h"

#include "../solutions/common/StoredSolution.h"
#include "data/ScriptedPrompter.h"
#include "framework/TNframeGridDep.h"
#include "masterdata/SelecaoCliProd.h"
#include "masterdata/ui/FichaCadastro.h"
#include "masterdata/ui/TdlgConvUnid.h"
#include "masterdata/ui/TfchForn.h"
#include "masterdata/ui/TfchGrpProd.h"
#include "masterdata/ui/TfchNutr.h"
#include "masterdata/ui/TfchProd.h"
#include "masterdata/ui/TfchSelCliProd.h"
#include "masterdata/ui/TlstProd.h"
#include "solutions/RelFormProdSel.h"
#include "solutions/SolutionDocument.h"
#include "solutions/ui/TfchForm.h"
#include "solutions/ui/TfchRelFormProd.h"
#include "solutions/ui/TlstForm.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

// Each register test runs once per solver name, though only the optimisation step uses the solver.
class CadastrosComo : public ::testing::TestWithParam<const char*> {};

TEST_P(CadastrosComo, ALibraryIsBuiltThroughItsForms) {
  Programa p(GetParam());
  VigiaMensagens vigia;
  // The tab is set before showing, so the screenshot shows the "Principal" ribbon tab.
  p.menu().ribbon()->setCurrentTab("Principal");
  p.menu().show();
  fotografar(&p.menu(), QStringLiteral("menu-principal-%1").arg(GetParam()));
  // A nutrient group and a nutrient of it.
  incluirPelaLista<TfchGrpNutr>(p.menu(), [](TfchGrpNutr* f) {
    fotografar(f, "fchGrpNutr");
    digitar(f->edtNome, "Foliares");
    digitar(f->edtCor, "255");
    digitar(f->edtOrdem, "9");
  });
  p.comando("actGrpNutr");
  // The new group's id is looked up by its name, and the test stops if it is missing, because the
  // nutrient form below selects it.
  const int grpNutr = p.valor("select GrpNutr_Id from GrpNutr where GrpNutr_Nome = 'Foliares'").toInt();
  ASSERT_GT(grpNutr, 0);
  EXPECT_EQ(p.valor("select GrpNutr_Cor from GrpNutr where GrpNutr_Nome = 'Foliares'").toInt(), 255);
  incluirPelaLista<TfchNutr>(p.menu(), [grpNutr](TfchNutr* f) {
    fotografar(f, "fchNutr");
    EXPECT_FALSE(f->chkObrig->isChecked());
    EXPECT_FALSE(f->chkPadrao->isChecked());
    EXPECT_EQ(f->cmbUnid->count(), 2) << "Kg/Kg is not offered";
    digitar(f->edtNome, "Fósforo elementar");
    digitar(f->edtAbrev, "P");
    // The unit is typed in lower case, and the nutrient is still stored with unit 2.
    digitar(f->cmbUnid->lineEdit(), "kg/kg");
    digitar(f->cmbUnidAdub->lineEdit(), "Kg");
    escolher(f->lkpGrpNutr, grpNutr);
  });
  p.comando("actNutr");
  const int nutr = p.valor("select Nutr_Id from Nutr where Nutr_Abrev = 'P'").toInt();
  ASSERT_GT(nutr, 0);
  EXPECT_EQ(p.valor("select Nutr_Unid from Nutr where Nutr_Abrev = 'P'").toInt(), 2);

  // Two groups made incompatible on the second one's page.
  incluirPelaLista<TfchGrpProd>(p.menu(), [](TfchGrpProd* f) { digitar(f->edtNome, "Grupo A"); });
  p.comando("actGrpMatPrm");
  const int grpA = p.valor("select GrpProd_Id from GrpProd where GrpProd_Nome = 'Grupo A'").toInt();
  incluirPelaLista<TfchGrpProd>(p.menu(), [grpA](TfchGrpProd* f) {
    digitar(f->edtNome, "Grupo B");
    f->pgc->setCurrentWidget(f->tsIcp); // saves the group first
    // The tab switch is allowed only once the group has been saved, so landing on tsIcp shows that
    // the save went through.
    ASSERT_EQ(f->pgc->currentWidget(), f->tsIcp);
    // A negative row means group A is not offered as a partner, and the tick below would have no
    // row to act on.
    const int linha = f->incompativeis().linhaGrupo(grpA);
    ASSERT_GE(linha, 0);
    // Ticking on B's page stores the pair with the ticked group A first and the page's group B
    // second.
    f->mdlIcp->setData(celula(f->mdlIcp, linha, "ICP"), "T");
    fotografar(f, "fchGrpProd_icp");
  });
  p.comando("actGrpMatPrm");
  const int grpB = p.valor("select GrpProd_Id from GrpProd where GrpProd_Nome = 'Grupo B'").toInt();
  EXPECT_EQ(p.valor(QString("select count(*) from IcpGrpProd where GrpProd1_Id = %1 and GrpProd2_Id = %2")
                        .arg(grpA)
                        .arg(grpB))
                .toInt(),
            1);
  // The other group shows the pair ticked; unticking there deletes it, ticking makes it again.
  aoMostrar<TNdlgLista>([&](TNdlgLista* l) {
    ASSERT_TRUE(l->cdsMestre->Locate("GRPPROD_ID", {grpA}));
    aoMostrar<TfchGrpProd>([&](TfchGrpProd* f) {
      f->pgc->setCurrentWidget(f->tsIcp);
      const int linha = f->incompativeis().linhaGrupo(grpB);
      EXPECT_TRUE(f->incompativeis().incompativel(linha));
      // Unticking deletes the row at once, before OK, and the count covers group A in either
      // column.
      f->mdlIcp->setData(celula(f->mdlIcp, linha, "ICP"), "F");
      EXPECT_EQ(p.valor("select count(*) from IcpGrpProd where " + QString::number(grpA) +
                        " in (GrpProd1_Id, GrpProd2_Id)")
                    .toInt(),
                0);
      // Ticked again from A's page, the pair comes back as B-A: the ticked group first, then the
      // page's own group.
      f->mdlIcp->setData(celula(f->mdlIcp, linha, "ICP"), "T");
      f->btnOk->click();
      // If OK did not close the form, the form is rejected here, so the dialog is still closed and
      // the test goes on.
      if (f->isVisible())
        f->done(QDialog::Rejected);
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actGrpMatPrm");
  EXPECT_EQ(p.valor("select GrpProd1_Id || '-' || GrpProd2_Id from IcpGrpProd where " +
                    QString::number(grpA) + " in (GrpProd1_Id, GrpProd2_Id)")
                .toString(),
            QString("%1-%2").arg(grpB).arg(grpA));

  // A raw material of group A and a supplier, its composition typed partly through the
  // converter.
  bool copiado = false;
  aoMostrar<TlstProd>([&](TlstProd* l) {
    aoMostrar<TfchProd>([&](TfchProd* f) {
      // A new raw material starts with a maximum use of 100.
      EXPECT_EQ(f->cadastro().sd().FieldByName("PROD_USOMAX").Value().toDouble(), 100.0);
      digitar(f->edtNome, "Açaí D'Ávila");
      digitar(f->edtCod, "ACA1");
      digitar(f->cmbMoeda->lineEdit(), "real");
      digitar(f->edtCusto, "1500");
      escolher(f->lkpGrp, grpA);
      escolher(f->lkpForn, 1);
      fotografar(f, "fchProd");
      f->pgc->setCurrentWidget(f->tsComposicao); // saves the raw material first
      ASSERT_EQ(f->pgc->currentWidget(), f->tsComposicao);
      const int linha = f->composicao().linhaNutr(nutr);
      // The quantity cell of the new nutrient is made current first, because the converter copies
      // into that cell.
      f->grdComposicao->setCurrentIndex(celula(f->mdlComposicao, linha, "RELPRODNUTR_QT"));
      aoMostrar<TdlgConvUnid>([&](TdlgConvUnid* d) {
        EXPECT_TRUE(d->btnCopiar->isVisible());
        // 1 is entered in column 1 of the P2O5-to-P row and copied, and 0.43642 is then expected
        // in the nutrient's content.
        const int conv = d->conversor().linha("P2O5", "P");
        d->grdConv->model()->setData(d->grdConv->model()->index(conv, 1), "1");
        d->grdConv->setCurrentIndex(d->grdConv->model()->index(conv, 1));
        d->btnCopiar->click();
      });
      f->btnConversor->click();
      // An Edit state shows that the copy went into the composition without being posted.
      copiado = f->composicao().sdRPN().State() == TNDataSetState::Edit;
      // "5,5" uses the decimal comma and is stored as 5.5 for nutrient 1.
      f->mdlComposicao->setData(celula(f->mdlComposicao, f->composicao().linhaNutr(1), "RELPRODNUTR_QT"),
                                "5,5");
      fotografar(f, "fchProd_composicao");
      f->btnOk->click();
      // A form still open after OK means the save was refused, so the failure is recorded and the
      // form closed to avoid a hang.
      if (f->isVisible()) {
        ADD_FAILURE() << "a ficha não foi gravada";
        f->done(QDialog::Rejected);
      }
    });
    l->btnInc->click();
    fotografar(l, "lstProd");
    l->reject();
  });
  p.comando("actMatPrm");
  EXPECT_TRUE(copiado);
  const int prod = p.valor("select Prod_Id from Prod where Prod_Cod = 'ACA1'").toInt();
  ASSERT_GT(prod, 0);
  EXPECT_EQ(p.valor(QString("select Prod_Nome from Prod where Prod_Id = %1").arg(prod)).toString(),
            "Açaí D'Ávila");
  EXPECT_EQ(p.valor(QString("select GrpProd_Id from Prod where Prod_Id = %1").arg(prod)).toInt(), grpA);
  EXPECT_EQ(p.valor(QString("select Forn_Id from Prod where Prod_Id = %1").arg(prod)).toInt(), 1);
  EXPECT_NEAR(p.valor(QString("select RelProdNutr_Qt from RelProdNutr where Prod_Id = %1 and Nutr_Id = %2")
                          .arg(prod)
                          .arg(nutr))
                  .toDouble(),
              0.43642, 1e-9);
  EXPECT_DOUBLE_EQ(
      p.valor(QString("select RelProdNutr_Qt from RelProdNutr where Prod_Id = %1 and Nutr_Id = 1").arg(prod))
          .toDouble(),
      5.5);

  // The pair made through the forms is the one the optimisation reads: the two cheapest
  // raw materials sit in those groups and never go together.
  storeSolution(p.db(), {.id = 70, .tipo = 0, .cot = 5.2, .icp = "T"},
                {{.id = 701, .custo = 100, .grp = grpA, .restr = "T", .max = 60, .comp = {{1, 20}}},
                 {.id = 702, .custo = 110, .grp = grpB, .restr = "T", .max = 60, .comp = {{1, 20}}},
                 {.id = 703, .custo = 900, .comp = {{1, 20}}}},
                {{.id = 1, .restr = "T", .min = 20, .max = 20}});
  SilentPrompter silencio;
  // The solution is optimised through the document object directly, with a prompter that asks the
  // user nothing.
  SolutionDocument doc(p.db(), silencio);
  // The process id makes the temporary folder unique per run, and the folder is removed after the
  // check.
  const QString temp = QDir::temp().filePath("qv-icp-" + QString::number(QCoreApplication::applicationPid()));
  QDir().mkpath(temp);
  // The folder is passed with a trailing slash.
  doc.setDirTemp(temp + "/");
  doc.setCotDolarConfig(5.2);
  doc.Abrir(70);
  const auto backend = makeBackend(QLatin1String(GetParam()));
  // Solution 70 holds nutrient 1 at exactly 20 and gives each raw material 20 of it, so every mix
  // meets the rule. The two cheapest, at 100 and 110 and capped at 60 each, would together fill
  // the mix, and the "T" pair forbids that.
  ASSERT_TRUE(doc.Otimizar(*backend));
  const double a =
      p.valor("select coalesce(RelFormProd_Prop, 0) from RelFormProd where Form_Id = 70 and Prod_Id = 701")
          .toDouble();
  const double b =
      p.valor("select coalesce(RelFormProd_Prop, 0) from RelFormProd where Form_Id = 70 and Prod_Id = 702")
          .toDouble();
  // At least one of the pair must be below 1e-9, so the two never share the mix.
  EXPECT_TRUE(a < 1e-9 || b < 1e-9) << a << " " << b;
  QDir(temp).removeRecursively();

  // A raw material included from a supplier's page starts with that supplier.
  QVariant fornecedor;
  aoMostrar<TNdlgLista>([&](TNdlgLista* l) {
    ASSERT_TRUE(l->cdsMestre->Locate("FORN_ID", {1}));
    aoMostrar<TfchForn>([&](TfchForn* f) {
      // The new raw material is included from the supplier's products page, and the supplier is
      // read before the form is rejected unsaved.
      f->pgc->setCurrentWidget(f->pgProd->pagina);
      aoMostrar<TfchProd>([&](TfchProd* fp) {
        fornecedor = fp->cadastro().sd().FieldByName("FORN_ID").Value();
        // The supplier box shows supplier 1's name, as well as the record holding its id.
        EXPECT_EQ(fp->lkpForn->text(), p.valor("select Forn_RS from Forn where Forn_Id = 1").toString());
        fp->done(QDialog::Rejected);
      });
      f->pgProd->frame->btnInc->click();
      f->done(QDialog::Rejected);
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForn");
  EXPECT_EQ(fornecedor.toInt(), 1);

  // The converter from the ribbon: a plain calculator.
  aoMostrar<TdlgConvUnid>([](TdlgConvUnid* d) {
    // Opened from the ribbon, the converter has no target cell, so its copy button is hidden.
    EXPECT_FALSE(d->btnCopiar->isVisible());
    fotografar(d, "dlgConvUnid");
    d->btnFechar->click();
  });
  p.comando("actConvUnid");
}

// What the raw-material form refuses is told in Portuguese where it is typed; the record
// stays in edit with the input, and nothing reaches the database.
// 250 % of a nutrient is refused with the range of the nutrient's unit, and nothing is written.
TEST_P(CadastrosComo, AContentBeyondAllOfTheRawMaterialIsRefused) {
  Programa p(GetParam());
  QStringList ditas;
  aoMostrar<TlstProd>([&](TlstProd* l) {
    ASSERT_TRUE(l->cdsMestre->Locate(QStringLiteral("PROD_ID"), {1}));
    aoMostrar<TfchProd>([&](TfchProd* f) {
      f->pgc->setCurrentWidget(f->tsComposicao);
      // Two refused values are tried in turn: 250 is above the range and -3 is below it.
      for (const char* valor : {"250", "-3"}) {
        Mensagem m;
        responder(m, QMessageBox::Ok);
        // Each value is typed into nutrient 1, whose stored content of 45 must survive both
        // refusals.
        f->mdlComposicao->setData(celula(f->mdlComposicao, f->composicao().linhaNutr(1), "RELPRODNUTR_QT"),
                                  QLatin1String(valor));
        QTest::qWait(50);
        ditas << m.texto;
      }
      f->done(QDialog::Rejected);
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actMatPrm");
  ASSERT_EQ(ditas.size(), 2);
  for (const QString& d : ditas)
    EXPECT_TRUE(d.endsWith("Em % o intervalo permitido é de 0 a 100.")) << d.toStdString();
  EXPECT_DOUBLE_EQ(
      p.valor("select RelProdNutr_Qt from RelProdNutr where Prod_Id = 1 and Nutr_Id = 1").toDouble(), 45.0);
}

TEST_P(CadastrosComo, BadInputInTheRawMaterialFormIsToldAndNothingIsWritten) {
  Programa p(GetParam());
  const int antes = p.valor("select count(*) from Prod").toInt();
  QStringList ditas;
  bool emEdicao = true;
  aoMostrar<TlstProd>([&](TlstProd* l) {
    aoMostrar<TfchProd>([&](TfchProd* f) {
      // tentar records each refusal message, and emEdicao stays true only if the record is still
      // being inserted and the box still holds the rejected text.
      const auto tentar = [&](QLineEdit* e, const QString& texto) {
        Mensagem m;
        responder(m, QMessageBox::Ok);
        digitar(e, texto);
        QTest::qWait(50);
        ditas << m.texto;
        emEdicao = emEdicao && f->cadastro().sd().State() == TNDataSetState::Insert && e->text() == texto;
      };
      // The refusals land in ditas[0..3] in this order: not a number, below the cost range, too
      // large, and beyond the maximum-use range.
      tentar(f->edtCusto, "abc");
      tentar(f->edtCusto, "-5");
      tentar(f->edtCusto, "1e30");
      tentar(f->edtUsoMax, "150");
      // Valid cost and maximum use are typed here, so that later refusals come only from the name.
      digitar(f->edtCusto, "10");
      digitar(f->edtUsoMax, "100");
      // Past the column's 60 characters the box stops and says so.
      Mensagem longo;
      responder(longo, QMessageBox::Ok);
      // 61 characters are typed: the box keeps 60 and the message becomes ditas[4].
      digitar(f->edtNome, QString(61, QLatin1Char('x')));
      ditas << longo.texto;
      EXPECT_EQ(f->edtNome->text().size(), 60);
      // An empty name: the save is refused and the form stays, also when the composition
      // page is asked for; a converted value is dropped while the first page is shown.
      digitar(f->edtNome, "");
      // With an empty name, a converted value cannot be copied while the first page is shown.
      EXPECT_FALSE(f->CopiarParaComposicao(5.0));
      Mensagem pagina;
      responder(pagina, QMessageBox::Ok);
      // The switch to the composition page is refused and the form stays on pgMestre. This message
      // is kept apart from ditas.
      f->pgc->setCurrentWidget(f->tsComposicao);
      EXPECT_EQ(f->pgc->currentWidget(), f->pgMestre);
      EXPECT_TRUE(pagina.texto.contains("Matéria Prima")) << pagina.texto.toStdString();
      Mensagem vazio;
      responder(vazio, QMessageBox::Ok);
      // The refused save supplies the sixth and last message, ditas[5].
      f->btnOk->click();
      ditas << vazio.texto;
      emEdicao = emEdicao && f->isVisible();
      f->done(QDialog::Rejected);
    });
    l->btnInc->click();
    l->reject();
  });
  p.comando("actMatPrm");
  ASSERT_EQ(ditas.size(), 6);
  EXPECT_TRUE(ditas[0].contains("não é um valor válido")) << ditas[0].toStdString();
  EXPECT_TRUE(ditas[1].contains("'Custo ($/t)'") && ditas[1].contains("intervalo permitido"))
      << ditas[1].toStdString();
  EXPECT_TRUE(ditas[2].contains("grande demais")) << ditas[2].toStdString();
  EXPECT_TRUE(ditas[3].contains("intervalo permitido")) << ditas[3].toStdString();
  EXPECT_TRUE(ditas[4].contains("no máximo 60 caracteres")) << ditas[4].toStdString();
  EXPECT_TRUE(ditas[5].contains("Matéria Prima")) << ditas[5].toStdString();
  EXPECT_TRUE(emEdicao);
  // The unchanged count shows that no raw material was inserted.
  EXPECT_EQ(p.valor("select count(*) from Prod").toInt(), antes);
}

// From a solution's raw-material rules to its client's library: the rule dialog asks to
// save its pending tick, the library's selection writes three raw materials with the main
// library's terms, and the rule dialog then offers them.
TEST_P(CadastrosComo, TheSolutionsRawMaterialRulesReachTheClientsLibrary) {
  Programa p(GetParam());
  Mensagem pergunta;
  bool oferecida = false;
  aoMostrar<TlstForm>([&](TlstForm* l) {
    ASSERT_TRUE(l->cdsMestre->Locate(QStringLiteral("FORM_ID"), {4}));
    aoMostrar<TfchForm>([&](TfchForm* f) {
      f->pgc->setCurrentWidget(f->tsProd);
      aoMostrar<TfchRelFormProd>([&](TfchRelFormProd* r) {
        ASSERT_TRUE(r->btnSelCliProd->isVisible());
        fotografar(r, "fchRelFormProd");
        // Ticking raw material 3 leaves a change pending, so the library button first asks to
        // save, with Yes, No and Cancel.
        clicarMarca(r->grid, r->selecao().linhaProd(3));
        responder(pergunta, QMessageBox::Yes);
        aoMostrar<TfchSelCliProd>([](TfchSelCliProd* d) {
          fotografar(d, "fchSelCliProd");
          // Raw materials 10, 11 and 19 are chosen for client 1's library.
          for (const int prod : {10, 11, 19})
            clicarMarca(d->grid, d->selecao().linhaProd(prod));
          d->btnOk->click();
        });
        r->btnSelCliProd->click();
        // After the library dialog closes, raw material 10 must appear in this rule dialog's list.
        oferecida = r->selecao().linhaProd(10) >= 0;
        // Ticking 10 as well gives solution 4 two rule rows, for 3 and 10.
        clicarMarca(r->grid, r->selecao().linhaProd(10));
        r->btnOk->click();
      });
      f->btnSelProd->click();
      f->btnOk->click();
      if (f->isVisible())
        f->done(QDialog::Rejected);
    });
    l->btnEdt->click();
    l->reject();
  });
  p.comando("actForm");
  EXPECT_EQ(pergunta.texto, QString::fromUtf8(TfchRelFormProd::kMsgSalvarAntes));
  EXPECT_EQ(pergunta.botoes, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_TRUE(oferecida);
  // Each of the three library rows copies cost, currency and maximum use from the main
  // raw-material record.
  EXPECT_EQ(p.valor("select count(*) from RelCliProd R join Prod P on P.Prod_Id = R.Prod_Id "
                    "where R.Cli_Id = 1 and R.Prod_Id in (10, 11, 19) and R.RelCliProd_Custo = P.Prod_Custo "
                    "and R.RelCliProd_Moeda = P.Prod_Moeda and R.RelCliProd_UsoMax = P.Prod_UsoMax")
                .toInt(),
            3);
  EXPECT_EQ(p.valor("select count(*) from RelFormProd where Form_Id = 4 and Prod_Id in (3, 10)").toInt(), 2);
  // No solution of client 1 ends with Form_CliProdTodos set to 'T'.
  EXPECT_EQ(p.valor("select count(*) from Form where Cli_Id = 1 and Form_CliProdTodos = 'T'").toInt(), 0);
}

// Every CadastrosComo test runs for both solver names.
INSTANTIATE_TEST_SUITE_P(Programas, CadastrosComo, ::testing::Values("mosek", "glpk"));

} // namespace
