// The three dialogs driven as a user would: the type chooser's buttons, clicks on the
// tick cells, OK and Cancel, and the save question before the client's library.
#include "../../framework/recordform/ModalDriver.h"
#include "RulesFixture.h"

#include "framework/NDBBitBtn.h"
#include "solutions/RelFormNutrSel.h"
#include "solutions/RelFormProdSel.h"
#include "solutions/ui/TdlgSelTipForm.h"
#include "solutions/ui/TfchRelFormNutr.h"
#include "solutions/ui/TfchRelFormProd.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace qv;
using namespace qv::test;

namespace {

// Each case runs the chooser once: quandoModalDe registers a callback for the next modal
// TdlgSelTipForm, and exb below is what shows it.
TEST(TipForm, ButtonsGiveTheType) {
  struct Caso {
    const char* botao; // none: the window is closed
    bool resultado;
    int tipo;
  };
  // A null button means the window is closed through reject; that case expects false and the
  // starting 7 left as it was.
  const Caso casos[] = {{"Formulação", true, 0}, {"Adubação", true, 1}, {nullptr, false, 7}};
  for (const Caso& c : casos) {
    // The callback runs while exb is inside the dialog, and every case ends it by a click or
    // reject, so exb can return.
    quandoModalDe<TdlgSelTipForm>([&c](TdlgSelTipForm* d) {
      EXPECT_EQ(d->windowTitle(), "Nova Formulação");
      EXPECT_EQ(d->memFormulacao->toPlainText(), "Preparo de uma formulação, baseada \nnas restrições de "
                                                 "proporções minerais e \nproporções de produtos.");
      EXPECT_TRUE(d->memAdubacao->isReadOnly());
      // The caption under the mouse turns bold.
      QEnterEvent entrar(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
      // Sending the enter event straight to the button stands in for the mouse arriving, without
      // moving the real cursor.
      QApplication::sendEvent(d->btnAdubacao, &entrar);
      EXPECT_TRUE(d->btnAdubacao->font().bold());
      EXPECT_FALSE(d->btnFormulacao->font().bold());
      // The name is read as UTF-8 because the literal holds accented letters.
      if (!c.botao)
        d->reject();
      else
        (QString::fromUtf8(c.botao) == "Formulação" ? d->btnFormulacao : d->btnAdubacao)->click();
    });
    // It starts at 7, a value neither button gives, so the closed case shows that exb wrote
    // nothing.
    int tipo = 7;
    EXPECT_EQ(TdlgSelTipForm::exb(tipo), c.resultado);
    EXPECT_EQ(tipo, c.tipo);
  }
}

class NutrDialog : public RulesTest {
protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Solution 4 is left with nutrients 9 and 10 unticked and ten rows in all, the count
    // OkSavesTheClickedTicks finds again after one insert and one delete.
    exec("delete from RelFormNutr where Form_Id = 4 and Nutr_Id in (9, 10)");
  }
};

TEST_F(NutrDialog, GridShowsHeadingsApart) {
  // Built directly and never shown, so the grid's model can be read without a modal loop.
  TfchRelFormNutr d(ctx(), 4);
  QAbstractItemModel* m = d.grid->model();
  EXPECT_EQ(d.windowTitle(), "Nutrientes da Formulação");
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nutriente");
  EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Obrigatório");
  // Row 0 is a group heading and row 1 a nutrient under it.
  const QFont cab = m->index(0, 1).data(Qt::FontRole).value<QFont>();
  const QFont item = m->index(1, 1).data(Qt::FontRole).value<QFont>();
  EXPECT_TRUE(cab.bold() && cab.italic());
  EXPECT_FALSE(item.bold() || item.italic());
  EXPECT_EQ(item.pointSize(), 8);
  // The heading can't be selected and has no check state; the tick column isn't editable, so ticks
  // change only through clicarMarca or the space bar.
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsSelectable);
  EXPECT_FALSE(m->flags(m->index(1, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->index(0, 0).data(Qt::CheckStateRole).isValid());
  // Rows 1 and 5 are an obligatory and an optional nutrient, shown as "Sim" and "Não".
  EXPECT_EQ(m->index(1, 3).data().toString(), "Sim");
  EXPECT_EQ(m->index(5, 3).data().toString(), "Não");
  EXPECT_FALSE(d.btnApl->isVisibleTo(&d));
}

TEST_F(NutrDialog, OkSavesTheClickedTicks) {
  // Captures this so the callback can read the fixture's prompter.
  quandoModalDe<TfchRelFormNutr>([this](TfchRelFormNutr* d) {
    RelFormNutrSel& s = d->selecao();
    clicarMarca(d->grid, s.linhaNutr(9));
    clicarMarca(d->grid, s.linhaNutr(5));
    clicarMarca(d->grid, 0); // a heading: nothing
    // An obligatory nutrient is refused with a message and keeps its tick.
    clicarMarca(d->grid, s.linhaNutr(1));
    EXPECT_TRUE(s.selecionado(s.linhaNutr(1)));
    // Exactly one message: the heading click and the accepted ticks add none.
    ASSERT_EQ(m_prompter.shown().size(), 1);
    EXPECT_EQ(m_prompter.shown()[0].kind, "error");
    EXPECT_EQ(m_prompter.shown()[0].text, QString::fromUtf8(RelFormNutrSel::kMsgObrigatorio));
    EXPECT_EQ(d->grid->model()->index(s.linhaNutr(9), 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    d->btnOk->click();
  });
  // Exb returns true after OK, and only then are the rows written.
  EXPECT_TRUE(TfchRelFormNutr::Exb(ctx(), 4));
  EXPECT_EQ(contar("select count(*) from RelFormNutr where Form_Id = 4 and Nutr_Id = 9"), 1);
  EXPECT_EQ(contar("select count(*) from RelFormNutr where Form_Id = 4 and Nutr_Id = 5"), 0);
  // Ten rows: the ten left by SetUp, plus 9 and minus 5.
  EXPECT_EQ(contar("select count(*) from RelFormNutr where Form_Id = 4"), 10);
}

TEST_F(NutrDialog, CancelWritesNothing) {
  // A snapshot of the rows, compared after Cancel.
  const QStringList antes = linhasRFN(4);
  quandoModalDe<TfchRelFormNutr>([](TfchRelFormNutr* d) {
    clicarMarca(d->grid, d->selecao().linhaNutr(9));
    clicarMarca(d->grid, d->selecao().linhaNutr(5));
    // The space bar turns the current row's tick over too.
    const int r = d->selecao().linhaNutr(10);
    // The space key acts on the current index, so row r must be made current first.
    d->grid->setCurrentIndex(d->grid->model()->index(r, 1));
    QTest::keyClick(d->grid, Qt::Key_Space);
    EXPECT_TRUE(d->selecao().selecionado(r));
    d->btnCcl->click();
  });
  EXPECT_FALSE(TfchRelFormNutr::Exb(ctx(), 4));
  EXPECT_EQ(linhasRFN(4), antes);
  EXPECT_TRUE(m_prompter.shown().isEmpty());
}

TEST_F(NutrDialog, RefusedSaveIsShownThroughTheDictionaryAndKeepsTheWindow) {
  // The expected text comes from the same dictionary entry the dialog uses, so the test doesn't
  // fix the wording.
  const TNDBDicFK* fk = m_contexto.dic.FindFK(QStringLiteral("FK_RELFORMNUTR_FORM"));
  ASSERT_NE(fk, nullptr);
  quandoModalDe<TfchRelFormNutr>([this, fk](TfchRelFormNutr* d) {
    clicarMarca(d->grid, d->selecao().linhaNutr(9));
    // The solution went away meanwhile: the new requirement has nothing to hang on.
    exec("delete from Form where Form_Id = 4");
    d->btnOk->click();
    // The refused save keeps the dialog open and the tick pending, so Cancel is still needed to
    // leave.
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(m_prompter.shown().size(), 1);
    EXPECT_EQ(m_prompter.shown()[0].text, fk->GetMsg(UpdateKind::Insert));
    EXPECT_TRUE(d->selecao().pendente());
    d->btnCcl->click();
  });
  EXPECT_FALSE(TfchRelFormNutr::Exb(ctx(), 4));
}

TEST_F(NutrDialog, ClosingWhileShownIsSafe) {
  // The list dies before the grid is hidden; the grid must not read it any more.
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<QDialog> d;
    if (i == 0)
      d = std::make_unique<TfchRelFormNutr>(ctx(), 4);
    else
      d = std::make_unique<TfchRelFormProd>(ctx(), 4, 1);
    // processEvents lets the grid paint once while shown, so it has read the list before reset
    // destroys the dialog while still visible.
    d->show();
    QApplication::processEvents();
    d.reset();
  }
}

class ProdDialog : public RulesTest {};

TEST_F(ProdDialog, OkSavesAndCancelDoesNot) {
  // Cancel runs first, on unchanged data, where product 3 starts unticked and 7 ticked.
  for (const bool ok : {false, true}) {
    quandoModalDe<TfchRelFormProd>([ok](TfchRelFormProd* d) {
      EXPECT_EQ(d->windowTitle(), "Matérias-Primas da Solução");
      EXPECT_EQ(d->grid->model()->index(0, 1).data().toString(), "Grupo: Nitrogenados amídicos");
      clicarMarca(d->grid, d->selecao().linhaProd(3));
      clicarMarca(d->grid, d->selecao().linhaProd(7));
      (ok ? d->btnOk : d->btnCcl)->click();
    });
    EXPECT_EQ(TfchRelFormProd::exb(ctx(), 4, 1), ok);
    EXPECT_EQ(contar("select count(*) from RelFormProd where Form_Id = 4 and Prod_Id = 3"), ok ? 1 : 0);
    EXPECT_EQ(contar("select count(*) from RelFormProd where Form_Id = 4 and Prod_Id = 7"), ok ? 0 : 1);
  }
}

// The client-library button shows only when the program offers the library's selection;
// after the question it opens it, and a changed library is read again.
TEST_F(ProdDialog, TheClientLibraryButtonAsksOpensTheLibraryAndRereadsIt) {
  // Built without a library callback, so the button stays hidden.
  EXPECT_TRUE(TfchRelFormProd(ctx(), 4, 1).btnSelCliProd->isHidden());
  using A = Prompter::Answer;
  struct Caso {
    A resposta;
    bool abre;      // the library's selection was shown
    bool resultado; // what the dialog returns after Cancel
  };
  for (const Caso& c : {Caso{A::Cancel, false, false}, Caso{A::Yes, true, true}}) {
    // The queued answer is taken by the save question the button asks: Cancel stops there, while
    // Yes saves the tick of 3 and opens the library.
    m_prompter.pushAnswer(c.resposta);
    int chamadoPara = 0;
    // The library gains raw material 11, which the list then offers.
    const TfchRelFormProd::SelecionarBiblioteca biblioteca = [&](int cliId, QWidget* parent) {
      chamadoPara = cliId;
      EXPECT_NE(parent, nullptr);
      exec("insert into RelCliProd (Cli_Id, Prod_Id, RelCliProd_Moeda) values (1, 11, 0)");
      return true;
    };
    quandoModalDe<TfchRelFormProd>([&c](TfchRelFormProd* d) {
      EXPECT_TRUE(d->btnSelCliProd->isVisible());
      EXPECT_EQ(d->btnSelCliProd->text(), "Selecionar Matérias-Primas do Cliente");
      clicarMarca(d->grid, d->selecao().linhaProd(3));
      d->btnSelCliProd->click();
      // Row 11 appears only after the library ran and the list was read again.
      EXPECT_EQ(d->selecao().linhaProd(11) >= 0, c.abre);
      d->btnCcl->click();
    });
    // Passing biblioteca is what makes the button show. Yes gives true even though the dialog was
    // closed by Cancel, because the tick was saved before the library opened.
    EXPECT_EQ(TfchRelFormProd::exb(ctx(), 4, 1, nullptr, biblioteca), c.resultado);
    // Stays 0 when the question was cancelled.
    EXPECT_EQ(chamadoPara, c.abre ? 1 : 0);
  }
}

TEST_F(ProdDialog, SaveQuestionBeforeTheClientLibrary) {
  using A = Prompter::Answer;
  struct Caso {
    A resposta;
    bool segue;     // the library may open
    bool gravado;   // the tick reached the database
    bool resultado; // what the dialog returns after Cancel
  };
  // Cancel stops the library; No lets it open without saving; Yes saves first.
  const Caso casos[] = {
      {A::Cancel, false, false, false}, {A::No, true, false, false}, {A::Yes, true, true, true}};
  for (const Caso& c : casos) {
    m_prompter.pushAnswer(c.resposta);
    quandoModalDe<TfchRelFormProd>([&c](TfchRelFormProd* d) {
      clicarMarca(d->grid, d->selecao().linhaProd(3));
      // ConfirmarSalvarAntesBiblioteca asks only while something is pending and returns whether
      // the library may open.
      EXPECT_EQ(d->ConfirmarSalvarAntesBiblioteca(), c.segue);
      EXPECT_EQ(d->Salvou(), c.gravado);
      // With nothing pending nothing is asked.
      if (c.gravado)
        EXPECT_TRUE(d->ConfirmarSalvarAntesBiblioteca());
      // Reabrir reads the list again from the database, so the tick of 3 survives only when it was
      // saved.
      d->Reabrir();
      EXPECT_EQ(d->selecao().selecionado(d->selecao().linhaProd(3)), c.gravado);
      d->btnCcl->click();
    });
    // Only the Yes case returns true, as only it wrote something before Cancel.
    EXPECT_EQ(TfchRelFormProd::exb(ctx(), 4, 1), c.resultado);
    EXPECT_EQ(contar("select count(*) from RelFormProd where Form_Id = 4 and Prod_Id = 3"),
              c.gravado ? 1 : 0);
    ASSERT_FALSE(m_prompter.shown().isEmpty());
    EXPECT_EQ(m_prompter.shown().last().text, QString::fromUtf8(TfchRelFormProd::kMsgSalvarAntes));
  }
  // Three questions in all, one per case: the second call after Yes asked nothing.
  EXPECT_EQ(m_prompter.shown().size(), 3);
}

} // namespace
