/*
 * Drives the copy dialog TdlgCopiarForm and the solution list TlstForm as a user would, with a
 * Brazilian Portuguese locale and a scripted prompter. A modal dialog is handled by registering a
 * callback with quandoModalDe before the call that opens it. The callback fills fields and clicks
 * buttons, and the outer code checks Exb's return, the errors the prompter recorded and the Form
 * row count. The list tests cover captions, column widths, the Clonar button following Editar, the
 * row selected after a copy, and filtering by the shown texts of coded columns.
 */
#include "../../framework/recordform/ModalDriver.h"
#include "ContextoTeste.h"
#include "DbFixture.h"
#include "TfchFormTeste.h"

#include "data/EUserException.h"
#include "data/ScriptedPrompter.h"
#include "framework/NDBLookupComboBox.h"
#include "solutions/ui/TdlgCopiarForm.h"
#include "solutions/ui/TlstForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kRecusa = "O cliente já tem uma formulação com esse nome. Altere o nome para salvar.";

// The demo database with the program's dictionary and a scripted prompter.
class ListaSolucoes : public ::testing::Test {
protected:
  // Set before any widget is built, so that formatted and display texts match the Portuguese
  // strings expected below.
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  }
  void TearDown() override {
    // Every scripted answer must have been consumed. A leftover means a question the test expected
    // was never asked.
    EXPECT_EQ(m_prompter.pendingAnswers(), 0);
  }
  int solucoes() const {
    QSqlQuery q(m_db.db());
    // -1 on a failed query, so a count comparison cannot pass by accident.
    return q.exec("select count(*) from Form") && q.next() ? q.value(0).toInt() : -1;
  }
  // Keeps only error-kind messages, in the order shown, joined with '|'. An empty string therefore
  // means no error was shown at all.
  QString erros() const {
    QStringList out;
    for (const auto& s : m_prompter.shown())
      if (s.kind == "error")
        out << s.text;
    return out.join('|');
  }
  // Types a client into the destination lookup as a user would.
  static void escolherCliente(TdlgCopiarForm* d, const QString& inicio) {
    // Focus and select-all come first, so the typed text replaces the client already in the lookup
    // instead of being appended to it.
    d->cbxCli->setFocus();
    d->cbxCli->selectAll();
    QTest::keyClicks(d->cbxCli, inicio);
  }

  test::FreshDatabase m_db{true};
  test::ContextoTeste m_contexto{m_db.db()};
  // Binds into m_contexto, which is declared above it. m_cls also reads m_contexto.ctx, so these
  // members must keep their declaration order.
  ScriptedPrompter& m_prompter = m_contexto.prompter;
  TfchFormTesteClass m_cls{m_contexto.ctx};
};

} // namespace

TEST_F(ListaSolucoes, CopyDialogShowsTheOriginAndRefusesItsOwnNameForItsOwnClient) {
  const int antes = solucoes();
  bool aberto = false;
  QString origCli, origNome, nome, cli;
  // Runs once Exb below has opened the dialog modally. It records the fields, presses OK once,
  // then Cancel.
  test::quandoModalDe<TdlgCopiarForm>([&](TdlgCopiarForm* d) {
    EXPECT_EQ(d->windowTitle(), "Clonar Formulação");
    origCli = d->edtOrigCli->text();
    origNome = d->edtOrigNome->text();
    EXPECT_TRUE(d->edtOrigCli->isReadOnly());
    EXPECT_TRUE(d->edtOrigNome->isReadOnly());
    nome = d->edtNome->text();
    cli = d->cbxCli->text();
    // OK with the untouched origin name and client is refused. Reading isVisible right after shows
    // the dialog stayed open.
    d->btnOk->click();
    aberto = d->isVisible();
    d->btnCcl->click();
  });
  // Exb returns 0 when the dialog ends through Cancel.
  EXPECT_EQ(TdlgCopiarForm::Exb(m_contexto.ctx, 1), 0);
  EXPECT_EQ(origCli, "Cooperativa Vale do Rio Claro");
  EXPECT_EQ(origNome, "04-14-08");
  EXPECT_EQ(nome, "04-14-08");
  EXPECT_EQ(cli, "Cooperativa Vale do Rio Claro");
  EXPECT_TRUE(aberto);
  // Exactly one error was shown: the duplicate-name refusal.
  EXPECT_EQ(erros(), kRecusa);
  EXPECT_EQ(solucoes(), antes);
}

