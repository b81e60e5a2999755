// quorvane-cli: the command-line face of Quorvane.
#include "BackupCommands.h"
#include "CliArgs.h"
#include "ExportCommands.h"
#include "ReportCommand.h"
#include "SheetCommand.h"
#include "SolutionCommands.h"
#include "frame/DatabaseSummary.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "frame/AppEnvironment.h"
#include "frame/DatabaseCreator.h"
#include "frame/DestinoSaida.h"
#include "frame/Tdtm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

// Function-local statics are built on first use and shared by every command, so withOutputWritten
// flushes and checks the very stream the commands wrote to.
QTextStream& out() {
  static QTextStream s(stdout);
  return s;
}
QTextStream& err() {
  static QTextStream s(stderr);
  return s;
}

// Printed alone with exit code 0 for help, and after a parse error, a missing command or an
// unknown command with exit code 2.
const char* const kUsage =
    "Uso: quorvane-cli [--db REF] [--json] COMANDO [ARGUMENTOS]\n"
    "Comandos:\n"
    "  init-db [CAMINHO] [--demo] [--if-absent]\n"
    "                             cria um banco de dados (com dados de demonstração); sem CAMINHO,\n"
    "                             o banco configurado; --if-absent não faz nada se ele já existe\n"
    "  info                       versão do esquema e registros de cada tabela\n"
    "  optimise (--form ID | --client NOME | --all) [--refresh] [--update-rate] [--backend mosek|glpk]\n"
    "                             otimiza soluções como o editor oculto (progresso na saída de erro);\n"
    "                             --refresh segue os passos de \"Atualizar Todas\" em cada solução: a\n"
    "                             cotação configurada, a margem e o acréscimo do seu cliente, as\n"
    "                             matérias-primas da biblioteca do cliente, a otimização (também com\n"
    "                             --form e --all, cada solução com o seu cliente)\n"
    "  batch --client NOME [--forms ID,ID...] [--sol-int sim|nao [--in-materials]]\n"
    "        [--opc sim|nao [--in-materials]] [--tol sim|nao --tol-value P] [--no-refresh]\n"
    "        [--no-optimise] [--backend mosek|glpk]\n"
    "                             \"Multi-Comandos\" nas soluções do cliente (ou só nas de --forms):\n"
    "                             solução de inteiros, matérias-primas opcionais (--in-materials:\n"
    "                             também em cada matéria-prima sem restrição fixa), tolerância de\n"
    "                             nutrientes em pontos percentuais; depois atualiza as matérias-primas\n"
    "                             e otimiza, salvo --no-refresh e --no-optimise\n"
    "  recalc ID                  recalcula custos e composição sem otimizar\n"
    "  show ID [--backend mosek|glpk]\n"
    "                             mostra os resultados de uma solução (de uma inviável, também por que\n"
    "                             é inviável e a menor mudança que a torna viável); o preço de inclusão\n"
    "                             de uma matéria-prima mantida fora por uma regra é calculado otimizando\n"
    "                             de novo com ela na mistura\n"
    "  explain ID [--backend mosek|glpk]\n"
    "                             só por que a solução é inviável e a menor mudança que a torna viável\n"
    "  report analitico|materias|nutrientes (--forms ID,ID... | --client NOME) --out ARQUIVO [--format N]\n"
    "                             grava o relatório analítico ou a listagem de soluções com matérias-\n"
    "                             primas ou com composição nutricional no formato da extensão do\n"
    "                             ARQUIVO (pdf, doc, xls, gif, jpg, png, bmp, txt); --format N escolhe\n"
    "                             pela ordem do diálogo de salvar (1 a 10), por exemplo entre os dois .xls\n"
    "  export-erp --client NOME [--forms ID,ID...] --out ARQUIVO\n"
    "                             lista técnica Osvik SAP das soluções do cliente (ou só das de --forms);\n"
    "                             confere os dados antes e, com inconformidades, lista-as e não grava\n"
    "  export-sheet --client NOME [--forms ID,ID...] [--layout padrao|osvik] --out ARQUIVO.xlsx|.xls\n"
    "                             planilha de soluções do cliente (layout padrão ou Osvik)\n"
    "  backup [--out ARQUIVO.qv1dbz]\n"
    "                             compacta o banco de dados configurado (sem --out, na pasta de backup\n"
    "                             com o nome e a hora); outros programas podem continuar nele\n"
    "  restore ARQUIVO [--to CAMINHO] [--replace]\n"
    "                             descompacta o banco de dados de um backup (sem --to, na pasta do banco\n"
    "                             configurado); um arquivo existente só é substituído com --replace, e o\n"
    "                             antigo fica guardado na pasta de backup\n";

// Exit codes: 2 when more than one path is given, 0 when the file exists and --if-absent was
// given, 1 when it exists without it, and 0 after creating it.
int initDb(const CliArgs& args, const qv::Settings& settings) {
  if (args.arguments.size() > 1) {
    err() << "init-db recebe um único caminho.\n" << kUsage;
    return 2;
  }
  // With no argument, the database reference from the settings is used, which may be the --db
  // override set in runCommand.
  const QString path = args.arguments.isEmpty() ? settings.databaseReference() : args.arguments.first();
  // This check comes before the refusal below, so an existing file with --if-absent counts as
  // success and is left untouched.
  if (QFile::exists(path) && args.ifAbsent) {
    out() << QStringLiteral("O banco de dados já existe: %1\n").arg(path);
    return 0;
  }
  // Only the configured path gets its parent folder created; a path given on the command line must
  // already have one.
  if (args.arguments.isEmpty())
    QDir().mkpath(QFileInfo(path).absolutePath());
  // An existing file is never overwritten: the command stops with 1 and creates nothing.
  if (QFile::exists(path)) {
    err() << QStringLiteral("O arquivo \"%1\" já existe; nada foi alterado.\n").arg(path);
    return 1;
  }
  qv::DatabaseCreator::create(path, settings.databaseUser(), settings.databasePassword(), args.demo);
  out() << QStringLiteral("Banco de dados criado: %1\n").arg(path);
  return 0;
}

