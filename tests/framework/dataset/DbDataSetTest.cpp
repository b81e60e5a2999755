/*
 * Tests TNSimpleDataSet against a new database for each test: loading rows with bound parameters,
 * column types and flags, keeping edits as pending changes and sending them with ApplyUpdates, the
 * provider's hooks around each record, reconcile handlers, cloned cursors, outer transactions and
 * conflicts with a second connection. SetUp inserts three GrpProd rows with ids 1 to 3, and
 * openGroups opens those above :Min in id order. ApplyUpdates returns the number of records that
 * were refused, and ChangeCount the changes still pending.
 */
#include "DbFixture.h"
#include "data/NDBDic.h"
#include "frame/Transaction.h"
#include "framework/NDelta.h"
#include "framework/NSimpleDataSet.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class DbDataSet : public ::testing::Test {
protected:
  // Only row 1 gets a note, so Obs tests need the opening that starts at id 1.
  void SetUp() override {
    exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome, GrpProd_Obs) values (1, 'Nitrogenados', 'Adubação "
         "nítrica')");
    exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (2, 'Fosfatados')");
    exec("insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (3, 'Potássicos')");
  }
  // An ASSERT in a helper only leaves the helper; the test goes on after a failed statement.
  void exec(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(m_db.db());
    q.prepare(sql);
    for (const auto& v : values)
      q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
  }
  QVariant scalar(const QString& sql) {
    QSqlQuery q(m_db.db());
    q.exec(sql);
    // A failed query or a query with no row both give a null QVariant.
    return q.next() ? q.value(0) : QVariant();
  }
  void openGroups(TNSimpleDataSet& ds, int min = 0) {
    // The text holds a CR LF line break and the parameter is written :Min but set as "MIN", so
    // both must be accepted.
    ds.setCommandText("select * from GrpProd\r\nwhere GrpProd_Id > :Min order by GrpProd_Id");
    ds.Params().setValue("MIN", min);
    ds.Open();
  }
  test::FreshDatabase m_db;
};

} // namespace

TEST_F(DbDataSet, LoadsRowsWithBoundParameters) {
  TNSimpleDataSet ds(m_db.db());
  // With min 1 only ids 2 and 3 load, and the cursor is on id 2, "Fosfatados".
  openGroups(ds, 1);
  ASSERT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.FieldByName("grpprod_nome").AsString(), "Fosfatados");
  EXPECT_EQ(ds.FieldByName("GRPPROD_ID").DataType(), TNFieldType::Integer);
  EXPECT_EQ(ds.FieldByName("GRPPROD_NOME").DataType(), TNFieldType::String);
  EXPECT_EQ(ds.FieldByName("GRPPROD_NOME").Size(), 30);
  EXPECT_EQ(ds.FieldByName("GRPPROD_OBS").DataType(), TNFieldType::Memo);
  // Only the primary-key column carries pfInKey, so it is the one used to find the row when
  // changes are written.
  EXPECT_TRUE(ds.FieldByName("GRPPROD_ID").ProviderFlags() & pfInKey);
  EXPECT_FALSE(ds.FieldByName("GRPPROD_NOME").ProviderFlags() & pfInKey);
  ds.Close();
  // Reopened from 0 so that the current row is id 1, the only one with a note.
  openGroups(ds, 0);
  EXPECT_EQ(ds.FieldByName("GRPPROD_OBS").AsString(), "Adubação nítrica");
}

TEST_F(DbDataSet, NumericColumnsKeepTheirScale) {
  exec("insert into Nutr (Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Padrao) "
       "values (1, 'Nitrogênio', 'N', 0, 0, 'T')");
  exec("insert into Prod (Prod_Id, Prod_Nome, Prod_Moeda, Prod_UsoMax, Prod_Custo) values (1, 'Ureia', 0, "
       "100, 1500.5)");
  exec("insert into RelProdNutr (Prod_Id, Nutr_Id, RelProdNutr_Qt) values (1, 1, 512.1234)");
  TNSimpleDataSet ds(m_db.db());
  ds.setCommandText("select P.Prod_Id, P.Prod_Custo, P.Prod_Moeda, R.RelProdNutr_Qt from Prod P "
                    "join RelProdNutr R on R.Prod_Id = P.Prod_Id");
  ds.Open();
  const TNField& qt = ds.FieldByName("RELPRODNUTR_QT");
  EXPECT_EQ(qt.DataType(), TNFieldType::BCD);
  // Scale 6 for the quantity and 4 for the cost come from the column definitions, and the value
  // reads back as exactly the double for 512.1234.
  EXPECT_EQ(qt.def().scale, 6);
  EXPECT_EQ(qt.Value().toDouble(), 512.1234); // exact, not 512.1234000000001
  EXPECT_EQ(ds.FieldByName("PROD_CUSTO").def().scale, 4);
  EXPECT_EQ(ds.FieldByName("PROD_MOEDA").DataType(), TNFieldType::SmallInt);
}