TEST_F(ListaSolucoes, CopyDialogCopiesToAnotherClientAndCancelWritesNothing) {
  const int antes = solucoes();
  test::quandoModalDe<TdlgCopiarForm>([&](TdlgCopiarForm* d) {
    test::digitar(d->edtNome, "Ensaio");
    // This first pass changes both name and client and then cancels, so the count must not move.
    escolherCliente(d, "fazenda");
    d->btnCcl->click();
  });
  EXPECT_EQ(TdlgCopiarForm::Exb(m_contexto.ctx, 1), 0);
  EXPECT_EQ(solucoes(), antes);

  // The second pass keeps the origin's name and changes only the client. It is accepted because
  // the duplicate check is per client.
  test::quandoModalDe<TdlgCopiarForm>([&](TdlgCopiarForm* d) {
    escolherCliente(d, "fazenda");
    d->btnOk->click();
  });
  // On success Exb returns the new solution's id.
  const int novo = TdlgCopiarForm::Exb(m_contexto.ctx, 1);
  ASSERT_GT(novo, 0);
  EXPECT_EQ(erros(), "");
  QSqlQuery q(m_db.db());
  ASSERT_TRUE(q.exec(QString("select Form_Nome, Cli_Id from Form where Form_Id = %1").arg(novo)) && q.next());
  EXPECT_EQ(q.value(0).toString(), "04-14-08");
  EXPECT_EQ(q.value(1).toInt(), 2);
  EXPECT_EQ(solucoes(), antes + 1);
}

TEST_F(ListaSolucoes, ADatabaseErrorOfTheCopyEndsTheDialogAndPassesToTheCaller) {
  const int antes = solucoes();
  test::quandoModalDe<TdlgCopiarForm>([](TdlgCopiarForm* d) {
    // A client removed since the list was read.
    d->copier().destino().FieldByName("CLI_ID").setValue(999);
    d->btnOk->click();
  });
  // The database error is not shown as a message. It ends the dialog, leaves Exb as an exception,
  // and the unchanged count shows no copy remained.
  EXPECT_THROW(TdlgCopiarForm::Exb(m_contexto.ctx, 1), EDatabaseError);
  EXPECT_EQ(erros(), "");
  EXPECT_EQ(solucoes(), antes);
}

TEST_F(ListaSolucoes, ListShowsTheDictionarysCaptionsAndCodeTexts) {
  TlstForm lst(m_contexto.ctx);
  lst.Preparar(&m_cls);
  EXPECT_EQ(lst.windowTitle(), "Cadastro de Soluções");
  EXPECT_EQ(lst.FKeyFieldNames, "Form_Id");
  QStringList titulos;
  // Only visible columns are collected, so hidden columns do not appear among the expected
  // captions.
  for (int c = 0; c < lst.model->columnCount(); ++c)
    if (!lst.grdMestre->isColumnHidden(c))
      titulos << lst.model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  EXPECT_EQ(titulos, QStringList({"Solução", "Código", "Tipo", "Cliente / Grupo de Soluções", "Modificação",
                                  "Otimização", "Biblio. Produto", "Biblio. Cliente", "Prod. Opc.",
                                  "Cadastro", "Usuário"}));
  EXPECT_EQ(lst.cdsMestre->RecordCount(), solucoes());
  // Dates, codes and code texts show whole.
  const QFontMetrics fm = lst.grdMestre->fontMetrics();
  for (const char* campo : {"FORM_DHUA", "FORM_DATACAD", "FORM_OTIMIZSTATUS", "FORM_TIPO", "FORM_COD"}) {
    SCOPED_TRACE(campo);
    const int c = lst.model->columnOfField(campo);
    for (int r = 0; r < lst.cdsMestre->RecordCount(); ++r)
      EXPECT_GE(lst.grdMestre->columnWidth(c),
                fm.horizontalAdvance(lst.cdsMestre->textAt(r, lst.cdsMestre->fieldIndex(campo), true)));
  }
  // Solution 6 provides the code texts checked below.
  ASSERT_TRUE(lst.cdsMestre->Locate("FORM_ID", {6}));
  EXPECT_EQ(lst.cdsMestre->FieldByName("FORM_TIPO").DisplayText(), "Adubação");
  EXPECT_EQ(lst.cdsMestre->FieldByName("FORM_OTIMIZSTATUS").DisplayText(), "não calculado");
  EXPECT_EQ(lst.cdsMestre->FieldByName("FORM_RESTRPRODOPC").DisplayText(), "Não");
}

