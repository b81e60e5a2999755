/*
 * Covers the paged record form, deferred record operations, detail rows written at once, modal
 * display of a kept dialog, and the data-aware controls. TfchCliPags builds a client editor with a
 * second page. This file's own quandoModal acts on whichever modal dialog is up at the next
 * event-loop pass. The fixture inserts one client. TearDown clears the client operation's
 * registration, so a form class registered in one test cannot reach later ones.
 */
#include "ContextoTeste.h"
#include "DbFixture.h"
#include "ModalDriver.h"
#include "framework/TdlgDBErro.h"
#include "TfchCliTeste.h"
#include "data/CodeTables.h"
#include "data/ScriptedPrompter.h"
#include "framework/Misc.h"
#include "framework/RecCadOper.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A paged editor over the same client row, with a second page of details.
class TfchCliPags : public TNdlgFichaPags {
  Q_OBJECT
public:
  // The master is saved by key alone, the name edit is bound to CLI_NOME, and the details page is
  // added after the main one.
  explicit TfchCliPags(const TNContexto& ctx) : TNdlgFichaPags(ctx) {
    sdCli = new TNSimpleDataSet(ctx.conexao(), this);
    sdCli->setCommandText("select * from CLI where Cli_Id = :Cli_Id");
    sdCli->DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
    BindMestre(*sdCli);
    edtNome = new TNDBEdit(this);
    corpo->addWidget(edtNome);
    edtNome->bind(dtsMestre, "CLI_NOME");
    pgc->addTab(new QWidget(pgc), "Contatos");
  }
  TNSimpleDataSet* sdCli;
  TNDBEdit* edtNome;
};

// Fires once, at the next pass of the event loop, and fails the test if no modal dialog is up. A
// dialog left open is rejected so the run cannot hang.
void quandoModal(std::function<void(QDialog*)> fn) {
  QTimer::singleShot(0, [fn] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    fn(d);
    if (d->isVisible())
      d->done(QDialog::Rejected);
  });
}

// Records the list condition it is asked to show.
class TfchComLista : public TNFichaClass<TfchCliTeste> {
public:
  using TNFichaClass::TNFichaClass;
  // mutable because exbList is const. The class records the condition instead of showing a list.
  mutable QString condicao;
  QString DefaultKeyFields() const override { return "Cli_Id"; }
  void exbList(const QString& sqlWhere) const override { condicao = sqlWhere; }
};

class PagesAndOperations : public ::testing::Test {
protected:
  void SetUp() override {
    QSqlQuery q(m_db.db());
    q.exec("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1000, 'Ana', 'Ana Ltda')");
  }
  void TearDown() override {
    // The registration points at a test-local object, so it is cleared before that object is gone.
    RegistrarCadOperFicha(TCadOper::coCli, nullptr);
  }
  test::FreshDatabase m_db;
  test::ContextoTeste m_contexto{m_db.db()};
  ScriptedPrompter& m_prompter = m_contexto.prompter;
};

} // namespace

TEST_F(PagesAndOperations, ClosingFromASecondPageIsRefused) {
  bool stayed = false;
  QString dica;
  int paginaAoAbrir = -1;
  quandoModal([&](QDialog* d) {
    auto* f = static_cast<TfchCliPags*>(d);
    paginaAoAbrir = f->pgc->currentIndex();
    f->pgc->setCurrentIndex(1); // leaving the first page saves nothing pending: allowed
    // Closing from page 1 is refused and leaves a hint. Going back to page 0 lets the second close
    // succeed.
    f->close();
    stayed = f->isVisible();
    dica = f->ultimaDica();
    f->pgc->setCurrentIndex(0);
    f->close();
  });
  TNFichaClass<TfchCliPags>(m_contexto.ctx).exbEdt("Cli_Id", 1000, {}, QVariant(), {});
  EXPECT_EQ(paginaAoAbrir, 0);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(dica, "É necessário selecionar a página principal para fechar a janela.");
}

