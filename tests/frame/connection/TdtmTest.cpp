/*
 * Checks Tdtm, which opens the configured database on the first sqlCon and compares the stored
 * version with the expected one. When they differ, it asks through the prompter whether to
 * convert, and on a yes it runs an external converter and keeps the old file as a backup. Each
 * test builds an AmbientePrograma holding folders, settings and a scripted prompter. Tdtm consumes
 * the prompter's queued answers in order, and shown() records every message so both text and count
 * can be checked. Further tests cover index statistics refreshed on opening, retrying after a
 * missing reference, the trace saved when a debug run ends, and a command-line tool reading a file
 * the program holds open.
 */
#include "AmbientePrograma.h"

#include "data/EUserException.h"
#include "data/ScriptedPrompter.h"
#include "frame/DatabaseCreator.h"
#include "frame/Settings.h"
#include "frame/SqlTrace.h"
#include "frame/Tdtm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using Program = test::AmbientePrograma;

// A null versionSql drops GET_SYSCONFIG altogether. Otherwise the procedure is replaced by one
// that returns the given SQL expression for any parameter, which sets the version Tdtm will see.
void setVersionProcedure(const QSqlDatabase& db, const QString& versionSql) {
  QSqlQuery q(db);
  if (versionSql.isNull()) {
    ASSERT_TRUE(Sql::execDirect(q, "DROP PROCEDURE GET_SYSCONFIG"));
    return;
  }
  ASSERT_TRUE(
      Sql::execDirect(q, QStringLiteral("CREATE OR ALTER PROCEDURE GET_SYSCONFIG (PARAM VARCHAR(60)) "
                                        "RETURNS (VALOR VARCHAR(60)) AS BEGIN VALOR = %1; SUSPEND; END")
                             .arg(versionSql)));
}