// Reads the schema version and each table's record count through a Tdtm, and prints them as JSON
// with --json and as text otherwise.
int info(const CliArgs& args, qv::AppEnvironment& env) {
  qv::SilentPrompter prompter; // never converts on its own
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  const QSqlDatabase db = dtm.sqlCon();
  QString version = dtm.LerSysConfig(QStringLiteral("QUORVANE_DB_VER"));
  // An empty QUORVANE_DB_VER entry is reported as version 1.0.0.
  if (version.isEmpty())
    version = QStringLiteral("1.0.0");
  const qv::DatabaseSummary s = qv::DatabaseSummary::read(db, dtm.databaseReference(), version);
  out() << (args.json ? s.json() : s.text());
  return 0;
}

// Order of work: parse the arguments, answer help, refuse a parse error, build the environment,
// apply --db, print the settings' warnings, check any --out target, then dispatch on the command
// name.
int runCommand(const QCoreApplication& app) {
  const CliArgs args = CliArgs::parse(app.arguments());
  if (args.help) {
    out() << kUsage;
    return 0;
  }
  if (!args.error.isEmpty()) {
    err() << args.error << '\n' << kUsage;
    return 2;
  }
  qv::AppEnvironment env = qv::AppEnvironment::init(QCoreApplication::applicationDirPath(), app.arguments());
  // The override is set before anything reads databaseReference, so the --out check and every
  // command see the --db database.
  if (!args.database.isEmpty())
    env.settings.setDatabaseOverride(args.database);
  for (const QString& aviso : env.settings.avisos())
    err() << "Aviso: " << aviso << '\n';
  // Flushed here so the warnings reach standard error before anything the command writes.
  err().flush();
  try {
    // Refused before any work; the writers check again before they write.
    if (!args.out.isEmpty())
      qv::DestinoSaida({env.settings.databaseReference()}).conferir(args.out);
    // Names are compared exactly, so a misspelt or differently cased command falls through to the
    // unknown-command message.
    if (args.command == QLatin1String("init-db"))
      return initDb(args, env.settings);
    if (args.command == QLatin1String("info"))
      return info(args, env);
    if (args.command == QLatin1String("optimise"))
      return optimiseCommand(args, env, out(), err());
    if (args.command == QLatin1String("batch"))
      return batchCommand(args, env, out(), err());
    if (args.command == QLatin1String("recalc"))
      return recalcCommand(args, env, out(), err());
    if (args.command == QLatin1String("show"))
      return showCommand(args, env, out(), err());
    if (args.command == QLatin1String("explain"))
      return explainCommand(args, env, out(), err());
    if (args.command == QLatin1String("report"))
      return reportCommand(args, env, out(), err());
    if (args.command == QLatin1String("export-erp"))
      return exportErpCommand(args, env, out(), err());
    if (args.command == QLatin1String("export-sheet"))
      return exportSheetCommand(args, env, out(), err());
    if (args.command == QLatin1String("backup"))
      return backupCommand(args, env, out(), err());
    if (args.command == QLatin1String("restore"))
      return restoreCommand(args, env, out(), err());
    // No command at all prints only the usage, with exit code 2.
    if (args.command.isEmpty()) {
      err() << kUsage;
      return 2;
    }
    err() << QStringLiteral("Comando desconhecido: %1\n").arg(args.command) << kUsage;
    return 2;
  } catch (const qv::EDatabaseError& e) {
    err() << "Erro: " << e.message() << '\n';
    if (!e.detail().isEmpty())
      err() << e.detail() << '\n';
    return 1;
  } catch (const qv::EUserException& e) {
    err() << "Erro: " << e.message() << '\n';
    return 1;
  } catch (const std::exception& e) {
    err() << "Erro: " << e.what() << '\n';
    return 1;
  }
}

// What was written to standard output is only known to have arrived once it has been
// flushed: output lost to a full disk must not end as success.
int withOutputWritten(int code) {
  // The flush must come first: data can sit in the stream's buffer until then, and only the flush
  // shows whether it could be written.
  out().flush();
  if (out().status() == QTextStream::Ok)
    return code;
  err() << QStringLiteral("Erro: Não foi possível escrever na saída padrão: %1\n")
               .arg(out().device()->errorString());
  // An existing failure code is kept, and a success becomes 1; for example, code 2 with a failed
  // write stays 2, and code 0 becomes 1.
  return code != 0 ? code : 1;
}

// Reports draw charts and pages, which takes a GUI application object; it never shows a
// window, so it runs on the offscreen platform unless told otherwise.
std::unique_ptr<QCoreApplication> aplicacao(int& argc, char** argv) {
  // Every argument is scanned, not only the command's position, so "report" given as the value of
  // some option also selects the GUI application.
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], "report") == 0) {
      // A platform the user set is kept; offscreen is only the default.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
      // argc is taken by reference because a QApplication needs argc and argv to stay valid while
      // it lives, and main's own variables do.
      return std::make_unique<QApplication>(argc, argv);
    }
  return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

// The application object is created before any command runs and outlives it, and the exit code
// passes through withOutputWritten so a failed write to standard output is not reported as
// success.
int main(int argc, char** argv) {
  const std::unique_ptr<QCoreApplication> app = aplicacao(argc, argv);
  return withOutputWritten(runCommand(*app));
}
