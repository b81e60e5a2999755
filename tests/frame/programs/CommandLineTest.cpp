/*
 * Runs the command-line program and the converter as child processes and checks their exit codes,
 * messages, the files they leave and the permission bits of what they write. Every run goes
 * through run(): an optional setup hook shapes the QProcess, the process starts, optional input
 * goes to standard input, and the outcome is read after exit. diskFullAt and withUmask022 are such
 * hooks; their child-process modifiers run in the child before the program is executed, so limits
 * and masks apply to the program alone.
 */
#include "DbFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// code stays -1 when run() gives up waiting and returns {}; run() sets -2 for a process that did
// not exit normally.
struct Outcome {
  int code = -1;
  QString out;
  QString err;
};

// setup, when given, prepares the process before it starts (its output, its limits).
Outcome run(const QString& program, const QStringList& args, const QByteArray& input = {},
            const std::function<void(QProcess&)>& setup = {}) {
  QProcess p;
  // The hook runs before start because the environment, the output file and the child modifier
  // only take effect when the process starts.
  if (setup)
    setup(p);
  p.start(program, args);
  if (!input.isEmpty()) {
    p.write(input);
    // Closing the channel gives the child end-of-file right after the input.
    p.closeWriteChannel();
  }
  // After 120 s a hung program yields code -1 and empty texts, so the expectations fail instead of
  // the test blocking.
  if (!p.waitForFinished(120000))
    return {};
  // A crash maps to -2 so it is never mistaken for the program's own exit codes 0, 1 or 2.
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
          QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString cli() {
  return qv::test::binDir() + "/quorvane-cli";
}

QString converter() {
  return qv::test::binDir() + "/ConvQuorvane";
}

// A database of the current schema is about 3 MB; the disk below fills up half-way
// through creating one.
constexpr rlim_t kDiskFullAt = 1536000;

// The process as on a disk that fills up at `bytes`: a write past that size fails with
// EFBIG (SIGXFSZ ignored, so it is an error and not the end of the process). The engine
// gets a lock folder of its own so that the limit never meets another process's
// shared-memory files.
std::function<void(QProcess&)> diskFullAt(rlim_t bytes, const QString& lockFolder) {
  return [bytes, lockFolder](QProcess& p) {
    // The lock folder is created in the test process, when the hook runs, before the child starts.
    QDir().mkpath(lockFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD_LOCK", lockFolder);
    p.setProcessEnvironment(env);
    // Runs in the child between fork and exec, so the limit binds only the program and everything
    // it starts.
    p.setChildProcessModifier([bytes] {
      ::signal(SIGXFSZ, SIG_IGN);
      // Soft and hard limit are equal, so the program cannot raise the soft limit past the hard
      // one.
      const rlimit limit{bytes, bytes};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
  };
}

// The names of everything in a folder, hidden files included.
std::string entriesOf(const QString& folder) {
  // An empty folder gives "", which the disk-full tests compare against.
  return QDir(folder)
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
      .join(' ')
      .toStdString();
}

// The user reads that the database was not created, and the engine's own cause.
void expectFileTooLargeTold(const Outcome& r, const QString& target) {
  EXPECT_TRUE(r.err.contains(QStringLiteral("Não foi possível criar o banco de dados \"%1\"").arg(target)))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("tamanho máximo")) << r.err.toStdString();
  // strerror gives the system's text in the local encoding, so the expectation matches whatever
  // language the machine uses.
  EXPECT_TRUE(r.err.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("not found")) << r.err.toStdString();
}

// The mask most systems give a user: whatever the process creates is readable by
// everyone unless the program itself says otherwise.
void withUmask022(QProcess& p) {
  // Fixed in the child so the result does not depend on the mask of whoever runs the tests.
  p.setChildProcessModifier([] { ::umask(022); });
}

// The permission bits, in octal as ls shows them.
std::string modeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return "missing";
  // 07777 keeps the permission bits plus setuid, setgid and sticky; a mode of 0600 prints as
  // "600".
  return QString::number(st.st_mode & 07777, 8).toStdString();
}

void writeReadableByAll(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("de uma versão anterior\n");
  f.close();
  // chmod after writing makes the file 0644 whatever the current mask, so the programs must
  // tighten it themselves.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
}

} // namespace

// Errors met while running a valid command exit with 1; malformed command lines exit with 2.
TEST(CommandLine, BadInputGivesAMessageAndANonZeroExit) {
  qv::test::TempHome home;
  const struct {
    QStringList args;
    int code;
    const char* message;
  } cases[] = {
      {{"info", "--db", home.path() + "/nada.fdb"}, 1, "Não foi possível abrir o banco de dados"},
      {{"--db", home.path() + "/pasta/que/nao/existe/x.fdb", "info"},
       1,
       "Não foi possível abrir o banco de dados"},
      {{"init-db", home.path() + "/sem/pasta/x.fdb"}, 1, "Não foi possível criar o banco de dados"},
      {{"info", "--bogus"}, 2, "Opção desconhecida"},
      {{"info", "--db"}, 2, "precisa de um valor"},
      {{"info", "--db="}, 2, "precisa de um valor"},
      {{"--backend=", "info"}, 2, "precisa de um valor"},
      {{"--backend", "cplex", "info"}, 2, "Otimizador desconhecido"},
      {{"frobnicate"}, 2, "Comando desconhecido"},
      {{}, 2, "Uso:"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(cli(), c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    // The message may go to either stream, so both are searched together.
    EXPECT_TRUE((r.err + r.out).contains(QString::fromUtf8(c.message))) << r.err.toStdString();
  }
}

TEST(CommandLine, HelpPrintsTheUsageAndAnUnknownOptionPrintsItOnStandardError) {
  for (const char* pedido : {"--help", "-h", "help"}) {
    const Outcome r = run(cli(), {QLatin1String(pedido)});
    EXPECT_EQ(r.code, 0) << pedido;
    EXPECT_TRUE(r.out.contains("Uso:")) << pedido << ": " << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << pedido << ": " << r.err.toStdString();
  }
  // An unknown option is a usage error: the usage text goes to standard error and nothing to
  // standard output.
  const Outcome r = run(cli(), {"--nada-disso"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains("Uso:")) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
}

TEST(CommandLine, InitDbRefusesToOverwriteAndGlobalOptionsGoAnywhere) {
  qv::test::TempHome home;
  const QString db = home.path() + "/demo.fdb";
  ASSERT_EQ(run(cli(), {"init-db", db, "--demo"}).code, 0);
  const QByteArray before = [&] {
    QFile f(db);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // A second init-db on an existing file must fail with 1 and leave the demo file's bytes
  // unchanged.
  EXPECT_EQ(run(cli(), {"init-db", db}).code, 1);
  QFile f(db);
  f.open(QIODevice::ReadOnly);
  EXPECT_EQ(f.readAll(), before);
  const Outcome a = run(cli(), {"--db", db, "info"});
  const Outcome b = run(cli(), {"info", "--db", db});
  EXPECT_EQ(a.code, 0);
  // Global options are accepted before or after the command with identical output.
  EXPECT_EQ(a.out, b.out);
  EXPECT_TRUE(a.out.contains("Versão do esquema: 1.4.6"));
  EXPECT_TRUE(a.out.contains(QRegularExpression("FORM\\s+10\\n")));
}

TEST(CommandLine, ADatabaseOpensInIsqlAndSurvivesBackupAndRestore) {
  qv::test::TempHome home;
  const QString db = home.path() + "/demo.fdb";
  ASSERT_EQ(run(cli(), {"init-db", db, "--demo"}).code, 0);
  const Outcome isql =
      run("isql-fb", {"-q", "-user", "SYSDBA", "-password", "pinecloud", db},
          "select count(*) from Form; select VALOR from GET_SYSCONFIG('QUORVANE_DB_VER');\n");
  ASSERT_EQ(isql.code, 0) << isql.err.toStdString();
  EXPECT_TRUE(isql.out.contains("1.4.6")) << isql.out.toStdString();
  const QString fbk = home.path() + "/demo.fbk";
  const QString restored = home.path() + "/restored.fdb";
  ASSERT_EQ(run("gbak", {"-b", "-user", "SYSDBA", db, fbk}).code, 0);
  const Outcome r = run("gbak", {"-c", "-user", "SYSDBA", fbk, restored});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const Outcome info = run(cli(), {"info", "--db", restored});
  EXPECT_EQ(info.code, 0);
  const QString original = run(cli(), {"info", "--db", db}).out;
  // Only the text from "Versão" on is compared, so whatever info prints before it may differ
  // between the two databases.
  EXPECT_EQ(info.out.mid(info.out.indexOf("Versão")), original.mid(original.indexOf("Versão")));
}

TEST(CommandLine, AnOutputThatCannotBeWrittenIsAFailure) {
  qv::test::TempHome home;
  const QString db = home.path() + "/demo.fdb";
  ASSERT_EQ(run(cli(), {"init-db", db, "--demo"}).code, 0);
  // Every write to /dev/full fails with ENOSPC; each command first runs successfully without it,
  // so the later failure can only come from the output.
  const auto toFullDevice = [](QProcess& p) { p.setStandardOutputFile("/dev/full"); };
  for (const QStringList& args : {QStringList{"info", "--db", db}, QStringList{"info", "--json", "--db", db},
                                  QStringList{"show", "1", "--db", db},
                                  QStringList{"show", "1", "--json", "--db", db}, QStringList{"--help"}}) {
    ASSERT_EQ(run(cli(), args).code, 0) << args.join(' ').toStdString();
    const Outcome r = run(cli(), args, {}, toFullDevice);
    EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("Não foi possível escrever na saída padrão")) << r.err.toStdString();
  }
}

TEST(CommandLine, ADiskFullDuringInitDbLeavesNothingBehindAndSaysWhy) {
  qv::test::TempHome home;
  const QString folder = home.path() + "/DB";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString db = folder + "/Quorvane.fdb";
  // The run fails once the database passes kDiskFullAt, and afterwards the folder must hold
  // nothing, not even a partial file.
  const Outcome r = run(cli(), {"init-db", db, "--demo"}, {}, diskFullAt(kDiskFullAt, home.path() + "/lock"));
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  expectFileTooLargeTold(r, db);
  EXPECT_EQ(entriesOf(folder), "");

  // --if-absent creates the database, which shows the failed run left nothing behind that counts
  // as an existing file.
  const Outcome again = run(cli(), {"init-db", db, "--demo", "--if-absent"});
  EXPECT_EQ(again.code, 0) << again.err.toStdString();
  EXPECT_TRUE(again.out.contains("Banco de dados criado")) << again.out.toStdString();
  EXPECT_EQ(entriesOf(folder), "Quorvane.fdb");
  const Outcome info = run(cli(), {"info", "--db", db});
  EXPECT_EQ(info.code, 0) << info.err.toStdString();
  EXPECT_TRUE(info.out.contains("Versão do esquema: 1.4.6")) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains(QRegularExpression("FORM\\s+10\\n"))) << info.out.toStdString();
}

TEST(Converter, ADiskFullLeavesNoTargetAndSaysWhy) {
  qv::test::TempHome home;
  const QString source = home.path() + "/origem.fdb";
  ASSERT_EQ(run(cli(), {"init-db", source, "--demo"}).code, 0);
  const QString folder = home.path() + "/convertido";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString target = folder + "/Quorvane.fdb";
  const Outcome r =
      run(converter(), {source, target, "-auto", "-log"}, {}, diskFullAt(kDiskFullAt, home.path() + "/lock"));
  // The converter may report this failure with either 1 or 2.
  EXPECT_TRUE(r.code == 1 || r.code == 2) << r.code << r.err.toStdString();
  expectFileTooLargeTold(r, target);
  EXPECT_EQ(entriesOf(folder), "");

  const Outcome again = run(converter(), {source, target, "-auto"});
  EXPECT_EQ(again.code, 0) << again.err.toStdString();
  EXPECT_EQ(entriesOf(folder), "Quorvane.fdb");
  const Outcome info = run(cli(), {"info", "--db", target});
  EXPECT_TRUE(info.out.contains("Versão do esquema: 1.4.6")) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains(QRegularExpression("FORM\\s+10\\n"))) << info.out.toStdString();
}

// Folders at 0755 and logs at 0644 stand in the way; after init-db, optimise and a conversion,
// every file checked must be 600 and every folder 700.
TEST(CommandLine, WhatTheProgramsWriteIsReadableByTheirOwnerOnly) {
  qv::test::TempHome home;
  const QString root = home.path() + "/Documents/Quorvane/";
  // Folders and logs an earlier version left readable by everyone.
  for (const char* folder : {"temp", "Log"}) {
    ASSERT_TRUE(QDir().mkpath(root + folder));
    ASSERT_EQ(::chmod(QFile::encodeName(root + folder).constData(), 0755), 0);
  }
  writeReadableByAll(root + "Log/dbLog.txt");
  writeReadableByAll(root + "Log/ConvQuorvane.log");

  // Without a path, init-db creates the database under the home's Documents/Quorvane/DB, the path
  // the next line builds.
  const Outcome init = run(cli(), {"init-db", "--demo"}, {}, withUmask022);
  ASSERT_EQ(init.code, 0) << init.err.toStdString();
  const QString db = root + "DB/Quorvane.fdb";
  const Outcome optimise = run(cli(), {"optimise", "--all", "-debug"}, {}, withUmask022);
  ASSERT_EQ(optimise.code, 0) << optimise.err.toStdString();
  const QString converted = home.path() + "/convertido.fdb";
  const Outcome convert = run(converter(), {db, converted, "-auto", "-log"}, {}, withUmask022);
  ASSERT_EQ(convert.code, 0) << convert.err.toStdString();

  for (const QString& file : {db, converted, root + "Log/dbLog.txt", root + "Log/ConvQuorvane.log"})
    EXPECT_EQ(modeOf(file), "600") << file.toStdString();
  const QStringList models = QDir(root + "temp").entryList(QDir::Files);
  // The optimisation must have written files into temp, so the loop below cannot pass on an empty
  // folder.
  EXPECT_FALSE(models.isEmpty());
  for (const QString& model : models)
    EXPECT_EQ(modeOf(root + "temp/" + model), "600") << model.toStdString();
  for (const QString& folder :
       {root + "temp", root + "Log", root + "DB", root + "usuário", home.path() + "/.local/share/Quorvane"})
    EXPECT_EQ(modeOf(folder), "700") << folder.toStdString();
}