TEST_F(DbDataSet, AppliesInsertModifyDelete) {
  TNSimpleDataSet ds(m_db.db());
  // Three changes follow: id 2 renamed, id 3 deleted and id 4 appended, matching ChangeCount 3.
  openGroups(ds);
  ds.Locate("GRPPROD_ID", {2});
  ds.Edit();
  ds.FieldByName("GRPPROD_NOME").setValue("Fosfatos");
  ds.Post();
  ds.Locate("GRPPROD_ID", {3});
  ds.Delete();
  ds.Append();
  ds.FieldByName("GRPPROD_ID").setValue(4);
  ds.FieldByName("GRPPROD_NOME").setValue("Micros");
  ds.FieldByName("GRPPROD_OBS").setValue("Boro e zinco — ç");
  ds.Post();
  ASSERT_EQ(ds.ChangeCount(), 3);
  EXPECT_EQ(ds.ApplyUpdates(-1), 0);
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_EQ(scalar("select GrpProd_Nome from GrpProd where GrpProd_Id = 2").toString(), "Fosfatos");
  EXPECT_EQ(scalar("select count(*) from GrpProd where GrpProd_Id = 3").toInt(), 0);
  // The note is read as bytes and decoded as UTF-8, so the dash and the cedilla must come back
  // unchanged.
  EXPECT_EQ(QString::fromUtf8(scalar("select GrpProd_Obs from GrpProd where GrpProd_Id = 4").toByteArray()),
            "Boro e zinco — ç");
  // After applying, the old value is the value now stored, so later changes start from it.
  EXPECT_EQ(ds.FieldByName("GRPPROD_NOME").OldValue().toString(), "Micros"); // accepted as stored
}

TEST_F(DbDataSet, ProviderEventsAndJoinedColumns) {
  TNSimpleDataSet ds(m_db.db());
  ds.setCommandText("select G.*, 'calc' as EXTRA from GrpProd G order by G.GrpProd_Id");
  ds.Open();
  // The table to write is taken from the select, even with an alias and a computed column.
  EXPECT_EQ(ds.DataSetProvider().updateTable(), "GrpProd");
  QStringList seen;
  ds.DataSetProvider().BeforeUpdateRecord = [&seen](TNDataSet&, const TNDelta& d, UpdateKind k,
                                                    bool& applied) {
    seen << QString("before %1 %2").arg(int(k)).arg(d.FieldByName("GRPPROD_ID").OldValue().toInt());
    // Setting applied tells the provider the record is handled, so it writes nothing for id 2 and
    // the database keeps "Fosfatados".
    applied = d.FieldByName("GRPPROD_ID").OldValue().toInt() == 2; // the handler writes row 2 itself
  };
  ds.DataSetProvider().AfterUpdateRecord = [&seen](TNDataSet&, const TNDelta&, UpdateKind k) {
    seen << QString("after %1").arg(int(k));
  };
  for (int id : {1, 2}) {
    ds.Locate("GRPPROD_ID", {id});
    ds.Edit();
    ds.FieldByName("GRPPROD_NOME").setValue(QString("G%1").arg(id));
    ds.FieldByName("EXTRA").setValue("zz"); // no column of GrpProd: never sent
    ds.Post();
  }
  EXPECT_EQ(ds.ApplyUpdates(), 0);
  // UpdateKind 0 is the kind each edit here produces; the after hook fires for both rows,
  // including the one the handler took.
  EXPECT_EQ(seen, QStringList({"before 0 1", "after 0", "before 0 2", "after 0"}));
  EXPECT_EQ(scalar("select GrpProd_Nome from GrpProd where GrpProd_Id = 1").toString(), "G1");
  EXPECT_EQ(scalar("select GrpProd_Nome from GrpProd where GrpProd_Id = 2").toString(), "Fosfatados");
}

