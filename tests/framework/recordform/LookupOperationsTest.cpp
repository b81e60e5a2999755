/*
 * Exercises a record-form class's lookup operations on a lookup combo box: including a new entity,
 * editing the current one, and listing. Each run goes through the test client form, driven by
 * aoAbrir. SetUp inserts one client, opens the choices ordered by name, and binds the combo both
 * to an in-memory record and to those choices. Tests check the record's state and the re-read
 * choices. Two more tests cover EnableControl and NDBGridShowControl.
 */
#include "ContextoTeste.h"
#include "DbFixture.h"
#include "ModalDriver.h"
#include "TfchCliTeste.h"
#include "data/ScriptedPrompter.h"
#include "framework/NDBGrid.h"
#include "framework/NDBLookupComboBox.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using qv::test::digitar;

namespace {

// Queues fn for the next modal TfchCliTeste. It must be called before the operation that opens the
// form.
void aoAbrir(std::function<void(TfchCliTeste*)> fn) {
  test::quandoModalDe<TfchCliTeste>(std::move(fn));
}

class LookupOperations : public ::testing::Test {
protected:
  void SetUp() override {
    QSqlQuery q(m_db.db());
    // A fixed key, so the edit test can point the record at this client.
    ASSERT_TRUE(q.exec("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1000, 'Ana', 'Ana Ltda')"))
        << q.lastError().text().toStdString();
    m_choices = std::make_unique<TNSimpleDataSet>(m_db.db());
    m_choices->setCommandText("select Cli_Id, Cli_Nome from Cli order by Cli_Nome");
    m_choices->Open();
    m_rec.AddField("CLI_ID", TNFieldType::Integer);
    m_rec.AddField("CLI_NOME", TNFieldType::String, 60);
    m_rec.Open();
    m_src.setDataSet(&m_rec);
    // The combo writes CLI_ID into the record and shows CLI_NOME. Its choices come from m_choices
    // under the same field names.
    m_box.setDataSource(&m_src, "CLI_ID", "CLI_NOME");
    m_box.setGridDataSet(m_choices.get(), "CLI_ID", "CLI_NOME");
  }
  void TearDown() override {
  }
  QStringList escolhas() const {
    QStringList r;
    for (int i = 0; i < m_choices->RecordCount(); ++i)
      r << m_choices->textAt(i, m_choices->fieldIndex("CLI_NOME"), false);
    return r;
  }

  test::FreshDatabase m_db;
  test::ContextoTeste m_contexto{m_db.db()};
  ScriptedPrompter& m_prompter = m_contexto.prompter;
  TfchCliTesteClass m_cls{m_contexto.ctx};
  std::unique_ptr<TNSimpleDataSet> m_choices;
  TNDataSet m_rec;
  TNDataSource m_src;
  TNDBLookupComboBox m_box;
};

} // namespace

TEST_F(LookupOperations, IncludedEntityBecomesTheChoiceOfAnEmptyRecord) {
  aoAbrir([](TfchCliTeste* f) {
    EXPECT_EQ(f->edtNome->text(), "Bia");
    digitar(f->edtRS, "Bia Agro");
    f->btnOk->click();
  });
  // The preset name fills the new form. On OK the record enters Insert holding the new key and
  // name, and the choices are re-read in name order.
  m_cls.LookupInc(m_box, "Cli_Nome", QVariantList{"Bia"});
  EXPECT_EQ(m_rec.State(), TNDataSetState::Insert);
  EXPECT_EQ(m_rec.FieldByName("CLI_NOME").AsString(), "Bia");
  EXPECT_FALSE(m_rec.FieldByName("CLI_ID").IsNull());
  EXPECT_EQ(escolhas(), QStringList({"Ana", "Bia"}));
}

TEST_F(LookupOperations, CancelledInclusionTakesNothing) {
  aoAbrir([](TfchCliTeste* f) { f->btnCcl->click(); });
  // A cancelled inclusion leaves the record in Browse and the choices unchanged.
  m_cls.LookupInc(m_box);
  EXPECT_EQ(m_rec.State(), TNDataSetState::Browse);
  EXPECT_EQ(escolhas(), QStringList({"Ana"}));
}

