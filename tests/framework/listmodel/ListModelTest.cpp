/*
 * Tests selection loops over an in-memory TNDataSet that has a text selection column. It also
 * tests TNDataSetModel over query datasets with the dictionary applied: captions, widths, the
 * hidden key, coded and boolean texts, behaviour after its dataset is destroyed, and edits checked
 * by field rules. Selection uses four rows with the second one current. ClientList inserts one
 * client, one user and three solutions.
 */
#include "DbFixture.h"
#include "framework/NDataSetModel.h"
#include "framework/NLoopDataSet.h"
#include "framework/NSimpleDataSet.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Rows have ID 1 to 4, with SEL "T" for odd IDs and "f" for even ones, and MoveTo(2) makes row 2
// current.
class Selection : public ::testing::Test {
protected:
  void SetUp() override {
    m_ds.AddField("ID", TNFieldType::Integer);
    m_ds.AddField("NOME", TNFieldType::String, 20);
    m_ds.AddField("SEL", TNFieldType::String, 1);
    m_ds.Open();
    for (int i = 1; i <= 4; ++i) {
      m_ds.Append();
      m_ds.FieldByName("ID").setValue(i);
      m_ds.FieldByName("NOME").setValue(QString("N%1").arg(i));
      m_ds.FieldByName("SEL").setValue(i % 2 ? "T" : "f");
      m_ds.Post();
    }
    m_ds.MoveTo(2);
  }
  // This collects the IDs of rows whose SEL reads as selected; with the setup data that is {1, 3}.
  TArrayInteger selected() {
    TArrayInteger ids;
    IdsSelecionados(m_ds, m_ds.FieldByName("ID"), m_ds.FieldByName("SEL"), ids);
    return ids;
  }
  TNDataSet m_ds;
};

} // namespace

// Every loop puts the dataset back on row 2 and re-enables its controls, whatever the loops
// changed.
TEST_F(Selection, SelectAllNoneInvert) {
  EXPECT_EQ(selected(), TArrayInteger({1, 3}));
  QString text = "";
  ListaSelecionados(m_ds, m_ds.FieldByName("NOME"), m_ds.FieldByName("SEL"), text, ", ");
  EXPECT_EQ(text, "N1, N3");
  TNLoopDataSet_BoolSel::InvSel(m_ds, m_ds.FieldByName("SEL"));
  EXPECT_EQ(selected(), TArrayInteger({2, 4}));
  TNLoopDataSet_BoolSel::SetSel(m_ds, m_ds.FieldByName("SEL"), true);
  EXPECT_EQ(selected(), TArrayInteger({1, 2, 3, 4}));
  TNLoopDataSet_BoolSel::SelNada(m_ds, m_ds.FieldByName("SEL"));
  EXPECT_EQ(selected(), TArrayInteger());
  EXPECT_EQ(m_ds.RecNo(), 2); // back where it started
  EXPECT_FALSE(m_ds.ControlsDisabled());
}

// The procedure throws on the second row visited. The dataset is still back on row 2 with controls
// enabled when the exception reaches the test.
TEST_F(Selection, LoopRestoresPositionAfterAnError) {
  TNLoopDataSet loop(m_ds);
  int seen = 0;
  EXPECT_THROW(loop.LoopProc([&] {
    if (++seen == 2)
      throw EUserException("pare");
  }),
               EUserException);
  EXPECT_EQ(m_ds.RecNo(), 2);
  EXPECT_FALSE(m_ds.ControlsDisabled());
}

// On an empty dataset, selecting everything changes nothing, and RecNo stays -1 because there is
// no current row.
TEST(SelectionEmpty, DoesNothing) {
  TNDataSet ds;
  ds.AddField("SEL", TNFieldType::Boolean);
  ds.Open();
  TNLoopDataSet_BoolSel::SelTudo(ds, ds.FieldByName("SEL"));
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_EQ(ds.RecNo(), -1);
}

namespace {

class ClientList : public ::testing::Test {
protected:
  // Form 1 has status 3, type 1, CliProdAtual "t" in lower case, user 1 whose Padrao is "t", and
  // cost 1234.5. Form 2 has status 7 and no user. Form 3 has no status at all.
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InicializarDicionario(m_dic);
    exec("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1, 'Fazenda Boa Esperança', 'Boa Esperança "
         "Ltda')");
    exec("insert into Usr (Usr_Id, Usr_Nome, Usr_Padrao) values (1, 'Ana', 't')");
    exec(
        "insert into Form (Form_Id, Cli_Id, Usr_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, "
        "Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos, Form_OtimizStatus, Form_Custo) "
        "values (1, 1, 1, 'A', '2024-09-11 14:05:00', 1, 5, 'T', 'T', 't', 'T', 3, 1234.5)");
    exec("insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, "
         "Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos, Form_OtimizStatus) "
         "values (2, 1, 'B', current_timestamp, 0, 5, 'T', 'T', 'T', 'T', 7)");
    exec("insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, "
         "Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos) "
         "values (3, 1, 'C', current_timestamp, 0, 5, 'T', 'T', 'T', 'T')");
  }
  // A failed statement fails the test with the database's own error text.
  void exec(const QString& sql) {
    QSqlQuery q(m_db.db());
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
  }
  test::FreshDatabase m_db;
  TNDBDic m_dic;
};

} // namespace