TEST_F(ListaSolucoes, ClonarFollowsEditarAfterEveryMove) {
  TlstForm lst(m_contexto.ctx);
  lst.Preparar(&m_cls);
  EXPECT_EQ(lst.btnClonar->text(), "Clonar");
  // Clonar must be enabled exactly when Editar is, after each move below.
  auto iguais = [&] { return lst.btnClonar->isEnabled() == lst.btnEdt->isEnabled(); };
  EXPECT_TRUE(lst.btnClonar->isEnabled());
  lst.cdsMestre->Last();
  EXPECT_TRUE(iguais());
  // A filter that matches nothing disables Editar, and Clonar must follow.
  lst.edtFiltro->setText("nenhuma assim");
  lst.AplicarFiltro();
  EXPECT_FALSE(lst.btnEdt->isEnabled());
  EXPECT_TRUE(iguais());
  lst.edtFiltro->setText("");
  lst.AplicarFiltro();
  EXPECT_TRUE(lst.btnClonar->isEnabled());
  lst.cdsMestre->Edit(); // not browsing: neither
  EXPECT_FALSE(lst.btnEdt->isEnabled());
  EXPECT_TRUE(iguais());
  lst.cdsMestre->Cancel();
  EXPECT_TRUE(lst.btnClonar->isEnabled());
  // A closed dataset must also disable Clonar.
  lst.cdsMestre->Close();
  EXPECT_FALSE(lst.btnClonar->isEnabled());
}

TEST_F(ListaSolucoes, ClonarMovesToTheCopyAndCancelLeavesTheListAsItWas) {
  TlstForm lst(m_contexto.ctx);
  lst.Preparar(&m_cls);
  const int linhas = lst.cdsMestre->RecordCount();
  // Remembers solution 2's row so the test can show that a refused clone leaves the cursor there.
  ASSERT_TRUE(lst.cdsMestre->Locate("FORM_ID", {2}));
  const int linha = lst.cdsMestre->RecNo();

  test::quandoModalDe<TdlgCopiarForm>([](TdlgCopiarForm* d) {
    d->btnOk->click(); // refused: same client, same name
    d->btnCcl->click();
  });
  // Clonar opens the copy dialog for the current record, solution 2.
  lst.btnClonar->click();
  EXPECT_EQ(erros(), kRecusa);
  EXPECT_EQ(lst.cdsMestre->RecordCount(), linhas);
  EXPECT_EQ(lst.cdsMestre->RecNo(), linha);
  EXPECT_EQ(lst.cdsMestre->FieldByName("FORM_ID").AsInteger(), 2);

  test::quandoModalDe<TdlgCopiarForm>([&](TdlgCopiarForm* d) {
    escolherCliente(d, "fazenda");
    d->btnOk->click();
  });
  lst.btnClonar->click();
  // After an accepted copy, the list holds one more row and the current record is the copy,
  // bearing the origin's name and the chosen client.
  EXPECT_EQ(lst.cdsMestre->RecordCount(), linhas + 1);
  EXPECT_NE(lst.cdsMestre->FieldByName("FORM_ID").AsInteger(), 2);
  EXPECT_EQ(lst.cdsMestre->FieldByName("FORM_NOME").AsString(), "08-28-16");
  EXPECT_EQ(lst.cdsMestre->FieldByName("CLI_NOME").AsString(), "Fazenda Santa Helena");
  // The grid's current row must match the dataset's RecNo after the move.
  EXPECT_EQ(lst.grdMestre->currentIndex().row(), lst.cdsMestre->RecNo());
}

TEST_F(ListaSolucoes, FilterMatchesTheShownTextsOfCodedColumns) {
  QSqlQuery q(m_db.db());
  // Gives solutions 4 and 2 the coded values whose shown texts the cases below search for.
  ASSERT_TRUE(q.exec("update Form set Form_OtimizStatus = 3 where Form_Id = 4"));
  ASSERT_TRUE(q.exec("update Form set Form_Tipo = 1 where Form_Id = 2"));
  TlstForm lst(m_contexto.ctx);
  lst.Preparar(&m_cls);
  const struct {
    const char* typed;
    QList<int> ids;
  } cases[] = {
      {"inviável", {4}}, {"INVIAVEL", {4}}, {"adubacao", {2, 6}}, {"Fórmula", {1, 3, 4, 5, 7, 8, 9, 10}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    lst.edtFiltro->setText(QString::fromUtf8(c.typed));
    lst.AplicarFiltro();
    QList<int> ids;
    for (int r = 0; r < lst.cdsMestre->RecordCount(); ++r)
      ids << lst.cdsMestre->valueAt(r, lst.cdsMestre->fieldIndex("FORM_ID")).toInt();
    // Sorted, because the filtered rows come in list order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.ids);
  }
}