TEST_F(PagesAndOperations, LeavingTheFirstPageSavesTheRecord) {
  quandoModal([&](QDialog* d) {
    auto* f = static_cast<TfchCliPags*>(d);
    f->sdCli->FieldByName("CLI_NOME").setValue("Ana Beatriz");
    // Leaving the first page posts the pending change, so CadRet reports an edit before OK is
    // clicked.
    f->pgc->setCurrentIndex(1);
    EXPECT_EQ(f->pgc->currentIndex(), 1);
    EXPECT_EQ(f->CadRet.DBAction, TDBFormAction::faEdt);
    f->pgc->setCurrentIndex(0);
    f->btnOk->click();
  });
  const TCadRet r = TNFichaClass<TfchCliPags>(m_contexto.ctx).exbEdt("Cli_Id", 1000, {}, QVariant(), {});
  EXPECT_EQ(r.DBAction, TDBFormAction::faEdt);
  QSqlQuery q(m_db.db());
  q.exec("select Cli_Nome from Cli where Cli_Id = 1000");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Ana Beatriz");
}

TEST_F(PagesAndOperations, DeferredOperations) {
  // No form class is registered for coCustom, so Exb reports faCon and does nothing.
  EXPECT_EQ(TRecCadOper_Ficha(TCadOper::coCustom, 1000).Exb().DBAction, TDBFormAction::faCon);
  TfchComLista cls(m_contexto.ctx);
  // From here on, client operations open their form through cls.
  RegistrarCadOperFicha(TCadOper::coCli, &cls);
  bool edited = false;
  quandoModal([&](QDialog* d) {
    auto* f = static_cast<TfchCliTeste*>(d);
    edited = f->sdCli->State() == TNDataSetState::Edit && f->edtNome->text() == "Ana";
    f->btnCcl->click();
  });
  const TRecCadOper_Ficha op(TCadOper::coCli, 1000);
  EXPECT_EQ(op.GetKeyValues().toInt(), 1000);
  EXPECT_EQ(op.Exb().DBAction, TDBFormAction::faCon);
  EXPECT_TRUE(edited);
  // The list operation wraps the keys as "(key in (list))" and hands the result to exbList.
  TRecCadOper_Lista(TCadOper::coCli, "Cli_Id", JuntarInteiros({1000, 1001}, ", ")).Exb();
  EXPECT_EQ(cls.condicao, "(Cli_Id in (1000, 1001))");
}

TEST_F(PagesAndOperations, DetailRowsAreWrittenAtOnce) {
  TfchCliPags form(m_contexto.ctx);
  form.sdCli->Params().setValue("Cli_Id", 1000);
  form.sdCli->Open();
  TNSimpleDataSet contatos(m_db.db());
  contatos.setCommandText("select * from CliCont where Cli_Id = :Cli_Id");
  contatos.Params().setValue("Cli_Id", 1000);
  contatos.DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  contatos.Open();
  // Once bound as a detail, each Post writes at once. The error-dialog callback is queued before
  // the posts, because the failing post shows that dialog modally.
  form.BindDetalhe(contatos);
  QString titulo, mensagem;
  test::quandoModalDe<TdlgDBErro>([&](TdlgDBErro* d) {
    titulo = d->windowTitle();
    mensagem = d->memoDicMsg->toPlainText();
    d->accept();
  });
  for (int id : {1, 2}) {
    contatos.Append();
    contatos.FieldByName("CLICONT_ID").setValue(id);
    contatos.FieldByName("CLI_ID").setValue(1000);
    contatos.FieldByName("CLICONT_NOME").setValue("João");
    contatos.Post();
  }
  QSqlQuery q(m_db.db());
  q.exec("select count(*) from CliCont");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);                  // the second one broke UQ_CLICONT_NOME
  EXPECT_EQ(contatos.State(), TNDataSetState::Edit); // and is kept for correction
  EXPECT_EQ(contatos.FieldByName("CLICONT_NOME").AsString(), "João");
  // Hidden as the form is, the refusal comes through the database error dialog.
  EXPECT_TRUE(m_prompter.shown().isEmpty());
  EXPECT_EQ(titulo, "Erro de Inclusão");
  EXPECT_EQ(mensagem,
            "Já existe um outro registro de Contato, com os mesmos valores para Cliente e Nome do Contato.");
  // Correcting the name and posting again writes the kept row. A change count of 0 confirms that
  // nothing is left pending.
  contatos.FieldByName("CLICONT_NOME").setValue("Maria");
  contatos.Post();
  q.exec("select count(*) from CliCont");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 2);
  EXPECT_EQ(contatos.ChangeCount(), 0);
}

