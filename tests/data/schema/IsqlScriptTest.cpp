// The creation scripts are plain isql scripts: Firebird's own isql-fb runs them
// unchanged, so an administrator can build or inspect a database without the program.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

ToolRun runTool(const QString& tool, const QStringList& args, const QString& input = {}) {
  QProcess p;
  p.start(tool, args);
  p.write(input.toUtf8());
  p.closeWriteChannel();
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(IsqlScript, SchemaAndProceduresRunInIsqlAsTheyStand) {
  const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
  const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
  if (isql.isEmpty() || gfix.isEmpty())
    GTEST_SKIP() << "isql-fb/gfix not installed (package firebird3.0-utils)";
  const QString sqlDir = qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/sql/");
  ASSERT_TRUE(QFile::exists(sqlDir + "schema.sql")) << "QV_SOURCE_DIR not set";

  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("isql.fdb"));
  const QString login = QStringLiteral(" user 'SYSDBA' password 'pinecloud'");
  ToolRun r =
      runTool(isql, {"-q"}, "create database '" + db + "'" + login + " default character set UTF8;\n");
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // unsynchronised writes only to keep the test quick
  r = runTool(gfix, {"-write", "async", db, "-user", "SYSDBA"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

  r = runTool(
      isql, {"-q", "-b", "-ch", "UTF8"},
      "connect '" + db + "'" + login + ";\n" + "input '" + sqlDir + "schema.sql';\n" + "input '" + sqlDir +
          "procedures.sql';\n" + "commit;\n" +
          "select 'versao=' || VALOR from GET_SYSCONFIG('QUORVANE_DB_VER');\n"
          "select 'procedimentos=' || count(*) from rdb$procedures where coalesce(rdb$system_flag, 0) = 0;\n"
          "select 'visoes=' || count(*) from rdb$relations where rdb$view_blr is not null"
          " and coalesce(rdb$system_flag, 0) = 0;\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.err.trimmed().isEmpty()) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("versao=1.4.6"))) << r.out.toStdString();
  // thirteen called by the program, two internal helpers of the copies, four reads of a solution
  EXPECT_TRUE(r.out.contains(QStringLiteral("procedimentos=19"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("visoes=4"))) << r.out.toStdString();
}

} // namespace