TEST_F(DbDataSet, ReconcileErrorsWithTheEnginesText) {
  exec(
      "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1, 'Fazenda Boa Esperança', 'Boa Esperança Ltda')");
  TNDBDic dic;
  InicializarDicionario(dic);
  TNSimpleDataSet ds(m_db.db());
  ds.setCommandText("select * from Cli where Cli_Id = :Cli_Id");
  // A null Cli_Id matches no row, so the dataset opens empty and the insert is its only record.
  ds.Params().setValue("Cli_Id", QVariant());
  ds.Open();
  EXPECT_TRUE(ds.IsEmpty());
  QString message;
  UpdateKind seenKind = UpdateKind::Modify;
  TNReconcileAction action = TNReconcileAction::Skip;
  ds.events.OnReconcileError = [&](TNDataSet&, const TNDelta& d, const EDatabaseError& e, UpdateKind k) {
    message = dic.GetErrMsg(e.message(), k);
    seenKind = k;
    EXPECT_EQ(d.FieldByName("CLI_NOME").NewValue().toString(), "Fazenda Boa Esperança");
    return action;
  };
  ds.Insert();
  ds.FieldByName("CLI_ID").setValue(2);
  ds.FieldByName("CLI_NOME").setValue("Fazenda Boa Esperança");
  ds.FieldByName("CLI_RS").setValue("Outra");
  ds.Post();
  // The name repeats row 1's, so the insert is refused and the dictionary turns the engine's text
  // into the message below.
  EXPECT_EQ(ds.ApplyUpdates(-1), 1);
  EXPECT_EQ(seenKind, UpdateKind::Insert);
  EXPECT_EQ(message,
            "Já existe um outro registro de Cliente / Grupo de Soluções, com os mesmos valores para Nome.");
  // With Skip the change stays pending; with Cancel below it is dropped and the inserted row
  // leaves the dataset.
  EXPECT_EQ(ds.ChangeCount(), 1); // skipped: still pending, the input kept
  EXPECT_EQ(ds.FieldByName("CLI_NOME").AsString(), "Fazenda Boa Esperança");
  action = TNReconcileAction::Cancel;
  EXPECT_EQ(ds.ApplyUpdates(-1), 1);
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_EQ(scalar("select count(*) from Cli").toInt(), 1);
}

TEST_F(DbDataSet, FailedDeleteCancelledComesBack) {
  exec("insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (1, 'A', 'A')");
  exec("insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, Form_RestrICP, "
       "Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos) values (1, 1, 'F', current_timestamp, 0, 5, "
       "'T', 'T', 'F', 'F')");
  TNDBDic dic;
  InicializarDicionario(dic);
  TNSimpleDataSet ds(m_db.db());
  ds.setCommandText("select * from Cli");
  // WhereKeyOnly finds the row by Cli_Id alone when deleting.
  ds.DataSetProvider().UpdateMode = TNUpdateMode::WhereKeyOnly;
  ds.Open();
  QString message;
  ds.events.OnReconcileError = [&](TNDataSet&, const TNDelta&, const EDatabaseError& e, UpdateKind k) {
    message = dic.GetErrMsg(e.message(), k);
    return TNReconcileAction::Cancel;
  };
  ds.Delete();
  EXPECT_TRUE(ds.IsEmpty());
  // Form row 1 refers to Cli 1, so the delete is refused; Cancel puts the deleted row back in the
  // dataset.
  EXPECT_EQ(ds.ApplyUpdates(-1), 1);
  EXPECT_EQ(message, "Exclusão não permitida. Há registros de Soluções relacionados ao registro de "
                     "Cliente / Grupo de Soluções");
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("CLI_NOME").AsString(), "A");
}