TEST_F(LookupOperations, EditedEntityIsTakenAgainAndANullKeyOpensNothing) {
  m_cls.LookupEdt(m_box); // empty record: NULL key, no window
  EXPECT_EQ(m_rec.State(), TNDataSetState::Browse);

  // The record is pointed at the existing client. After OK it is in Edit with the new name, and
  // the choices show the renamed client.
  m_rec.Append();
  m_rec.FieldByName("CLI_ID").setValue(1000);
  m_rec.FieldByName("CLI_NOME").setValue("Ana");
  m_rec.Post();
  aoAbrir([](TfchCliTeste* f) {
    digitar(f->edtNome, "Ana Maria");
    f->btnOk->click();
  });
  m_cls.LookupEdt(m_box);
  EXPECT_EQ(m_rec.State(), TNDataSetState::Edit);
  EXPECT_EQ(m_rec.FieldByName("CLI_ID").AsInteger(), 1000);
  EXPECT_EQ(m_rec.FieldByName("CLI_NOME").AsString(), "Ana Maria");
  EXPECT_EQ(escolhas(), QStringList({"Ana Maria"}));
}

TEST_F(LookupOperations, WithoutTheChoicesNothingHappens) {
  // This combo has no grid data set, so neither operation opens a window.
  TNDBLookupComboBox solto;
  solto.setDataSource(&m_src, "CLI_ID", "CLI_NOME");
  m_cls.LookupInc(solto); // would hang on the modal form if it opened one
  m_cls.LookupList(solto);
  EXPECT_EQ(m_rec.State(), TNDataSetState::Browse);
}

TEST(EnableControl, EditsTurnReadOnlyInTheParentsColourAndCombosOnlyReadOnly) {
  QWidget pai;
  QPalette p = pai.palette();
  p.setColor(QPalette::Window, QColor(10, 20, 30));
  pai.setPalette(p);
  auto* edt = new TNDBEdit(&pai);
  auto* cmb = new TNDBComboBox({"a", "b"}, &pai);
  const QPalette antes = cmb->palette();

  // A disabled edit becomes read-only, and its Base colour becomes the parent's Window colour.
  // Enabling it restores the application's Base colour.
  TNdlgBaseFicha::EnableControl(*edt, false);
  EXPECT_TRUE(edt->isReadOnly());
  EXPECT_EQ(edt->palette().color(QPalette::Base), QColor(10, 20, 30));
  TNdlgBaseFicha::EnableControl(*edt, true);
  EXPECT_FALSE(edt->isReadOnly());
  EXPECT_EQ(edt->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));

  // A combo only turns read-only and keeps its palette; the Down key then leaves the index at 0.
  TNdlgBaseFicha::EnableControl(*cmb, false);
  EXPECT_TRUE(cmb->ReadOnly());
  EXPECT_EQ(cmb->palette(), antes);
  cmb->setCurrentIndex(0);
  QTest::keyClick(cmb, Qt::Key_Down);
  EXPECT_EQ(cmb->currentIndex(), 0);
  TNdlgBaseFicha::EnableControl(*cmb, true);
  EXPECT_FALSE(cmb->ReadOnly());
}

TEST(NDBGridShowControl, ACellControlTakesTheCellsColoursAndFont) {
  TNDataSet ds;
  ds.AddField("NOME", TNFieldType::String, 10);
  ds.Open();
  for (const char* n : {"a", "b"}) {
    ds.Append();
    ds.FieldByName("NOME").setValue(n);
    ds.Post();
  }
  TNDataSetModel model(ds);
  TNConfig scheme;
  TNDBGrid grid;
  grid.setNConfig(&scheme);
  grid.setDataSetModel(&model);
  // Row 0 is current. A control placed over row 1 takes the plain grid background. Over the
  // current row it takes the highlight background, white text and the grid's highlight font.
  grid.setCurrentIndex(model.index(0, 0));
  QLineEdit controle;
  TNdlgBaseFicha::NDBGridShowControl(grid, controle, model.index(1, 0));
  EXPECT_EQ(controle.palette().color(QPalette::Base), scheme.bkGridColor1);
  TNdlgBaseFicha::NDBGridShowControl(grid, controle, model.index(0, 0));
  EXPECT_EQ(controle.palette().color(QPalette::Base), scheme.bkGridColorB);
  EXPECT_EQ(controle.palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_EQ(controle.font(), scheme.GridFontB.font);
}
