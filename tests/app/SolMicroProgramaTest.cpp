// The quick micronutrient search as a user reaches it, from a client's library page: in
// the program with the MOSEK-shaped optimiser a blend is found and saved as a raw material
// of the client; the GLPK program only says it has no such search.
#include "FichaCliente.h"
#include "ProgramFixture.h"
#include "UiAcoes.h"

#include "masterdata/ui/PaginaBibliotecaCli.h"
#include "masterdata/ui/TdlgSolMicro.h"
#include "masterdata/ui/TfchProd.h"
#include "solutions/ui/PainelInviabilidade.h"
#include "data/CodeTables.h"
#include "framework/DisplayFormat.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

namespace {

// Name of the client whose record every test opens; the link check in the blend test looks this
// client up as Cli_Id 2.
const QString kCli2 = QStringLiteral("Fazenda Santa Helena");
// Counts products whose name carries the prefix a saved blend gets. The blend test expects 0 after
// the cancelled save and 1 after the confirmed one.
const QString kNovos = QStringLiteral("select count(*) from Prod where Prod_Nome starting with 'Matéria-Prima: '");

// The program built with "glpk" is expected to show only a warning box when the quick search is
// asked for, and no search dialog.
TEST(SolMicroPrograma, TheGlpkProgramOnlyWarnsThatItHasNoQuickSearch) {
  Programa p("glpk");
  p.menu().show();
  Mensagem aviso;
  naFichaDoCliente(p, kCli2, [&](TfchCli* f) {
    f->pgc->setCurrentWidget(f->pgProd->pagina);
    // The answer must be registered before the click, because the warning box is modal and the
    // click only returns once the box is answered.
    responder(aviso, QMessageBox::Ok);
    f->pgProd->btnSolMicro->click();
  });
  // Text, icon and the lone OK button are all checked, so any change to the warning box fails
  // here.
  EXPECT_EQ(aviso.texto, "Recurso não implementado para o otimizador GUSEK");
  EXPECT_EQ(aviso.icone, QMessageBox::Warning);
  EXPECT_EQ(aviso.botoes, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// The composition on the result page, nutrient name -> content text.
QStringList composicaoMostrada(const QTableWidget* g) {
  // Each row becomes the column 0 text, an '=' and the column 2 text. A row reading "A" and "5,00"
  // gives "A=5,00". Every row must have items in both columns.
  QStringList r;
  for (int i = 0; i < g->rowCount(); ++i)
    r << g->item(i, 0)->text() + '=' + g->item(i, 2)->text();
  return r;
}

TEST(SolMicroPrograma, ABlendFoundForAClientIsSavedAsARawMaterialOfItsLibrary) {
  Programa p("mosek");
  p.menu().show();
  // Row totals taken before the dialog opens, so the cancelled save can be shown to add nothing to
  // Prod or RelProdNutr.
  const int prodsAntes = p.valor("select count(*) from Prod").toInt();
  const int compAntes = p.valor("select count(*) from RelProdNutr").toInt();
  QStringList mostrada;
  int novo = 0;
  naFichaDoCliente(p, kCli2, [&](TfchCli* f) {
    f->pgc->setCurrentWidget(f->pgProd->pagina);
    // The handler is armed before the button click near the end of this lambda and runs while the
    // modal dialog is open. All checks on the dialog happen inside it.
    aoMostrar<TdlgSolMicro>([&](TdlgSolMicro* d) {
      EXPECT_EQ(d->windowTitle(), "Solução de micronutrientes");
      // Saving and linking stay disabled until a search has produced a blend.
      EXPECT_FALSE(d->btnSalvarProduto->isEnabled());
      EXPECT_FALSE(d->btnVincular->isEnabled());
      // Zinc and boron typed as minimum contents; a minimum checks "Restr".
      for (const auto& [nutr, min] : {std::pair{12, "5"}, std::pair{7, "1"}}) {
        // linhaNutr maps a nutrient id to its grid row. Column 5 takes the minimum, and column 4
        // is the check that typing the minimum is expected to set.
        const int r = d->busca().linhaNutr(nutr);
        d->grdNutr->item(r, 5)->setText(QString::fromLatin1(min));
        EXPECT_EQ(d->grdNutr->item(r, 4)->checkState(), Qt::Checked);
      }
      fotografar(d, "dlgSolMicro_requisitos");
      d->pgc->setCurrentWidget(d->tsProd);
      // Column 4 of the product grid reads "Sim" or "Não". The ids are looked up through the
      // search, not by fixed row.
      EXPECT_EQ(d->grdProd->item(d->busca().linhaProd(14), 4)->text(), "Sim"); // Sulfato de zinco
      EXPECT_EQ(d->grdProd->item(d->busca().linhaProd(1), 4)->text(), "Não");  // Ureia
      fotografar(d, "dlgSolMicro_materias");
      Mensagem otima;
      responder(otima, QMessageBox::Ok);
      // A successful search from the products page is expected to switch to tsSol and enable both
      // buttons. The ASSERTs end the handler early when it does not.
      d->btnProcurarProd->click();
      EXPECT_EQ(otima.texto, "Solução ótima encontrada!");
      EXPECT_EQ(otima.icone, QMessageBox::Information);
      ASSERT_EQ(d->pgc->currentWidget(), d->tsSol);
      ASSERT_TRUE(d->btnSalvarProduto->isEnabled());
      ASSERT_TRUE(d->btnVincular->isEnabled());
      // The composition is captured now, while the result grid exists, so it can be compared with
      // the stored rows after the dialog has closed.
      mostrada = composicaoMostrada(d->grdSolNutr);
      fotografar(d, "dlgSolMicro_solucao");
      EXPECT_GE(mostrada.size(), 2);

      // Left without saving, the new raw material goes again with its composition.
      aoMostrar<TfchProd>([](TfchProd* fp) {
        EXPECT_TRUE(fp->edtNome->text().startsWith("Matéria-Prima: "));
        // done(Rejected) is a fallback that closes the form if Cancel left it open, so the nested
        // modal loop still ends.
        fp->btnCcl->click();
        if (fp->isVisible())
          fp->done(QDialog::Rejected);
      });
      d->btnSalvarProduto->click();
      // The cancelled save must write nothing: no prefixed product, and no change to either table
      // total.
      EXPECT_EQ(p.valor(kNovos).toInt(), 0);
      EXPECT_EQ(p.valor("select count(*) from Prod").toInt(), prodsAntes);
      EXPECT_EQ(p.valor("select count(*) from RelProdNutr").toInt(), compAntes);

      aoMostrar<TfchProd>([](TfchProd* fp) {
        fp->btnOk->click();
        // A form still visible after OK means the raw material was not written. The test records a
        // failure and closes the form so it does not hang.
        if (fp->isVisible()) {
          ADD_FAILURE() << "a matéria-prima não foi gravada";
          fp->done(QDialog::Rejected);
        }
      });
      d->btnSalvarProduto->click();
      // max(Prod_Id) picks the newest prefixed product. It is read inside the handler, before the
      // dialog closes.
      novo = p.valor("select max(Prod_Id) from Prod where Prod_Nome starting with 'Matéria-Prima: '").toInt();
      d->btnFechar->click();
    });
    f->pgProd->btnSolMicro->click();
  });
  // novo stays 0 if the handler never ran or nothing was saved. This guard stops the queries below
  // from running on id 0.
  ASSERT_GT(novo, 0);
  EXPECT_EQ(p.valor(kNovos).toInt(), 1);
  // The new raw material must be linked to the client exactly once in RelCliProd.
  EXPECT_EQ(p.valor(QString("select count(*) from RelCliProd where Cli_Id = 2 and Prod_Id = %1").arg(novo)).toInt(), 1);
  // The stored composition is the one the result page showed.
  QStringList gravada;
  QSqlQuery q(p.db());
  // The order by Nutr_Ordem, then name, must match the result grid's row order, because
  // QStringList equality depends on order.
  q.exec(QString("select N.Nutr_Nome, R.RelProdNutr_Qt, N.Nutr_Unid from RelProdNutr R join Nutr N on N.Nutr_Id = "
                 "R.Nutr_Id where R.Prod_Id = %1 order by N.Nutr_Ordem, N.Nutr_Nome")
             .arg(novo));
  while (q.next())
    gravada << q.value(0).toString() + '=' +
                   FormatFloat("#,###,##0.00", q.value(1).toDouble()) + ' ' + codes::unidNutr().value(q.value(2).toInt());
  EXPECT_EQ(gravada, mostrada);
}

// A search without a blend explains itself on the requirements page; the proposed
// requirement, applied by its button, lets the next search find one.
TEST(SolMicroPrograma, AFailedSearchIsExplainedAndItsProposalApplied) {
  Programa p("mosek");
  p.menu().show();
  naFichaDoCliente(p, kCli2, [&](TfchCli* f) {
    f->pgc->setCurrentWidget(f->pgProd->pagina);
    aoMostrar<TdlgSolMicro>([&](TdlgSolMicro* d) {
      // Zinc's row is nutrient id 12. A minimum of 95 is the value the test expects no blend can
      // meet.
      const int zn = d->busca().linhaNutr(12);
      d->grdNutr->item(zn, 5)->setText(QStringLiteral("95"));
      Mensagem falhou;
      responder(falhou, QMessageBox::Ok);
      d->btnProcurarNutr->click();
      // A failed search from the requirements page keeps the dialog on tsNutr and shows the
      // explanation panel with the nutrient named.
      EXPECT_EQ(falhou.texto, "Fase1: Solução não encontrada!");
      EXPECT_EQ(d->pgc->currentWidget(), d->tsNutr);
      ASSERT_TRUE(d->pnlExplicacao->isVisible());
      EXPECT_TRUE(d->pnlExplicacao->lblTexto->text().contains(QStringLiteral("Mínimo de Zinco")))
          << d->pnlExplicacao->lblTexto->text().toStdString();
      ASSERT_EQ(d->pnlExplicacao->botoes.size(), 1u);
      fotografar(d, "dlgSolMicro_explicacao");
      d->pnlExplicacao->botoes[0]->click();
      // value_or(100.0) turns a removed minimum into 100, which fails the check. The proposal
      // therefore has to lower zinc's minimum below 95, not drop it.
      EXPECT_LT(d->busca().nutrientes()[static_cast<std::size_t>(zn)].min.value_or(100.0), 95.0);
      Mensagem otima;
      responder(otima, QMessageBox::Ok);
      d->btnProcurarNutr->click();
      EXPECT_EQ(otima.texto, "Solução ótima encontrada!");
      d->btnFechar->click();
    });
    f->pgProd->btnSolMicro->click();
  });
}

} // namespace