namespace {
class TdlgExemplo : public QDialog {
  Q_OBJECT
public:
  TdlgExemplo() { setObjectName("dlgExemplo"); }
};
} // namespace

TEST(ExibirFormModal, UsesTheKeptDialogOrANewOne) {
  TdlgExemplo kept;
  kept.setWindowTitle("mantido");
  QString seen;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    seen = d->windowTitle();
    // The dialog ends with result 7, so the return value shows what the modal run gave back.
    d->done(7);
  });
  // The existing instance with its title is shown rather than a new dialog, and it is hidden
  // afterwards.
  EXPECT_EQ(ExibirFormModal<TdlgExemplo>(), 7);
  EXPECT_EQ(seen, "mantido");
  EXPECT_FALSE(kept.isVisible());
}

TEST(DataAwareControls, MaskedTextStoresDigitsOnly) {
  TNDataSet ds;
  TNField& cnpj = ds.AddField("EMP_CNPJ", TNFieldType::String, 20);
  ds.AddField("EMP_PADRAO", TNFieldType::String, 1);
  ds.AddField("EMP_TIPO", TNFieldType::SmallInt);
  ds.Open();
  ds.Append();
  cnpj.setValue("12345678000190");
  ds.Post();
  TNDBDic dic;
  InicializarDicionario(dic);
  // The dictionary's mask makes the edit show punctuation, while the field keeps only digits.
  dic.FormatField(cnpj);
  TNDataSource src;
  src.setDataSet(&ds);
  TNDBEdit edt;
  edt.bind(&src, "EMP_CNPJ");
  EXPECT_EQ(edt.text(), "12.345.678/0001-90");
  edt.setFocus();
  edt.selectAll();
  // Typing digits into the masked edit and leaving it starts an edit and stores the digits alone.
  QTest::keyClicks(&edt, "98765432000110");
  emit edt.editingFinished();
  EXPECT_EQ(ds.State(), TNDataSetState::Edit);
  EXPECT_EQ(cnpj.AsString(), "98765432000110");

  TNDBCheckBox chk("Padrão");
  chk.bind(&src, "EMP_PADRAO");
  // The check box writes "T" when ticked and "F" when cleared.
  chk.click();
  EXPECT_EQ(ds.FieldByName("EMP_PADRAO").AsString(), "T");
  chk.click();
  EXPECT_EQ(ds.FieldByName("EMP_PADRAO").AsString(), "F");
  TNDBComboBox cmb(codes::tipoForm());
  cmb.bind(&src, "EMP_TIPO");
  EXPECT_EQ(cmb.currentIndex(), -1); // NULL shows nothing
  // The signal stands in for a user's choice, and the combo stores index 1 as the field value.
  emit cmb.activated(1);
  EXPECT_EQ(ds.FieldByName("EMP_TIPO").Value().toInt(), 1);
  // Cancel restores the posted values, and every bound control shows them again.
  ds.Cancel();
  EXPECT_EQ(edt.text(), "12.345.678/0001-90");
  EXPECT_EQ(cmb.currentIndex(), -1);
  EXPECT_FALSE(chk.isChecked());
  // With auto-edit off, the click is undone: no edit starts and the box stays unchecked.
  src.setAutoEdit(false);
  chk.click(); // consulting: no edit starts
  EXPECT_EQ(ds.State(), TNDataSetState::Browse);
  EXPECT_FALSE(chk.isChecked());
}

#include "PagesAndOperationsTest.moc"