TEST_F(ClientList, CaptionsWidthsAndHiddenKey) {
  TNSimpleDataSet ds(m_db.db());
  ds.setCommandText("select Cli_Id, Cli_Nome, Cli_RS from Cli order by Cli_Nome");
  ds.Open();
  AplicarDicionario(ds, m_dic);
  TNDataSetModel model(ds);
  ASSERT_EQ(model.columnCount(), 2); // Cli_Id hidden
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Cliente / Grupo de Soluções");
  EXPECT_EQ(model.fieldOfColumn(0)->DisplayWidth(), 35);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Razão Social");
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Fazenda Boa Esperança");
  QTableView view;
  view.setModel(&model);
  AjustarLarguras(view, model);
  // AjustarLarguras sets column widths from the fields' display widths. The name column must come
  // out wider than 35/45 of the second column, less 2 pixels.
  EXPECT_GT(view.columnWidth(0), view.columnWidth(1) * 35 / 45 - 2);
}

TEST_F(ClientList, CodedAndBooleanColumns) {
  TNSimpleDataSet ds(m_db.db());
  ds.setCommandText("select F.Form_Id, F.Form_OtimizStatus, F.Form_Tipo, F.Form_CliProdAtual, F.Form_Custo, "
                    "F.Form_DataCad, U.Usr_Padrao from Form F left join Usr U on U.Usr_Id = F.Usr_Id "
                    "order by F.Form_Id");
  ds.Open();
  AplicarDicionario(ds, m_dic);
  TNDataSetModel model(ds);
  const int status = model.columnOfField("FORM_OTIMIZSTATUS");
  const int tipo = model.columnOfField("FORM_TIPO");
  const int atual = model.columnOfField("FORM_CLIPRODATUAL");
  const int padrao = model.columnOfField("USR_PADRAO");
  const int custo = model.columnOfField("FORM_CUSTO");
  // Status 3 has a text, 7 has none and shows as an error with its code, and null shows empty.
  EXPECT_EQ(model.data(model.index(0, status)).toString(), "inviável");
  EXPECT_EQ(model.data(model.index(1, status)).toString(), "Erro: idx(7)");
  EXPECT_EQ(model.data(model.index(2, status)).toString(), "");
  EXPECT_EQ(model.data(model.index(0, tipo)).toString(), "Adubação");
  EXPECT_EQ(model.data(model.index(0, padrao)).toString(), "Sim");           // lower-case t
  EXPECT_EQ(model.data(model.index(0, atual)).toString(), "não-atualizada"); // exact comparison
  EXPECT_EQ(model.data(model.index(1, atual)).toString(), "atualizada");
  // The pt-BR locale formats 1234.5 with a dot for thousands, a comma for decimals and two decimal
  // places.
  EXPECT_EQ(model.data(model.index(0, custo)).toString(), "1.234,50");
  EXPECT_EQ(model.headerData(custo, Qt::Horizontal).toString(), "Custo ($)");
  EXPECT_EQ(model.headerData(model.columnOfField("FORM_DATACAD"), Qt::Horizontal).toString(), "Cadastro");
  EXPECT_EQ(model.data(model.index(0, model.columnOfField("FORM_DATACAD"))).toString(),
            "11/09/2024 14:05:00");
  // This coded column is aligned left.
  EXPECT_EQ(model.data(model.index(0, status), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft, Qt::AlignLeft);
}

// Once its dataset is destroyed the model reports no rows or columns. The clone keeps the one row
// it copied, but its ApplyUpdates throws.
TEST_F(ClientList, ModelOutlivesItsDataSet) {
  auto ds = std::make_unique<TNSimpleDataSet>(m_db.db());
  ds->setCommandText("select Cli_Id, Cli_Nome from Cli");
  ds->Open();
  TNDataSetModel model(*ds);
  TNDataSet clone;
  clone.CloneCursor(*ds);
  ds.reset();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 0);
  EXPECT_EQ(clone.RecordCount(), 1);
  EXPECT_THROW(clone.ApplyUpdates(), EDatabaseError); // its provider went with the dataset
}

// setData moves to the edited row, parses pt-BR "12,5" as 12.5 and posts at once, leaving one
// pending change. "20000" is outside setRange(0, 10000), so it is refused and editRefused carries
// a message naming the range. A read-only field is not editable, and with auto-edit off setData on
// a browsing row fails.
TEST_F(ClientList, EditsGoThroughTheFieldRules) {
  TNSimpleDataSet ds(m_db.db());
  ds.setCommandText("select Form_Id, Form_Nome, Form_Custo from Form order by Form_Id");
  ds.Open();
  TNDataSetModel model(ds);
  ds.FieldByName("FORM_CUSTO").setRange(0, 10000);
  QSignalSpy refused(&model, &TNDataSetModel::editRefused);
  const int custo = model.columnOfField("FORM_CUSTO");
  EXPECT_TRUE(model.setData(model.index(1, custo), "12,5"));
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_DOUBLE_EQ(ds.FieldByName("FORM_CUSTO").AsFloat(), 12.5);
  EXPECT_EQ(ds.State(), TNDataSetState::Browse); // posted at once
  EXPECT_EQ(ds.ChangeCount(), 1);
  EXPECT_FALSE(model.setData(model.index(1, custo), "20000"));
  ASSERT_EQ(refused.count(), 1);
  EXPECT_TRUE(refused.at(0).at(0).toString().contains("intervalo"));
  ds.Cancel();
  ds.FieldByName("FORM_NOME").setReadOnly(true);
  EXPECT_FALSE(model.flags(model.index(0, model.columnOfField("FORM_NOME"))) & Qt::ItemIsEditable);
  model.setAutoEdit(false);
  EXPECT_FALSE(model.setData(model.index(0, custo), "1"));
}
