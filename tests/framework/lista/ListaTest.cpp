/*
 * Tests the list dialog TNdlgLista over the Cli table. They cover filtering, the delayed filter
 * timer, the counter and buttons, editing, including and deleting through a record form, window
 * width, the spreadsheet button, detail buttons, minimising, and a subclass with its own
 * statement. The fixture inserts four clients, prepares the list with kSql and TfchCliListaClass,
 * and answers prompts through a ScriptedPrompter. Record forms open modally and block the click
 * that opened them, so quandoModal must be armed before the click to act on the dialog once it
 * shows.
 */
#include "ContextoTeste.h"
#include "DbFixture.h"
#include "TfchCliLista.h"

#include "data/ScriptedPrompter.h"
#include "framework/NdlgLista.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Acts on the next modal dialog as soon as it shows.
void quandoModal(std::function<void(QDialog*)> fn) {
  // The timer polls every 5 ms and deletes itself on finding a visible modal dialog, so each call
  // acts on one dialog only.
  auto* t = new QTimer;
  t->setInterval(5);
  QObject::connect(t, &QTimer::timeout, [t, fn] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible())
      return;
    t->stop();
    t->deleteLater();
    // If the handler throws, the failure is recorded and the dialog rejected, so the blocking exec
    // returns and the test does not hang.
    try {
      fn(d);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      d->reject();
    }
  });
  t->start();
}

// Selecting all makes the typed keys replace the field's whole content. Emitting editingFinished
// then signals the end of editing, as leaving the field would.
void digitar(TNDBEdit* e, const QString& text) {
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
  emit e->editingFinished();
}

// Cli_Data is 2024-09-11 only for client 102, and Cli_Num is 12345 only for 103. In pt-BR these
// show as "11/09/2024" and "12.345", so each of those filter cases matches one row.
const char* const kSql =
    "select Cli_Id, Cli_Nome, "
    "cast(case when Cli_Id = 102 then '2024-09-11' else '2023-01-05' end as date) as Cli_Data, "
    "case when Cli_Id = 103 then 12345 else 7 end as Cli_Num "
    "from Cli order by Cli_Nome";

class Lista : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Keys far from the sequence's, which gives the new rows theirs.
    for (const char* sql :
         {"insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (101, 'Fazenda Boa Esperança', 'A')",
          "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (102, 'Sítio Aurora', 'B')",
          "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (103, 'Cooperativa Norte', 'C')",
          "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (104, 'Agro Leste', 'D')"}) {
      QSqlQuery q(m_db.db());
      ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    // The list gets the record form class and Cli_Id as its key, so the include, edit and delete
    // buttons have a form to open.
    m_lista.Preparar("Cadastro de Clientes", kSql, &m_cls, nullptr, "Cli_Id");
  }
  // Every answer pushed to the prompter must have been consumed by the test.
  void TearDown() override {
    EXPECT_EQ(m_prompter.pendingAnswers(), 0);
  }
  // This reads CLI_NOME's text for each row in the list's current order and filter.
  QStringList nomes() const {
    QStringList out;
    for (int r = 0; r < m_lista.cdsMestre->RecordCount(); ++r)
      out << m_lista.cdsMestre->textAt(r, m_lista.cdsMestre->fieldIndex("CLI_NOME"), true);
    return out;
  }
  QString atual() const { return m_lista.cdsMestre->FieldByName("CLI_NOME").AsString(); }
  void filtrar(const QString& text) {
    m_lista.edtFiltro->setText(text);
    m_lista.AplicarFiltro();
  }

  // Members are built in declaration order. The database comes before the context over it, and the
  // context before the form class and list that take its ctx.
  test::FreshDatabase m_db;
  test::ContextoTeste m_contexto{m_db.db()};
  ScriptedPrompter& m_prompter = m_contexto.prompter;
  TfchCliListaClass m_cls{m_contexto.ctx};
  TNdlgLista m_lista{m_contexto.ctx};
};

} // namespace