TEST_F(DbDataSet, HandlerChecksReachTheReconcileHandler) {
  TNSimpleDataSet ds(m_db.db());
  openGroups(ds);
  ds.DataSetProvider().BeforeUpdateRecord = [](TNDataSet&, const TNDelta&, UpdateKind, bool&) {
    // An exception from the hook reaches the reconcile handler as an EDatabaseError with the same
    // message.
    throw EUserException("Nome duplicado.");
  };
  QString seen;
  ds.events.OnReconcileError = [&seen](TNDataSet&, const TNDelta&, const EDatabaseError& e, UpdateKind) {
    seen = e.message();
    return TNReconcileAction::Abort;
  };
  ds.Edit();
  ds.FieldByName("GRPPROD_NOME").setValue("X");
  ds.Post();
  // The first edit is on id 1, the second on id 2.
  ds.Next();
  ds.Edit();
  ds.FieldByName("GRPPROD_NOME").setValue("Y");
  ds.Post();
  EXPECT_EQ(ds.ApplyUpdates(-1), 1); // aborted after the first
  EXPECT_EQ(seen, "Nome duplicado.");
  // Abort stops after the first refusal, so neither change was written and both stay pending.
  EXPECT_EQ(ds.ChangeCount(), 2);
}

TEST_F(DbDataSet, ClonesComeAndGo) {
  TNSimpleDataSet ds(m_db.db());
  openGroups(ds);
  {
    TNDataSet clone;
    clone.CloneCursor(ds);
    clone.Last();
    clone.Edit();
    clone.FieldByName("GRPPROD_NOME").setValue("Pelo clone");
    clone.Post();
    clone.Close();
  }
  // The clone's edit was recorded on the source dataset, which applies it.
  EXPECT_EQ(ds.ChangeCount(), 1);
  EXPECT_EQ(ds.ApplyUpdates(), 0);
  EXPECT_EQ(scalar("select GrpProd_Nome from GrpProd where GrpProd_Id = 3").toString(), "Pelo clone");
  TNDataSet clone;
  clone.CloneCursor(ds);
  ds.Close();
  EXPECT_EQ(clone.RecordCount(), 3); // keeps the rows, but can no longer write them
  // With its source closed the clone has nowhere to send changes, and ApplyUpdates throws.
  EXPECT_THROW(clone.ApplyUpdates(), EDatabaseError);
  ds.Open();
  // Reopened, the source has nothing pending, so nothing is refused.
  EXPECT_EQ(ds.ApplyUpdates(), 0);
}

TEST_F(DbDataSet, WritesJoinAnOpenTransaction) {
  TNSimpleDataSet ds(m_db.db());
  openGroups(ds);
  ds.Locate("GRPPROD_ID", {1});
  ds.Edit();
  ds.FieldByName("GRPPROD_NOME").setValue("Dentro");
  ds.Post();
  {
    Transaction outer(m_db.db());
    EXPECT_EQ(ds.ApplyUpdates(), 0);
    // ApplyUpdates wrote inside the outer transaction and left it open instead of committing it.
    EXPECT_TRUE(Transaction::isOpen(m_db.db()));
  } // not committed: rolled back with the outer transaction
  EXPECT_EQ(scalar("select GrpProd_Nome from GrpProd where GrpProd_Id = 1").toString(), "Nitrogenados");
}

