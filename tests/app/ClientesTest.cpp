// Clients as a blender works with them, through the program's own start-up, in both
// programs: onboarding with contacts and a library, the batch runs over a client's
// solutions, the clone and the deletion.
#include "FichaCliente.h"
#include "ProgramFixture.h"
#include "UiAcoes.h"

#include "../solutions/common/StoredSolution.h"
#include "app/Ribbon.h"
#include "framework/TNdlgListaMultiSel.h"
#include "framework/TNdlgProgresso.h"
#include "framework/TNframeGridDep.h"
#include "framework/TdlgDBErro.h"
#include "framework/Tfm2btnHorz.h"
#include "framework/TfmParam_DBMultiSel.h"
#include "framework/TfmParam_EnumComboBox.h"
#include "masterdata/BibliotecaCliente.h"
#include "masterdata/SelecaoCliProd.h"
#include "masterdata/ui/FichaCadastro.h"
#include "masterdata/ui/LoteCliente.h"
#include "masterdata/ui/PaginaBibliotecaCli.h"
#include "masterdata/ui/TfchCli.h"
#include "masterdata/ui/TfchCliCont.h"
#include "masterdata/ui/TfchSelCliProd.h"
#include "masterdata/ui/TlstCli.h"
#include "solutions/BatchOptimiser.h"
#include "solutions/ui/GradeGrupos.h"
#include "solutions/ui/TdlgMultiFormAct.h"

#include <QCheckBox>
#include <QComboBox>

#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace qv;
using namespace qv::test;

