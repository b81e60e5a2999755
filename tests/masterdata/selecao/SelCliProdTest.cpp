// The client-library selection driven as a user drives it: clicks on the ticks, its
// buttons, the question before the raw-material register, OK and Cancel, on the demo
// database (client 1 lacks raw materials 10, 11 and 19).
#include "../../framework/recordform/ModalDriver.h"
#include "../../solutions/rules/RulesFixture.h"

#include "masterdata/SelecaoCliProd.h"
#include "masterdata/ui/TfchSelCliProd.h"
#include "masterdata/ui/TlstProd.h"

#include <QPushButton>

using namespace qv;
using namespace qv::test;

namespace {

// Fixture over RulesTest that adds a count of client 1's library rows for a list of raw materials
// and a helper that ticks 10, 11 and 19 in the open dialog.
class SelCliProd : public RulesTest {
protected:
  // The list is pasted verbatim into the SQL "in" clause, so it must be comma-separated ids; with
  // the default it gives 0 before a save and 3 after one.
  int naBiblioteca(const char* prods = "10, 11, 19") {
    return contar(QStringLiteral("select count(*) from RelCliProd where Cli_Id = 1 and Prod_Id in (%1)")
                      .arg(QLatin1String(prods)));
  }
  // Ticks 10, 11 and 19 with clicks on their tick cells.
  static void marcarTres(TfchSelCliProd* d) {
    // Rows come from linhaProd and not from a fixed index, because heading rows sit among the
    // raw-material rows (row 0 is a heading).
    for (const int prod : {10, 11, 19})
      clicarMarca(d->grid, d->selecao().linhaProd(prod));
  }
};

TEST_F(SelCliProd, GridShowsTheColumnsAndHeadingsApart) {
  TfchSelCliProd d(ctx(), 1);
  const SelecaoCliProd& s = d.selecao();
  QAbstractItemModel* m = d.grid->model();
  EXPECT_EQ(d.windowTitle(), "Seleção de Matérias-Primas do Cliente");
  QStringList titulos;
  // Column 0 holds the ticks, so only the headings from column 1 onward are joined.
  for (int c = 1; c < m->columnCount(); ++c)
    titulos << m->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titulos.join('|'), "Matéria-Prima|Fornecedor|Macromineral|Micromineral");
  EXPECT_EQ(m->index(0, 1).data().toString(), "Nitrogenados amídicos");
  // Row 0 is a group heading: bold, with no check state, and neither selectable nor editable.
  EXPECT_TRUE(m->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(m->index(0, 0).data(Qt::CheckStateRole).isValid());
  EXPECT_FALSE(m->flags(m->index(0, 0)) & (Qt::ItemIsSelectable | Qt::ItemIsEditable));
  const int ureia = s.linhaProd(1), zinco = s.linhaProd(14);
  EXPECT_EQ(m->index(ureia, 1).data().toString(), "Ureia");
  EXPECT_EQ(m->index(ureia, 2).data().toString(), "Atlântica Sul Fertilizantes Importados Ltda.");
  EXPECT_EQ(m->index(ureia, 3).data().toString(), "Sim");
  EXPECT_EQ(m->index(ureia, 4).data().toString(), "Não");
  EXPECT_EQ(m->index(zinco, 3).data().toString(), "Não");
  EXPECT_EQ(m->index(zinco, 4).data().toString(), "Sim");
  // Ureia (1) is already in client 1's library and starts ticked, while 10 starts unticked.
  EXPECT_EQ(m->index(ureia, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(m->index(s.linhaProd(10), 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // A click on a heading's tick cell changes nothing.
  clicarMarca(d.grid, 0);
  // The click on the heading leaves nothing pending, and the apply button is still hidden.
  EXPECT_FALSE(s.pendente());
  EXPECT_FALSE(d.btnApl->isVisibleTo(&d));
}

// Terms and composition come from the main library; Cancel drops the ticks.
TEST_F(SelCliProd, OkWritesTheClickedRawMaterialsAndCancelWritesNothing) {
  // Cancel runs first, so the OK pass starts from an unchanged library; in the other order the
  // Cancel pass would count the 3 rows OK had saved.
  for (const bool ok : {false, true}) {
    // The handler is registered before exb below opens the dialog modally, and it drives the
    // dialog while exb waits.
    quandoModalDe<TfchSelCliProd>([ok](TfchSelCliProd* d) {
      marcarTres(d);
      EXPECT_TRUE(d->selecao().selecionado(d->selecao().linhaProd(19)));
      (ok ? d->btnOk : d->btnCcl)->click();
    });
    // exb reports true after OK wrote the ticks and false after Cancel.
    EXPECT_EQ(TfchSelCliProd::exb(ctx(), 1), ok);
    EXPECT_EQ(naBiblioteca(), ok ? 3 : 0);
  }
  // Each saved library row copies cost, currency and maximum use from its Prod row.
  EXPECT_EQ(contar("select count(*) from RelCliProd R join Prod P on P.Prod_Id = R.Prod_Id "
                   "where R.Cli_Id = 1 and R.Prod_Id in (10, 11, 19) and R.RelCliProd_Custo = P.Prod_Custo "
                   "and R.RelCliProd_Moeda = P.Prod_Moeda and R.RelCliProd_UsoMax = P.Prod_UsoMax"),
            3);
  const int composicao =
      contar("select count(*) from RelProdNutr where Prod_Id in (10, 11, 19) and RelProdNutr_Qt <> 0");
  // The composition must be non-empty, or the equality below would hold without copying anything.
  ASSERT_GT(composicao, 0);
  EXPECT_EQ(contar("select count(*) from RelCliProdNutr C join RelProdNutr P on P.Prod_Id = C.Prod_Id "
                   "and P.Nutr_Id = C.Nutr_Id and P.RelProdNutr_Qt = C.RelCliProdNutr_Qt "
                   "where C.Cli_Id = 1 and C.Prod_Id in (10, 11, 19)"),
            composicao);
  // Neither pass shows a message.
  EXPECT_TRUE(m_prompter.shown().isEmpty());
}

TEST_F(SelCliProd, SelectAllAndClearTickEveryRawMaterialUntilSaved) {
  // Select All must tick every raw material, so the expected count for that case is the whole Prod
  // table.
  const int prods = contar("select count(*) from Prod");
  struct Caso {
    const char* botao;
    int gravados;
  };
  for (const Caso& c : {Caso{"Selecionar Todas", prods}, Caso{"Limpar Seleção", 0}}) {
    quandoModalDe<TfchSelCliProd>([&c](TfchSelCliProd* d) {
      const SelecaoCliProd& s = d->selecao();
      const int linha = s.linhaProd(8);
      // The cursor is set on raw material 8 before the button, to check that the button does not
      // move it.
      s.sdSel().MoveTo(linha);
      (QString::fromUtf8(c.botao) == "Limpar Seleção" ? d->btnLimpar : d->btnSelTodas)->click();
      int marcados = 0;
      // Heading rows are never selected, so the sum over all rows can be compared with the number
      // of raw materials.
      for (int r = 0; r < s.count(); ++r)
        marcados += s.selecionado(r);
      EXPECT_EQ(marcados, c.gravados);
      EXPECT_EQ(s.sdSel().RecNo(), linha) << "the position is kept";
      d->btnOk->click();
    });
    EXPECT_TRUE(TfchSelCliProd::exb(ctx(), 1)) << c.botao;
    // The Clear case runs after Select All saved everything, so its OK deletes every library row
    // of client 1.
    EXPECT_EQ(contar("select count(*) from RelCliProd where Cli_Id = 1"), c.gravados) << c.botao;
  }
}

// "Cadastro de Matérias-Primas" with a pending tick: Cancel stays, No drops the tick, Yes
// saves it (and then Cancel still reports a change).
TEST_F(SelCliProd, TheRegisterAsksToSaveThePendingTicksFirst) {
  using A = Prompter::Answer;
  struct Caso {
    A resposta;
    bool lista;     // the raw-material list opened
    bool marcado;   // the tick is there afterwards
    bool resultado; // what the dialog returns after Cancel
  };
  // Cancel keeps the dialog and the pending tick, No drops the tick and opens the list, and Yes
  // saves and opens the list.
  const Caso casos[] = {
      {A::Cancel, false, true, false}, {A::No, true, false, false}, {A::Yes, true, true, true}};
  for (const Caso& c : casos) {
    m_prompter.clearShown();
    // The queued answer replies to the save question that btnCadProd raises.
    m_prompter.pushAnswer(c.resposta);
    bool abriu = false;
    quandoModalDe<TfchSelCliProd>([&c, &abriu](TfchSelCliProd* d) {
      clicarMarca(d->grid, d->selecao().linhaProd(10));
      // The list handler is only registered when the answer lets the list open; after Cancel no
      // TlstProd appears.
      if (c.lista)
        quandoModalDe<TlstProd>([&abriu](TlstProd* l) {
          abriu = l->windowTitle() == "Cadastro de Matérias-Primas";
          l->reject();
        });
      d->btnCadProd->click();
      EXPECT_EQ(d->selecao().selecionado(d->selecao().linhaProd(10)), c.marcado);
      d->btnCcl->click();
    });
    // After Yes the tick was saved, so the later Cancel still makes exb return true.
    EXPECT_EQ(TfchSelCliProd::exb(ctx(), 1), c.resultado);
    EXPECT_EQ(abriu, c.lista);
    EXPECT_EQ(naBiblioteca("10"), c.resposta == A::Yes ? 1 : 0);
    // In each case the only message is the save-first question.
    ASSERT_EQ(m_prompter.shown().size(), 1);
    EXPECT_EQ(m_prompter.shown()[0].text, QString::fromUtf8(TfchSelCliProd::kMsgSalvarAntes));
  }
  // With nothing pending the list opens without a question.
  m_prompter.clearShown();
  bool abriu = false;
  quandoModalDe<TfchSelCliProd>([&abriu](TfchSelCliProd* d) {
    quandoModalDe<TlstProd>([&abriu](TlstProd* l) {
      abriu = true;
      l->reject();
    });
    d->btnCadProd->click();
    d->btnCcl->click();
  });
  // Nothing was ticked or saved, so exb returns false.
  EXPECT_FALSE(TfchSelCliProd::exb(ctx(), 1));
  EXPECT_TRUE(abriu);
  EXPECT_TRUE(m_prompter.shown().isEmpty());
}

TEST_F(SelCliProd, ARefusedSaveIsShownThroughTheDictionaryAndKeepsTheWindow) {
  // Raw material 90 is inserted before the dialog opens, so the grid has a row for it.
  exec("insert into Prod (Prod_Id, GrpProd_Id, Prod_Nome, Prod_Custo, Prod_Moeda, Prod_UsoMax) "
       "values (90, 9, 'Areia', 10, 0, 100)");
  // The foreign key from the dictionary supplies the message the refused insert should show.
  const TNDBDicFK* fk = m_contexto.dic.FindFK(QStringLiteral("FK_RELCLIPROD_PROD"));
  ASSERT_NE(fk, nullptr);
  quandoModalDe<TfchSelCliProd>([this, fk](TfchSelCliProd* d) {
    clicarMarca(d->grid, d->selecao().linhaProd(90));
    // The raw material went away meanwhile: the library row has nothing to hang on.
    exec("delete from Prod where Prod_Id = 90");
    d->btnOk->click();
    // The failed save keeps the window open, shows exactly one error with the key's insert
    // message, and leaves the tick pending.
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(m_prompter.shown().size(), 1);
    EXPECT_EQ(m_prompter.shown()[0].kind, "error");
    EXPECT_EQ(m_prompter.shown()[0].text, fk->GetMsg(UpdateKind::Insert));
    EXPECT_TRUE(d->selecao().pendente());
    d->btnCcl->click();
  });
  // The refused attempt was a save: the caller reads the library again.
  EXPECT_TRUE(TfchSelCliProd::exb(ctx(), 1));
  // No library row for 90 survived the refused save.
  EXPECT_EQ(contar("select count(*) from RelCliProd where Prod_Id = 90"), 0);
}

} // namespace
