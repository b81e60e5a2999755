/*
 * Implements the backup and restore commands without any dialog. Each command builds a
 * SilentPrompter, a qv::Tdtm over the environment's folders and settings, and a qv::CopiaSeguranca
 * that reports its progress through the callbacks from andamento. Once the work is done, contar
 * prints the messages the prompter collected, followed by a final line. backup writes to --out or
 * to a proposed name in the backup folder, while restore takes one archive and returns 1 when
 * restaurar reports Cancelada.
 */
#include "BackupCommands.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "frame/AppEnvironment.h"
#include "frame/CopiaSeguranca.h"
#include "frame/Tdtm.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// The window's progress, as whole tens on the error output.
qv::CopiaSeguranca::Andamento andamento(QTextStream& err) {
  // The counter is shared by both lambdas through a shared_ptr, so it outlives this function. The
  // value -1 means nothing has been printed yet. err is held by reference, so the stream must
  // outlive the CopiaSeguranca that keeps these callbacks.
  auto ultimo = std::make_shared<int>(-1);
  qv::CopiaSeguranca::Andamento a;
  // A new stage resets the counter, so the first position of that stage always prints, even when
  // it falls in the same ten as the last stage's final position.
  a.inicio = [&err, ultimo](const QString& legenda) {
    *ultimo = -1;
    err << legenda << "...\n";
    err.flush();
  };
  // A position prints only when its ten changes. For example, 3, 7, 12 and 15 print "3%" and
  // "12%", because 3/10 and 7/10 are both 0, and 12/10 and 15/10 are both 1.
  a.posicao = [&err, ultimo](int p) {
    if (p / 10 == *ultimo)
      return;
    *ultimo = p / 10;
    err << p << "%\n";
    err.flush();
  };
  return a;
}

void contar(const qv::SilentPrompter& prompter, QTextStream& out) {
  for (const QString& m : prompter.messages())
    out << m << '\n';
}

} // namespace

int backupCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err) {
  if (!args.arguments.isEmpty())
    throw qv::EUserException(QStringLiteral("backup não recebe argumentos; o destino vem em --out ARQUIVO."));
  qv::SilentPrompter prompter; // never converts on its own
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  qv::CopiaSeguranca copia(dtm, env.settings, prompter, andamento(err));
  // Without --out, the file goes into the backup folder under the name proposed for the current
  // database at the current moment. A given --out is made absolute against the working directory.
  const QString destino =
      args.out.isEmpty() ? copia.dirBackup() + qv::CopiaSeguranca::nomeProposto(copia.bancoDeDados(),
                                                                                QDateTime::currentDateTime())
                         : QFileInfo(args.out).absoluteFilePath();
  copia.backup(destino);
  contar(prompter, out);
  out << QStringLiteral("Backup concluído: %1\n").arg(destino);
  return 0;
}

int restoreCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err) {
  if (args.arguments.size() != 1)
    throw qv::EUserException(QStringLiteral("restore recebe o arquivo de backup (.qv1dbz)."));
  qv::SilentPrompter prompter;
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  qv::CopiaSeguranca copia(dtm, env.settings, prompter, andamento(err));
  QString destino;
  // The chooser records the path it hands back, so both final messages can name it, including the
  // cancelled case. --to takes the place of the proposed path.
  const auto escolher = [&](const QString& proposto) {
    destino = args.to.isEmpty() ? proposto : QFileInfo(args.to).absoluteFilePath();
    return std::optional<QString>(destino);
  };
  // The last argument answers whether an existing file may be replaced, and it is simply --replace
  // as typed.
  const auto resultado = copia.restaurar(args.arguments.first(), escolher, [&] { return args.replace; });
  contar(prompter, out);
  if (resultado == qv::CopiaSeguranca::Restauracao::Cancelada) {
    err << QStringLiteral("Erro: o arquivo \"%1\" já existe; use --replace para substituí-lo (o atual fica "
                          "guardado na pasta de backup \"%2\"). Nada foi alterado.\n")
               .arg(destino, copia.dirBackup());
    return 1;
  }
  out << QStringLiteral("Banco de dados restaurado: %1\n").arg(destino);
  return 0;
}