namespace {

// Each test runs once for each of the two program names given to Programa at the end.
class ClientesComo : public ::testing::TestWithParam<const char*> {};

// The demo client whose six solutions the batch, error and clone tests work on.
const QString kCli1 = QStringLiteral("Cooperativa Vale do Rio Claro");

// What an optimisation stores, per solution of a client: cost, status and quantities.
QStringList resultados(QSqlDatabase db, int cliId) {
  // Cost, rate and margin are formatted with 4 decimals and quantities with 3, so results from two
  // databases compare as equal string lists.
  QStringList r;
  QSqlQuery q(db);
  q.exec(QString("select F.Form_Id, F.Form_OtimizStatus, F.Form_Custo, F.Form_CotDolar, F.Form_Prods_Margem, "
                 "F.Form_CliProdAtual from Form F where F.Cli_Id = %1 order by F.Form_Id")
             .arg(cliId));
  while (q.next())
    r << QString("%1 st=%2 custo=%3 cot=%4 margem=%5 atual=%6")
             .arg(q.value(0).toInt())
             .arg(q.value(1).toInt())
             .arg(q.value(2).toDouble(), 0, 'f', 4)
             .arg(q.value(3).toDouble(), 0, 'f', 4)
             .arg(q.value(4).toDouble(), 0, 'f', 4)
             .arg(q.value(5).toString());
  // Rows ordered by solution and product keep the list order the same in both databases.
  q.exec(QString("select R.Form_Id, R.Prod_Id, R.RelFormProd_Qt, R.RelFormProd_Custo from RelFormProd R "
                 "join Form F on F.Form_Id = R.Form_Id where F.Cli_Id = %1 order by 1, 2")
             .arg(cliId));
  while (q.next())
    r << QString("%1/%2 qt=%3 custo=%4")
             .arg(q.value(0).toInt())
             .arg(q.value(1).toInt())
             .arg(q.value(2).toDouble(), 0, 'f', 3)
             .arg(q.value(3).toDouble(), 0, 'f', 4);
  return r;
}

TEST_P(ClientesComo, AClientIsOnboardedWithContactsAndALibraryPricedByItsTerms) {
  Programa p(GetParam());
  p.menu().show();
  aoMostrar<TlstCli>([&](TlstCli* l) {
    aoMostrar<TfchCli>([&](TfchCli* f) {
      digitar(f->edtNome, "Agro Cerrado");
      digitar(f->edtRS, "Agro Cerrado Insumos Ltda.");
      fotografar(f, "fchCli");
      digitar(f->edtCod, "C0001"); // the demo client's code
      // Leaving the first page saves the client: a duplicate code keeps the page.
      Mensagem dup;
      responder(dup, QMessageBox::Ok);
      // Leaving the master page saves the client; with the duplicate code the page stays where it
      // was.
      f->pgc->setCurrentWidget(f->pgCont->pagina);
      EXPECT_EQ(dup.texto, "Código de Cliente / Grupo de Soluções duplicado. Use um código diferente.");
      EXPECT_EQ(f->pgc->currentWidget(), f->pgMestre);
      // With a new code the same page switch saves and reaches the contacts page.
      digitar(f->edtCod, "C0099");
      f->pgc->setCurrentWidget(f->pgCont->pagina);
      ASSERT_EQ(f->pgc->currentWidget(), f->pgCont->pagina);
      for (const char* contato : {"Ana Souza", "Bruno Lima"}) {
        // Each contact editor must arrive with the new client in its lookup. If OK leaves it
        // visible, the save failed, and it is closed so the test can go on.
        aoMostrar<TfchCliCont>([contato](TfchCliCont* c) {
          EXPECT_EQ(c->lkpCli->text(), "Agro Cerrado");
          digitar(c->edtNome, contato);
          c->btnOk->click();
          if (c->isVisible()) {
            ADD_FAILURE() << "o contato não foi gravado";
            c->done(QDialog::Rejected);
          }
        });
        f->pgCont->frame->btnInc->click();
      }
      EXPECT_EQ(f->pgCont->ds->RecordCount(), 2);
      fotografar(f, "fchCli_contatos");

      // The library: three raw materials chosen, priced by the client's terms.
      f->pgc->setCurrentWidget(f->pgProd->pagina);
      PaginaBibliotecaCli& pg = *f->pgProd;
      // Products 1, 2 and 3 are ticked in the library chooser; its OK adds them, so the library
      // must open with product 3 in it.
      aoMostrar<TfchSelCliProd>([](TfchSelCliProd* s) {
        for (int prod : {1, 2, 3})
          s->selecao().setSelecionado(s->selecao().linhaProd(prod), true);
        s->btnOk->click();
      });
      pg.btnSelecionar->click();
      ASSERT_TRUE(pg.aberta());
      BibliotecaCliente& bib = pg.biblioteca();
      ASSERT_GE(bib.linhaProd(3), 0);
      // Real as the currency turns the surcharge label into R$; 10 is added and the margin is 20.
      digitar(pg.cmbMoeda->lineEdit(), "Real");
      digitar(pg.edtAcresc, "10");
      digitar(pg.edtMargem, "20");
      EXPECT_EQ(pg.lblAcresc->text(), "Acréscimo (R$)");
      // Product 3 gets currency 1 and cost 100: 100 × 5.2 = 520, plus 10 is 530, and 530 / 0.8 is
      // 662.5.
      bib.definir(bib.linhaProd(3), "RELCLIPROD_MOEDA", 1);
      bib.definir(bib.linhaProd(3), "RELCLIPROD_CUSTO", 100);
      // (100 US$ x 5.2 + 10) / 0.8
      EXPECT_DOUBLE_EQ(
          bib.sdRCP().valueAt(bib.linhaProd(3), bib.sdRCP().fieldIndex("RELCLIPROD_PRECO")).toDouble(),
          662.5);
      // Costs show on every raw material's row also while the cursor is on a heading.
      bib.sdRCP().First();
      ASSERT_TRUE(bib.cabecalho(bib.sdRCP().RecNo()));
      // With the cursor on a heading row, product 3's cost cell must still read US$ 100,00.
      EXPECT_EQ(pg.mdlProd->data(celula(pg.mdlProd, bib.linhaProd(3), "RELCLIPROD_CUSTO")).toString(),
                "US$ 100,00");
      Mensagem margem;
      responder(margem, QMessageBox::Ok);
      // A margin of 100 must draw a message; only a non-empty text is required.
      digitar(pg.edtMargem, "100");
      EXPECT_FALSE(margem.texto.isEmpty());
      fotografar(f, "fchCli_biblioteca");
      f->btnCcl->click(); // the typed margin of 100 is dropped; the library rows stay
      // If Cancel left the editor open, it is closed so the list handler can finish.
      if (f->isVisible())
        f->done(QDialog::Rejected);
    });
    l->btnInc->click();
    fotografar(l, "lstCli");
    l->reject();
  });
  p.comando("actCli");
  const int cli = p.valor("select Cli_Id from Cli where Cli_Nome = 'Agro Cerrado'").toInt();
  ASSERT_GT(cli, 0);
  EXPECT_EQ(p.valor(QString("select count(*) from CliCont where Cli_Id = %1").arg(cli)).toInt(), 2);
  EXPECT_EQ(p.valor(QString("select count(*) from RelCliProd where Cli_Id = %1").arg(cli)).toInt(), 3);
  // The client's library must gain one nutrient row for each nonzero nutrient of the three
  // products.
  EXPECT_EQ(
      p.valor(QString("select count(*) from RelCliProdNutr where Cli_Id = %1").arg(cli)).toInt(),
      p.valor("select count(*) from RelProdNutr where Prod_Id in (1, 2, 3) and RelProdNutr_Qt <> 0").toInt());
  // The 662.5 worked out above is the price stored for product 3.
  EXPECT_DOUBLE_EQ(
      p.valor(QString("select RelCliProd_Preco from RelCliProd where Cli_Id = %1 and Prod_Id = 3").arg(cli))
          .toDouble(),
      662.5);
}

TEST_P(ClientesComo, AtualizarTodasStoresWhatTheCommandLineRunnerStores) {
  Programa p(GetParam());
  const int cli = p.valor("select Cli_Id from Cli where Cli_Nome = '" + kCli1 + "'").toInt();
  // Prices moved: the client's library and terms changed since the solutions were made.
  run(p.db(),
      QString("update RelCliProd set RelCliProd_Custo = RelCliProd_Custo * 1.1 where Cli_Id = %1").arg(cli));
  // The new margin of 15 must reach each of the client's solutions, as the count after the run
  // checks.
  run(p.db(), QString("update Cli set Cli_Prods_Margem = 15 where Cli_Id = %1").arg(cli));
  Mensagem fim;
  naFichaDoCliente(p, kCli1, [&](TfchCli* f) {
    f->pgc->setCurrentWidget(f->pgForm->pagina);
    ASSERT_TRUE(f->btnAtualizarTodas->isEnabled());
    fotografar(f, "fchCli_formulacoes");
    int visto = 0;
    // The progress maximum is the number of solutions the run goes through: six for this client.
    aoMostrar<TNdlgProgresso>([&visto](TNdlgProgresso* d) {
      EXPECT_EQ(d->windowTitle(), "Atualizando Formulações");
      visto = d->maximo();
    });
    responder(fim, QMessageBox::Ok);
    f->btnAtualizarTodas->click();
    EXPECT_EQ(visto, 6);
    EXPECT_TRUE(fim.texto.startsWith("A atualização das formulações foi concluída."))
        << fim.texto.toStdString();
    EXPECT_EQ(f->pgForm->ds->RecordCount(), 6);
  });
  // All six must end with status 1 or 3, margin 15 and the library flag T.
  EXPECT_EQ(p.valor(QString("select count(*) from Form where Cli_Id = %1 and Form_OtimizStatus in (1, 3) and "
                            "Form_Prods_Margem = 15 and Form_CliProdAtual = 'T'")
                        .arg(cli))
                .toInt(),
            6);

  // The same steps through the runner the command line uses, on another copy of the demo.
  FreshDatabase copia(true);
  // The same price and margin changes go into the copy, so both databases start alike.
  run(copia.db(),
      QString("update RelCliProd set RelCliProd_Custo = RelCliProd_Custo * 1.1 where Cli_Id = %1").arg(cli));
  run(copia.db(), QString("update Cli set Cli_Prods_Margem = 15 where Cli_Id = %1").arg(cli));
  const auto backend = makeBackend(QLatin1String(GetParam()));
  BatchOptions opt;
  opt.atualizarTodas();
  // The dollar rate is given explicitly: 5.2, the rate in the price example above.
  opt.cotDolarConfig = 5.2;
  const QString temp =
      QDir::temp().filePath("qv-lote-" + QString::number(QCoreApplication::applicationPid()));
  QDir().mkpath(temp);
  opt.dirTemp = temp + "/";
  BatchOptimiser lote(copia.db(), *backend, opt);
  BatchSelection sel;
  sel.cliente = kCli1;
  lote.executar(lote.selecionar(sel));
  // The stored results of the program's run and of the runner must match line for line.
  EXPECT_EQ(resultados(p.db(), cli), resultados(copia.db(), cli));
}

TEST_P(ClientesComo, CancellingAtualizarTodasFinishesTheSolutionInHandAndStops) {
  Programa p(GetParam());
  const int cli = p.valor("select Cli_Id from Cli where Cli_Nome = '" + kCli1 + "'").toInt();
  // Every solution starts with status 0, so a nonzero status afterwards marks one that was run.
  run(p.db(), QString("update Form set Form_OtimizStatus = 0 where Cli_Id = %1").arg(cli));
  Mensagem fim;
  naFichaDoCliente(p, kCli1, [&](TfchCli* f) {
    f->pgc->setCurrentWidget(f->pgForm->pagina);
    // Cancel is clicked as soon as the progress dialog shows; exactly one solution, the one in
    // hand, must end with a nonzero status.
    aoMostrar<TNdlgProgresso>([](TNdlgProgresso* d) { d->btnCancelar()->click(); });
    responder(fim, QMessageBox::Ok);
    f->btnAtualizarTodas->click();
  });
  EXPECT_EQ(fim.texto, QString::fromUtf8(LoteCliente::kMsgInterrompida));
  EXPECT_EQ(
      p.valor(QString("select count(*) from Form where Cli_Id = %1 and Form_OtimizStatus <> 0").arg(cli))
          .toInt(),
      1);
}

TEST_P(ClientesComo, AnErrorEndsTheRunNamingTheSolutionAndLeavesItAsStored) {
  // The setup adds a trigger that refuses any update giving solution 3 status 1, so the run fails
  // on that solution.
  Programa p(GetParam(), [](QSqlDatabase db) {
    run(db, "create exception QV_TESTE 'gravação recusada'");
    run(db, "create trigger TRG_TESTE for Form before update as begin "
            "if (new.Form_Id = 3 and new.Form_OtimizStatus = 1) then exception QV_TESTE; end");
  });
  const int cli = p.valor("select Cli_Id from Cli where Cli_Nome = '" + kCli1 + "'").toInt();
  run(p.db(), QString("update Form set Form_OtimizStatus = 0 where Cli_Id = %1").arg(cli));
  const QString nome3 = p.valor("select Form_Nome from Form where Form_Id = 3").toString();
  Mensagem erro;
  naFichaDoCliente(p, kCli1, [&](TfchCli* f) {
    f->pgc->setCurrentWidget(f->pgForm->pagina);
    responder(erro, QMessageBox::Ok);
    f->btnAtualizarTodas->click();
    // After the error the grid still lists all six solutions.
    EXPECT_EQ(f->pgForm->ds->RecordCount(), 6);
  });
  EXPECT_TRUE(erro.texto.contains("'" + nome3 + "'")) << erro.texto.toStdString();
  EXPECT_FALSE(erro.texto.contains("concluída"));
  EXPECT_EQ(erro.icone, QMessageBox::Critical);
  // Solution 3 keeps status 0, as it was stored before the run.
  EXPECT_EQ(p.valor("select Form_OtimizStatus from Form where Form_Id = 3").toInt(), 0);
  // Solutions before it in the grid's order were finished; none after it was started.
  const int antes =
      p.valor(QString("select count(*) from Form where Cli_Id = %1 and Form_Nome < '%2'").arg(cli).arg(nome3))
          .toInt();
  EXPECT_EQ(
      p.valor(QString("select count(*) from Form where Cli_Id = %1 and Form_OtimizStatus <> 0").arg(cli))
          .toInt(),
      antes);
}

TEST_P(ClientesComo, AClientIsClonedWithItsLibraryAndSolutionsAndDeletedWithThem) {
  Programa p(GetParam());
  const int cli = p.valor("select Cli_Id from Cli where Cli_Nome = '" + kCli1 + "'").toInt();
  Mensagem usado;
  aoMostrar<TlstCli>([&](TlstCli* l) {
    ASSERT_TRUE(l->cdsMestre->Locate("CLI_NOME", {kCli1}));
    ASSERT_TRUE(l->btnClonar->isEnabled());
    // The name of an existing client is refused and asked again.
    aoMostrar<QInputDialog>([&](QInputDialog* d) {
      EXPECT_EQ(d->windowTitle(), "Clonar Cliente e Formulações");
      EXPECT_TRUE(d->textValue().startsWith(kCli1 + " - "));
      // Fazenda Santa Helena is an existing name, so a second dialog and the refusal are queued
      // before the first is accepted; the second dialog gives the new name.
      aoMostrar<QInputDialog>([](QInputDialog* d2) {
        d2->setTextValue("Cooperativa Clone");
        d2->accept();
      });
      responder(usado, QMessageBox::Ok);
      d->setTextValue("Fazenda Santa Helena");
      d->accept();
    });
    l->btnClonar->click();
    // The list ends positioned on the new copy.
    EXPECT_EQ(l->cdsMestre->FieldByName("CLI_NOME").AsString(), "Cooperativa Clone");
    l->reject();
  });
  p.comando("actCli");
  EXPECT_EQ(usado.texto, "Nome do Cliente já usado. Use um nome diferente");
  const int copia = p.valor("select Cli_Id from Cli where Cli_Nome = 'Cooperativa Clone'").toInt();
  ASSERT_GT(copia, 0);
  // Solutions and library rows must be copied in equal numbers.
  for (const char* t : {"Form", "RelCliProd"})
    EXPECT_EQ(p.valor(QString("select count(*) from %1 where Cli_Id = %2").arg(t).arg(copia)).toInt(),
              p.valor(QString("select count(*) from %1 where Cli_Id = %2").arg(t).arg(cli)).toInt())
        << t;
  // The copy optimises to the original's costs.
  const auto backend = makeBackend(QLatin1String(GetParam()));
  BatchOptions opt;
  opt.cotDolarConfig = 5.2;
  const QString temp =
      QDir::temp().filePath("qv-clone-" + QString::number(QCoreApplication::applicationPid()));
  QDir().mkpath(temp);
  opt.dirTemp = temp + "/";
  BatchOptimiser lote(p.db(), *backend, opt);
  // Both clients run with the same options, so the costs of their solutions, in name order, must
  // be the same list.
  for (const QString& nome : {kCli1, QStringLiteral("Cooperativa Clone")}) {
    BatchSelection sel;
    sel.cliente = nome;
    lote.executar(lote.selecionar(sel));
  }
  EXPECT_EQ(
      p.valor(QString("select list(cast(Form_Custo as numeric(18,4)), ';') from (select Form_Custo from Form "
                      "where Cli_Id = %1 order by Form_Nome)")
                  .arg(copia))
          .toString(),
      p.valor(QString("select list(cast(Form_Custo as numeric(18,4)), ';') from (select Form_Custo from Form "
                      "where Cli_Id = %1 order by Form_Nome)")
                  .arg(cli))
          .toString());

  // Deleting the copy names its dependants and removes them with it.
  Mensagem pergunta, apagado;
  aoMostrar<TlstCli>([&](TlstCli* l) {
    ASSERT_TRUE(l->cdsMestre->Locate("CLI_ID", {copia}));
    // The delete question must name the copy, its 6 solutions and the library row count. The
    // "Cliente apagado." notice is queued before Yes is clicked.
    aoMostrar<QMessageBox>([&](QMessageBox* box) {
      pergunta = {box->text(), box->icon(), box->standardButtons()};
      responder(apagado, QMessageBox::Ok);
      box->button(QMessageBox::Yes)->click();
    });
    l->btnExc->click();
    // The message box shows each "\r\n" as one line break.
    EXPECT_EQ(
        pergunta.texto.remove('\r'),
        QString::fromUtf8(TlstCli::kMsgDependencias)
            .remove('\r')
            .arg("Cooperativa Clone")
            .arg(6)
            .arg(p.valor(QString("select count(*) from RelCliProd where Cli_Id = %1").arg(cli)).toInt()));
    EXPECT_EQ(pergunta.icone, QMessageBox::Warning);
    EXPECT_EQ(apagado.texto, "Cliente apagado.");
    EXPECT_FALSE(l->cdsMestre->Locate("CLI_ID", {copia}));
    l->reject();
  });
  p.comando("actCli");
  for (const char* t : {"Cli", "Form", "RelCliProd"})
    EXPECT_EQ(p.valor(QString("select count(*) from %1 where Cli_Id = %2").arg(t).arg(copia)).toInt(), 0)
        << t;
}

TEST_P(ClientesComo, AClientWithOnlyContactsGoesThroughTheOrdinaryDeletion) {
  Programa p(GetParam(), [](QSqlDatabase db) {
    // Client 90 has one contact but no solutions or library rows.
    run(db, "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (90, 'Sem Soluções', 'Sem Soluções Ltda.')");
    run(db, "insert into CliCont (CliCont_Id, Cli_Id, CliCont_Nome) values (90, 90, 'Carla')");
  });
  Mensagem confirma;
  aoMostrar<TlstCli>([&](TlstCli* l) {
    ASSERT_TRUE(l->cdsMestre->Locate("CLI_ID", {90}));
    responder(confirma, QMessageBox::Ok);
    l->btnExc->click();
    // The ordinary confirmation names only the client; the contact must be removed along with it.
    EXPECT_EQ(confirma.texto.toStdString(),
              "Deseja excluir este registro?\nCliente / Grupo de Soluções: Sem Soluções");
    l->reject();
  });
  p.comando("actCli");
  EXPECT_EQ(p.valor("select count(*) from Cli where Cli_Id = 90").toInt(), 0);
  EXPECT_EQ(p.valor("select count(*) from CliCont where Cli_Id = 90").toInt(), 0);
}

TEST_P(ClientesComo, MultiComandosSetsWholeNumbersOnTheChosenSolutionsAndTheirFreeRows) {
  Programa p(GetParam());
  const int cli = p.valor("select Cli_Id from Cli where Cli_Nome = '" + kCli1 + "'").toInt();
  // One row of each solution keeps its own rule.
  run(p.db(),
      QString("update RelFormProd R set RelFormProd_RestrFixa = 'T', RelFormProd_SolInt = 'F' where "
              "R.Prod_Id = (select min(R2.Prod_Id) from RelFormProd R2 where R2.Form_Id = R.Form_Id) and "
              "R.Form_Id in (select Form_Id from Form where Cli_Id = %1)")
          .arg(cli));
  // All rows of the client's solutions start with whole numbers off, so only the command can turn
  // them on.
  run(p.db(),
      QString("update RelFormProd set RelFormProd_SolInt = 'F' where Form_Id in (select Form_Id from Form "
              "where Cli_Id = %1)")
          .arg(cli));
  QList<int> escolhidas;
  Mensagem vazio, fim;
  naFichaDoCliente(p, kCli1, [&](TfchCli* f) {
    f->pgc->setCurrentWidget(f->pgForm->pagina);
    aoMostrar<TdlgMultiFormAct>([&](TdlgMultiFormAct* d) {
      EXPECT_EQ(d->windowTitle(), "Alteração em várias Formulações");
      // Nothing chosen: OK is refused with the frame's caption.
      responder(vazio, QMessageBox::Ok);
      d->fm2btnHorz->btnOk->click();
      // The refusal keeps the dialog open for the real choice.
      ASSERT_TRUE(d->isVisible());
      aoMostrar<TNdlgListaMultiSel>([&](TNdlgListaMultiSel* l) {
        // The solutions by what the user knows of them: no key column.
        for (int c = 0; c < l->model->columnCount(); ++c)
          EXPECT_NE(l->model->fieldOfColumn(c)->FieldName(), "FORM_ID");
        fotografar(l, "dlgListaMultiSel-formulacoes");
        // Rows 0, 2 and 4 are ticked, and their Form_Id values are read from the selection set, so
        // only those solutions should change.
        for (int row : {0, 2, 4}) {
          l->model->setData(l->model->index(row, 0), "T");
          escolhidas << l->cdsSel->valueAt(row, l->cdsSel->fieldIndex("FORM_ID")).toInt();
        }
        l->fm2btnHorz->btnOk->click();
      });
      d->fmPar_Forms->btnSel->click();
      // Activating the whole-number parameter and choosing Sim must also tick the raw-material
      // option.
      d->fmPar_SolInt->chkAtivo->click();
      d->fmPar_SolInt->cboEnum->setCurrentText("Sim");
      EXPECT_TRUE(d->chkPar_SolInt_MatPrm->isChecked());
      d->chkAtualizar_Prod->setChecked(false); // the library's own rules would override the change
      d->chkOtimizar->setChecked(false);       // whole-number searches are the engine tests' business
      fotografar(d, "dlgMultiFormAct");
      responder(fim, QMessageBox::Ok);
      d->fm2btnHorz->btnOk->click();
    });
    f->btnMultiComandos->click();
  });
  EXPECT_EQ(vazio.texto, "Campo Formulações precisa ser preenchido.");
  EXPECT_TRUE(fim.texto.startsWith("A atualização das formulações foi concluída."))
      << fim.texto.toStdString();
  ASSERT_EQ(escolhidas.size(), 3);
  QStringList ids;
  for (int id : escolhidas)
    ids << QString::number(id);
  const QString em = "(" + ids.join(',') + ")";
  // The three chosen solutions are flagged for whole numbers.
  EXPECT_EQ(p.valor("select count(*) from Form where Form_RestrProdInt = 'T' and Form_Id in " + em).toInt(),
            3);
  // No free row of the chosen solutions is left without T.
  EXPECT_EQ(p.valor("select count(*) from RelFormProd where Form_Id in " + em +
                    " and coalesce(RelFormProd_RestrFixa, 'F') = 'F' and RelFormProd_SolInt <> 'T'")
                .toInt(),
            0);
  // The fixed rows, one for each chosen solution, keep F.
  EXPECT_EQ(p.valor("select count(*) from RelFormProd where Form_Id in " + em +
                    " and RelFormProd_RestrFixa = 'T' and RelFormProd_SolInt = 'F'")
                .toInt(),
            3);
  // The other solutions are untouched.
  EXPECT_EQ(p.valor(QString("select count(*) from RelFormProd R join Form F on F.Form_Id = R.Form_Id where "
                            "F.Cli_Id = %1 and R.RelFormProd_SolInt = 'T' and F.Form_Id not in ")
                        .arg(cli) +
                    em)
                .toInt(),
            0);
}

INSTANTIATE_TEST_SUITE_P(Programas, ClientesComo, ::testing::Values("mosek", "glpk"));

} // namespace