// The table name is pasted into the SQL text, so callers pass only fixed names.
int countRows(const QSqlDatabase& db, const QString& table) {
  QSqlQuery q(db);
  Sql::execOrThrow(q, QStringLiteral("select count(*) from %1").arg(table));
  return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

TEST(Tdtm, VersionCheckAsksOnlyWhenTheVersionDiffers) {
  // An empty or missing version is shown as 1.0.0, and the current version asks nothing.
  const struct {
    const char* name;
    QString versionSql; // null: no GET_SYSCONFIG at all
    QString shownVersion;
  } cases[] = {{"current", "'1.4.6'", {}},
               {"older", "'1.4.5'", "1.4.5"},
               {"empty", "''", "1.0.0"},
               {"missing", QString(), "1.0.0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FreshDatabase fx;
    // The fresh database already reports '1.4.6', so only the other cases replace or drop the
    // procedure.
    if (c.versionSql != "'1.4.6'")
      setVersionProcedure(fx.db(), c.versionSql);
    Program p(fx.path());
    if (!c.shownVersion.isEmpty())
      p.prompter.push(false); // No: keep working on the database as it is
    Tdtm dtm(p.folders, p.settings, p.prompter, false);
    ASSERT_TRUE(dtm.sqlCon().isOpen());
    if (c.shownVersion.isEmpty()) {
      EXPECT_TRUE(p.prompter.shown().isEmpty());
      continue;
    }
    ASSERT_EQ(p.prompter.shown().size(), 1);
    EXPECT_EQ(p.prompter.shown()[0].kind, "warnyesno");
    EXPECT_EQ(
        p.prompter.shown()[0].text,
        QStringLiteral("A versão do banco de dados é diferente do aplicativo. \rVersão esperada: [1.4.6] "
                       "\rVersão encontrada: [%1] \rA conversão do banco de dados é requerida para o "
                       "funcionamento perfeito do programa. \rDeseja converter agora?")
            .arg(c.shownVersion));
    // Answering No leaves the file where it was and the prompt returns at the next opening.
    EXPECT_TRUE(QFile::exists(fx.path()));
    // close drops the connection. The next sqlCon reopens the database and checks the version
    // again, which consumes the second No.
    dtm.close();
    p.prompter.push(false);
    dtm.sqlCon();
    EXPECT_EQ(p.prompter.shown().size(), 2);
  }
}

// A database made by the scripts and then filled keeps the index selectivities of its
// empty tables. Opening it recomputes those of the tables that have rows since, and a
// solution's raw materials are then reached through its key instead of every product.
TEST(Tdtm, OpeningRecomputesTheSelectivitiesOfIndicesMadeOnEmptyTables) {
  test::FreshDatabase fx(true);
  // Reads the stored selectivity of one index: 0 when it was never computed, -1 when no such index
  // exists.
  const auto seletividade = [](const QSqlDatabase& db, const char* indice) {
    QSqlQuery q(db);
    Sql::execOrThrow(q, QStringLiteral("select coalesce(RDB$STATISTICS, 0) from RDB$INDICES where RDB$INDEX_NAME = ?"),
                     {QString::fromLatin1(indice)});
    return q.next() ? q.value(0).toDouble() : -1.0;
  };
  // Counts the sequential reads the join causes, as the difference between the counter before and
  // after. finish releases the cursor before the second reading.
  const auto lerProdutos = [](const QSqlDatabase& db) {
    const qint64 antes = test::leiturasSequenciais(db);
    QSqlQuery q(db);
    Sql::execOrThrow(q, QStringLiteral("select P.Prod_Nome from Prod P inner join RelFormProd RFP on "
                                       "RFP.Prod_Id = P.Prod_Id and RFP.Form_Id = 7"));
    while (q.next()) {
    }
    q.finish();
    return test::leiturasSequenciais(db) - antes;
  };
  {
    // Enough solutions for the raw materials' table to outgrow the products' many times.
    QSqlQuery q(fx.db());
    // Inserts 1500 copies of solution 7 together with their RelFormProd rows in one block.
    // RelFormProd grows large while its index statistics keep the values from when its table was
    // empty.
    ASSERT_TRUE(Sql::execDirect(
        q, "execute block as declare i int = 0; begin while (i < 1500) do begin i = i + 1; "
           "insert into Form (Form_Id, Cli_Id, Usr_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, "
           "Form_RestrICP, Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos) select 1000 + :i, Cli_Id, "
           "Usr_Id, Form_Nome || ' #' || :i, Form_DataCad, Form_Tipo, Form_CotDolar, Form_RestrICP, "
           "Form_RestrProd, Form_CliProdAtual, Form_CliProdTodos from Form where Form_Id = 7; "
           "insert into RelFormProd (Form_Id, Prod_Id, RelFormProd_Custo) select 1000 + :i, Prod_Id, "
           "RelFormProd_Custo from RelFormProd where Form_Id = 7; end end"))
        << q.lastError().text().toStdString();
    // Emptying IcpGrpProd leaves one index whose table has nothing to measure.
    ASSERT_TRUE(Sql::execDirect(q, "delete from IcpGrpProd"));
  }
  // A selectivity of 0 shows the statistics were not recomputed after the fill.
  ASSERT_EQ(seletividade(fx.db(), "FK_RELFORMPROD_FORM"), 0.0);
  // Without statistics, the join reads Prod sequentially.
  EXPECT_GT(lerProdutos(fx.db()), 0); // every product, for one solution's few

  Program p(fx.path());
  // No answer is queued; the check at the end confirms nothing was asked.
  Tdtm dtm(p.folders, p.settings, p.prompter, false);
  const QSqlDatabase db = dtm.sqlCon();
  for (const char* indice : {"FK_RELFORMPROD_FORM", "PK_RELFORMPROD", "PK_PROD", "FK_RELCLIPRODNUTR_CLIPROD"})
    EXPECT_GT(seletividade(db, indice), 0.0) << indice;
  EXPECT_EQ(seletividade(db, "PK_ICPGRPPROD"), 0.0); // its table is empty now: nothing to measure
  // After reopening, the join goes through the indices and reads nothing sequentially.
  EXPECT_EQ(lerProdutos(db), 0);
  EXPECT_TRUE(p.prompter.shown().isEmpty());
}

TEST(Tdtm, MissingOrEmptyReferenceFailsAndTheNextAccessTriesAgain) {
  // An empty database reference makes the first sqlCon throw.
  Program p("");
  Tdtm dtm(p.folders, p.settings, p.prompter, false);
  EXPECT_THROW(dtm.sqlCon(), EDatabaseError);
  test::FreshDatabase fx;
  // The reference is written straight into the ini. The next sqlCon picks it up without rebuilding
  // Tdtm, so the failed opening left nothing that blocks a retry.
  QSettings(p.folders.arqIni, QSettings::IniFormat).setValue("QuorVane/Database", fx.path());
  EXPECT_TRUE(dtm.sqlCon().isOpen());
}

TEST(Tdtm, DebugRunSavesTheTraceAtTheEnd) {
  test::FreshDatabase fx;
  Program p(fx.path());
  SqlTrace::clear();
  {
    // A debug run turns the trace on. Leaving the block destroys dtm, which writes dbLog.txt to
    // the log folder and turns the trace off again.
    Tdtm dtm(p.folders, p.settings, p.prompter, true);
    dtm.sqlCon();
  }
  QFile log(p.folders.dirLog + "dbLog.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(text.contains("GET_SYSCONFIG"));
  // The log holds the statements but not the database password.
  EXPECT_FALSE(text.contains("pinecloud"));
  EXPECT_FALSE(SqlTrace::active());
  SqlTrace::clear();
}

// An older database: no GET_SYSCONFIG, one column fewer, some rows.
QString makeOldDatabase(const QString& folder) {
  // Removes the Form_CliProdTodos line, from the name through its line end, so the file is one
  // column short. Only the schema script is run, so GET_SYSCONFIG is absent.
  QString schema = DatabaseCreator::scriptText("schema.sql");
  const qsizetype at = schema.indexOf("Form_CliProdTodos");
  const qsizetype eol = schema.indexOf('\n', at);
  schema.remove(at, eol - at + 1);
  const QString path = folder + "/base.fdb";
  DatabaseCreator::createFromScripts(path, "SYSDBA", "pinecloud", {schema});
  QSqlDatabase db = test::openConnection(path, "old");
  QSqlQuery q(db);
  Sql::execOrThrow(
      q, "insert into Cli (Cli_Id, Cli_Nome, Cli_RS) values (7, 'Fazenda Velha', 'Fazenda Velha Ltda')");
  Sql::execOrThrow(q, "insert into Form (Form_Id, Cli_Id, Form_Nome, Form_DataCad, Form_Tipo, Form_CotDolar, "
                      "Form_RestrICP, Form_RestrProd, Form_CliProdAtual) "
                      "values (3, 7, '04-14-08', current_timestamp, 0, 5.1234, 'T', 'T', 'T')");
  // The generator is set to 7 so the test can check that its value survives the conversion.
  Sql::execDirect(q, "set generator GEN_CLI to 7");
  db.close();
  QSqlDatabase::removeDatabase("old");
  return path;
}

TEST(Tdtm, ConversionCopiesEveryRowAndKeepsTheOldFileAsBackup) {
  QTemporaryDir dir;
  const QString path = makeOldDatabase(dir.path());
  Program p(path);
  // Yes to convert; the success message that follows needs no answer.
  p.prompter.push(true); // convert now
  Tdtm dtm(p.folders, p.settings, p.prompter, false);
  const QSqlDatabase db = dtm.sqlCon();
  ASSERT_EQ(p.prompter.shown().size(), 2) << "question, then the success message";
  EXPECT_EQ(p.prompter.shown()[1].kind, "information");
  EXPECT_TRUE(p.prompter.shown()[1].text.startsWith(
      "Banco de Dados convertido! A versão anterior foi gravada como: "));
  // After conversion, the version reads as the current one.
  EXPECT_EQ(dtm.LerSysConfig("QUORVANE_DB_VER"), "1.4.6");
  EXPECT_EQ(countRows(db, "Cli"), 1);
  QSqlQuery q(db);
  Sql::execOrThrow(
      q, "select Form_CliProdTodos, cast(Form_CotDolar as varchar(20)) from Form where Form_Id = 3");
  ASSERT_TRUE(q.next());
  // The column the old file lacked is filled with 'F' for the existing row, and Form_CotDolar
  // keeps its four decimals exactly.
  EXPECT_EQ(Sql::charText(q.value(0)).toString(), "F");
  EXPECT_EQ(q.value(1).toString(), "5.1234");
  Sql::execOrThrow(q, "select gen_id(GEN_CLI, 0) from RDB$DATABASE");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 7);
  // Exactly one backup must exist, named from the old file's base name plus a timestamp. Its name
  // length is compared with a sample of the same fixed width.
  const QStringList backups = QDir(dir.path() + "/backup").entryList({"base_*.fdb"}, QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_EQ(backups.first().size(), QString("base_20240305_140709.fdb").size());
  // No tmp_ files are left beside the database.
  EXPECT_TRUE(QDir(dir.path()).entryList({"tmp_*"}).isEmpty());
}

TEST(Tdtm, ConversionIsRefusedWhileAnotherConnectionHoldsTheDatabase) {
  test::FreshDatabase fx; // its own connection stays open
  setVersionProcedure(fx.db(), "'1.4.5'");
  Program p(fx.path());
  p.prompter.push(true);
  Tdtm dtm(p.folders, p.settings, p.prompter, false);
  // While the fixture's connection holds the file, conversion is refused with a user error. No
  // backup folder is made, and the file stays in place.
  EXPECT_THROW(dtm.sqlCon(), EUserException);
  EXPECT_FALSE(QDir(fx.folder() + "/backup").exists());
  EXPECT_TRUE(QFile::exists(fx.path()));
}

TEST(Tdtm, AFailedConverterLeavesTheOriginalInPlace) {
  test::FreshDatabase fx;
  setVersionProcedure(fx.db(), "'1.4.5'");
  fx.db().close();
  Program p(fx.path());
  // A converter that fails half-way: a partly written target and a non-zero code.
  const QString fake = p.home.path() + "/ConvQuorvane";
  QFile script(fake);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The fake converter writes partial text into its second argument, the target, and then exits
  // with code 2.
  script.write("#!/bin/sh\necho parcial > \"$2\"\nexit 2\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Tdtm looks for the converter in dirApp, so pointing dirApp at the home makes it run this
  // script.
  p.folders.dirApp = p.home.path() + "/";
  p.prompter.push(true);  // convert
  p.prompter.push(false); // the reopened, unconverted database asks again: No
  Tdtm dtm(p.folders, p.settings, p.prompter, false);
  try {
    dtm.sqlCon();
    FAIL() << "the failure must reach the caller";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.message().startsWith("Conversão de dados falhou.")) << e.message().toStdString();
  }
  // Even after the error, the original file is reopened and connected, still at version 1.4.5.
  EXPECT_TRUE(dtm.connected());
  EXPECT_EQ(dtm.LerSysConfig("QUORVANE_DB_VER"), "1.4.5");
  // The partly written target is removed, and no backup folder is created.
  EXPECT_TRUE(QDir(fx.folder()).entryList({"tmp_*"}).isEmpty());
  EXPECT_FALSE(QDir(fx.folder() + "/backup").exists());
}

TEST(Tdtm, TheCommandLineToolOpensTheFileWhileTheProgramHoldsIt) {
  test::FreshDatabase fx;
  QSqlQuery q(fx.db());
  Sql::execOrThrow(q, "insert into GrpProd (GrpProd_Id, GrpProd_Nome) values (1, 'Nitrogenados')");
  QProcess cli;
  // The tool is started from the test binaries' folder while the fixture's connection stays open,
  // and the wait is bounded at 60 seconds.
  cli.start(test::binDir() + "/quorvane-cli", {"info", "--db", fx.path(), "--json"});
  ASSERT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  const QString out = QString::fromUtf8(cli.readAllStandardOutput());
  // The JSON output reports rows per table under the upper-case table name.
  EXPECT_TRUE(out.contains("\"GRPPROD\": 1")) << out.toStdString();
  // And the program's connection still works after the other process wrote nothing.
  Sql::execOrThrow(q, "select count(*) from GrpProd");
}