// "-" finds nothing because punctuation alone is ignored. The empty text removes the filter and
// shows all four rows in name order.
TEST_F(Lista, FilterIgnoresAccentsCaseAndPunctuationAndReadsDatesAsShown) {
  const struct {
    const char* typed;
    QStringList shown;
  } cases[] = {
      {"esperanca", {"Fazenda Boa Esperança"}},
      {"ESPERANÇA", {"Fazenda Boa Esperança"}},
      {"12.345", {"Cooperativa Norte"}},
      {"11/09", {"Sítio Aurora"}},
      {"sitio", {"Sítio Aurora"}},
      {"-", {}},
      {"", {"Agro Leste", "Cooperativa Norte", "Fazenda Boa Esperança", "Sítio Aurora"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    filtrar(QString::fromUtf8(c.typed));
    EXPECT_EQ(nomes(), c.shown);
  }
}

// Keys typed in the grid are redirected to the filter edit and start the 500 ms timer. The rows
// stay at 4 until it fires, and QTRY waits up to 5 s for the single match.
TEST_F(Lista, FilterAppliesHalfASecondAfterTheLastKeyAndTypingInTheGridGoesToIt) {
  EXPECT_FALSE(m_lista.timerFiltro->isActive());
  m_lista.show();
  m_lista.grdMestre->setFocus();
  QTest::keyClicks(m_lista.grdMestre, "auro");
  EXPECT_EQ(m_lista.edtFiltro->text(), "auro");
  EXPECT_TRUE(m_lista.timerFiltro->isActive());
  EXPECT_EQ(m_lista.timerFiltro->interval(), 500);
  EXPECT_EQ(m_lista.cdsMestre->RecordCount(), 4);
  QTRY_COMPARE_WITH_TIMEOUT(m_lista.cdsMestre->RecordCount(), 1, 5000);
  EXPECT_EQ(atual(), "Sítio Aurora");
}

// Once the filter leaves no rows the counter reads "0 / 0". Include stays enabled, but edit and
// delete are disabled because no row is current.
TEST_F(Lista, CounterAndButtonsFollowTheRows) {
  EXPECT_EQ(m_lista.lblRecs->text(), "1 / 4");
  m_lista.cdsMestre->Last();
  EXPECT_EQ(m_lista.lblRecs->text(), "4 / 4");
  EXPECT_TRUE(m_lista.btnInc->isEnabled());
  EXPECT_TRUE(m_lista.btnEdt->isEnabled());
  filtrar("nada assim");
  EXPECT_EQ(m_lista.lblRecs->text(), "0 / 0");
  EXPECT_TRUE(m_lista.btnInc->isEnabled());
  EXPECT_FALSE(m_lista.btnEdt->isEnabled());
  EXPECT_FALSE(m_lista.btnExc->isEnabled());
}

TEST_F(Lista, EditKeepsFilterOrderAndRow) {
  // Sorted by name descending through two title clicks, filtered to three rows (no \"e\" in Sítio Aurora).
  const int col = m_lista.model->columnOfField("CLI_NOME");
  // Emitting sectionClicked directly sorts without a real mouse click on the header.
  m_lista.grdMestre->horizontalHeader()->sectionClicked(col);
  m_lista.grdMestre->horizontalHeader()->sectionClicked(col);
  filtrar("e");
  ASSERT_TRUE(m_lista.cdsMestre->Locate("CLI_ID", {103}));
  // The handler is armed before btnEdt is clicked, because the click opens the form modally and
  // returns only after it closes.
  quandoModal([](QDialog* d) {
    auto* f = static_cast<TfchCliLista*>(d);
    digitar(f->edtNome, "Cooperativa Norte Sul");
    f->btnOk->click();
  });
  m_lista.btnEdt->click();
  EXPECT_EQ(atual(), "Cooperativa Norte Sul");
  EXPECT_EQ(m_lista.edtFiltro->text(), "e");
  EXPECT_TRUE(m_lista.cdsMestre->Filtered());
  // The renamed row keeps its place in the descending order and the filter still applies, since
  // "Cooperativa Norte Sul" contains "e".
  EXPECT_EQ(nomes(), QStringList({"Fazenda Boa Esperança", "Cooperativa Norte Sul", "Agro Leste"}));
}

TEST_F(Lista, IncludeLandsOnTheNewRowAndCancelLeavesTheListAsItWas) {
  quandoModal([](QDialog* d) {
    auto* f = static_cast<TfchCliLista*>(d);
    digitar(f->edtNome, "Granja Oeste");
    f->btnOk->click();
  });
  m_lista.btnInc->click();
  EXPECT_EQ(atual(), "Granja Oeste");
  // The new row, keyed by the generator, joins the four inserted ones.
  EXPECT_EQ(m_lista.cdsMestre->RecordCount(), 5);

  // Cancelling the form opened on the first row, "Agro Leste", leaves that row current and
  // unchanged.
  m_lista.cdsMestre->First();
  quandoModal([](QDialog* d) { static_cast<TfchCliLista*>(d)->btnCcl->click(); });
  m_lista.btnEdt->click();
  EXPECT_EQ(atual(), "Agro Leste");
}

TEST_F(Lista, DeleteRemovesTheRowAndStaysOnANeighbour) {
  ASSERT_TRUE(m_lista.cdsMestre->Locate("CLI_ID", {103}));
  // The pushed true answers the delete confirmation with yes.
  m_prompter.push(true);
  m_lista.btnExc->click();
  // After 103 goes, the current row becomes "Fazenda Boa Esperança", the next one in name order.
  // The query below shows the row was deleted from the table, not just from the list.
  EXPECT_EQ(nomes(), QStringList({"Agro Leste", "Fazenda Boa Esperança", "Sítio Aurora"}));
  EXPECT_EQ(atual(), "Fazenda Boa Esperança");
  QSqlQuery q(m_db.db());
  ASSERT_TRUE(q.exec("select count(*) from Cli where Cli_Id = 103") && q.next());
  EXPECT_EQ(q.value(0).toInt(), 0);
}

// RedimWindow sizes the window to its columns. With 20-pixel columns it holds the width at 350.
// With one 100000-pixel column the width stays at or below 100000.
TEST_F(Lista, WindowWidthFollowsTheColumnsWithinLimits) {
  m_lista.RedimWindow();
  EXPECT_GE(m_lista.width(), 350);
  for (int c = 0; c < m_lista.model->columnCount(); ++c)
    m_lista.grdMestre->setColumnWidth(c, 20);
  m_lista.RedimWindow();
  EXPECT_EQ(m_lista.width(), 350);
  m_lista.grdMestre->setColumnWidth(0, 100000);
  m_lista.RedimWindow();
  EXPECT_LE(m_lista.width(), 100000);
  EXPECT_LT(m_lista.width(), 100170);
}

// The button shows only for an exact, case-sensitive match when ctx.exportarPlanilha is set. Each
// case builds a new list from the changed context, so one case's visibility does not carry into
// the next.
TEST_F(Lista, SpreadsheetButtonAppearsOnlyForTheAccessCodeWhenAnExportExists) {
  const struct {
    const char* typed;
    bool exportSet;
    bool visible;
  } cases[] = {
      {"Ku7,5-3", true, true}, {"ku7,5-3", true, false}, {"", true, false}, {"Ku7,5-3", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    m_contexto.ctx.exportarPlanilha = c.exportSet ? [](TNdlgLista&) {} : std::function<void(TNdlgLista&)>();
    TNdlgLista lista(m_contexto.ctx);
    m_prompter.push(QString::fromLatin1(c.typed));
    lista.PedirCodigoPlanilha();
    EXPECT_EQ(lista.spdExpExcel->isVisibleTo(&lista), c.visible);
  }
  m_contexto.ctx.exportarPlanilha = nullptr;
  // A cancelled input changes nothing.
  m_prompter.push(QVariant());
  m_lista.PedirCodigoPlanilha();
  EXPECT_FALSE(m_lista.spdExpExcel->isVisibleTo(&m_lista));
}

// Each detail button is given as a caption, a procedure and a third item. The second has all parts
// empty and shows the caption "Detalhes". The procedure gets the list's dataset at the current
// row. Afterwards the list shows fresh data on the same key, so the update to CLI_RS made in the
// procedure is visible.
TEST(ListaDetalhes, DetailButtonsRunTheirProcedureAndReopenOnTheSameRow) {
  test::FreshDatabase db;
  QSqlQuery q(db.db());
  ASSERT_TRUE(q.exec("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (101, 'Ana', 'A')"));
  ASSERT_TRUE(q.exec("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (102, 'Bia', 'B')"));
  int seen = 0;
  QSqlDatabase conn = db.db();
  test::ContextoTeste contexto(conn);
  TNdlgLista lista(contexto.ctx);
  lista.Preparar("Cadastro de Clientes", "select Cli_Id, Cli_Nome, Cli_RS from Cli order by Cli_Nome",
                 nullptr, nullptr, "Cli_Id",
                 {{"Renomear",
                   [&](TNDataSet& ds) {
                     seen = ds.FieldByName("CLI_ID").AsInteger();
                     QSqlQuery u(conn);
                     u.exec("update Cli set Cli_RS = 'B2' where Cli_Id = 102");
                   },
                   {}},
                  {{}, {}, {}}});
  const QList<QPushButton*> botoes = lista.botoesDet();
  ASSERT_EQ(botoes.size(), 2);
  EXPECT_EQ(botoes[0]->text(), "Renomear");
  EXPECT_EQ(botoes[1]->text(), "Detalhes");
  EXPECT_TRUE(botoes[0]->isEnabled());
  // Detail buttons alone show the button column; there is no record form to include with.
  EXPECT_TRUE(lista.pnlDBBtn->isVisibleTo(&lista));
  ASSERT_TRUE(lista.cdsMestre->Locate("CLI_ID", {102}));
  botoes[0]->click();
  EXPECT_EQ(seen, 102);
  EXPECT_EQ(lista.cdsMestre->FieldByName("CLI_ID").AsInteger(), 102);
  EXPECT_EQ(lista.cdsMestre->FieldByName("CLI_RS").AsString(), "B2");
  botoes[1]->click(); // no procedure: nothing happens
  EXPECT_EQ(lista.cdsMestre->FieldByName("CLI_ID").AsInteger(), 102);
}

namespace {

TEST_F(Lista, MinimisingTheModalListMinimisesTheProgram) {
  QWidget principal;
  principal.show();
  bool minimizada = false;
  // This zero-delay shot runs only once exec's event loop is going. It minimises the list, records
  // whether the other top-level window followed, then rejects so that exec returns.
  QTimer::singleShot(0, [&] {
    m_lista.setWindowState(Qt::WindowMinimized);
    minimizada = principal.windowState().testFlag(Qt::WindowMinimized);
    m_lista.reject();
  });
  m_lista.exec();
  EXPECT_TRUE(minimizada);
}

} // namespace

namespace {

// An entity list with its own statement and column captions.
class TlstCliTeste : public TNdlgLista {
public:
  // The fields are static because exbModal builds and destroys the dialog itself. The test reads
  // what showEvent saw after it closes.
  static int linhasVistas;
  static QString titulo;
  explicit TlstCliTeste(const TNContexto& ctx) : TNdlgLista(ctx) {
    setWindowTitle("Clientes (lista própria)");
    cdsMestre->setConnection(ctx.conexao());
    cdsMestre->setCommandText("select Cli_Id, Cli_Nome from Cli order by Cli_Nome");
    // The list's own handling of an opening runs first.
    cdsMestre->events.AfterOpen = [antes = cdsMestre->events.AfterOpen](TNDataSet& ds) {
      ds.FieldByName("CLI_NOME").setDisplayLabel("Nome");
      antes(ds);
    };
  }
  void showEvent(QShowEvent* e) override {
    TNdlgLista::showEvent(e);
    linhasVistas = cdsMestre->RecordCount();
    titulo = model->headerData(model->columnOfField("CLI_NOME"), Qt::Horizontal).toString();
    // The rejection is queued, so the modal loop ends only after the show event has finished.
    QTimer::singleShot(0, this, &QDialog::reject);
  }
};
int TlstCliTeste::linhasVistas = -1;
QString TlstCliTeste::titulo;

TEST_F(Lista, AnEntityListBringsItsOwnRowsAndColumns) {
  // exbModal builds TlstCliTeste with the client form class and Cli_Id as key, and runs it
  // modally.
  TNdlgLista::exbModal<TlstCliTeste>(&m_cls, "Cli_Id");
  EXPECT_EQ(TlstCliTeste::linhasVistas, 4);
  EXPECT_EQ(TlstCliTeste::titulo, "Nome");
}

} // namespace