namespace {

// Two programs on one database: what one of them committed is never overwritten unseen.
class DuasConexoes : public DbDataSet {
protected:
  void SetUp() override {
    DbDataSet::SetUp();
    // A second named connection to the same database file stands for another program.
    m_outra = test::openConnection(m_db.path(), QStringLiteral("outra"));
  }
  void TearDown() override {
    m_outra.close();
    // The handle is dropped before removeDatabase, which expects no object still using the
    // connection.
    m_outra = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outra"));
  }
  QSqlDatabase m_outra;
};

TEST_F(DuasConexoes, AChangeToARowAnotherProgramChangedMeanwhileIsRefusedNotLost) {
  TNSimpleDataSet nossa(m_db.db());
  openGroups(nossa);
  // Our row 1 is loaded before the other connection commits its change.
  ASSERT_TRUE(nossa.Locate("GRPPROD_ID", {1}));
  {
    QSqlQuery q(m_outra);
    ASSERT_TRUE(q.exec("update GrpProd set GrpProd_Nome = 'Nitrogenados da outra' where GrpProd_Id = 1"));
  }
  int recusas = 0;
  nossa.events.OnReconcileError = [&](TNDataSet&, const TNDelta&, const EDatabaseError&, UpdateKind) {
    ++recusas;
    return TNReconcileAction::Skip;
  };
  nossa.Edit();
  nossa.FieldByName("GRPPROD_NOME").setValue("Nitrogenados nossos");
  nossa.Post();
  // The row no longer holds the value our edit started from, so the write is refused once and the
  // handler sees it.
  EXPECT_EQ(nossa.ApplyUpdates(-1), 1);
  EXPECT_EQ(recusas, 1);
  EXPECT_EQ(scalar("select GrpProd_Nome from GrpProd where GrpProd_Id = 1").toString(), "Nitrogenados da outra");
}

TEST_F(DuasConexoes, AWriteInsideATransactionThatMissedAnotherProgramsCommitIsAConflict) {
  // Transactions are snapshots with wait: the other program's commit after ours began is a
  // conflict for our write, where read-committed would overwrite it.
  Transaction nossa(m_db.db());
  {
    QSqlQuery leitura(m_db.db());
    ASSERT_TRUE(leitura.exec("select GrpProd_Nome from GrpProd where GrpProd_Id = 2"));
  }
  {
    QSqlQuery q(m_outra);
    ASSERT_TRUE(q.exec("update GrpProd set GrpProd_Nome = 'Fosfatados da outra' where GrpProd_Id = 2"));
  }
  QSqlQuery escrita(m_db.db());
  // Our transaction read before the other's commit, so the update fails instead of overwriting
  // that commit.
  EXPECT_FALSE(escrita.exec("update GrpProd set GrpProd_Nome = 'Fosfatados nossos' where GrpProd_Id = 2"));
  EXPECT_TRUE(escrita.lastError().text().contains("conflict", Qt::CaseInsensitive))
      << escrita.lastError().text().toStdString();
  QSqlQuery q(m_outra);
  ASSERT_TRUE(q.exec("select GrpProd_Nome from GrpProd where GrpProd_Id = 2") && q.next());
  // The other connection still reads its own committed value.
  EXPECT_EQ(q.value(0).toString(), "Fosfatados da outra");
}

} // namespace

// What a column cannot hold is refused where it is typed, and the row keeps its value.
TEST_F(DbDataSet, ValuesTheColumnCannotHoldAreRefusedWhenTyped) {
  exec("insert into Nutr (Nutr_Id, Nutr_Nome, Nutr_Abrev, Nutr_Unid, Nutr_UnidAdub, Nutr_Padrao) "
       "values (1, 'Nitrogênio', 'N', 0, 0, 'T')");
  exec("insert into Prod (Prod_Id, Prod_Nome, Prod_Moeda, Prod_UsoMax, Prod_Custo) values (1, 'Ureia', 0, "
       "100, 1500.5)");
  TNSimpleDataSet ds(m_db.db());
  ds.setCommandText("select P.*, N.Nutr_Ordem from Prod P, Nutr N");
  ds.Open();
  ds.Edit();
  const struct {
    const char* field;
    QString text;
  } casos[] = {
      {"PROD_NOME", QString(61, QLatin1Char('x'))},
      {"PROD_CUSTO", QStringLiteral("1e30")},
      {"PROD_CUSTO", QStringLiteral("100000000000000")},
      {"PROD_CUSTO", QStringLiteral("inf")},
      {"PROD_CUSTO", QStringLiteral("nan")},
      {"PROD_CUSTO", QStringLiteral("abc")},
      {"PROD_MOEDA", QStringLiteral("40000")},
      {"NUTR_ORDEM", QStringLiteral("-40000")},
      {"PROD_ID", QStringLiteral("3000000000")},
  };
  for (const auto& c : casos) {
    TNField& f = ds.FieldByName(c.field);
    const QVariant antes = f.Value();
    EXPECT_THROW(f.setText(c.text), EUserException) << c.field << " " << c.text.toStdString();
    // A refused text leaves the field's value as it was before.
    EXPECT_EQ(f.Value(), antes) << c.field;
  }
  // 60 letters that take two bytes each in UTF-8 still fit, so the length limit counts characters,
  // not bytes.
  ds.FieldByName("PROD_NOME").setText(QString(60, QChar(0x00C1))); // 60 accented letters fit
  // The largest accepted cost, written in the current locale as a user would type it.
  ds.FieldByName("PROD_CUSTO").setText(QLocale().toString(99999999999999.0, 'f', 0));
  EXPECT_NO_THROW(ds.Post());
}
