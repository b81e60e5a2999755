/*
 * Implements report. It checks the report kind, the output file and the selection, then picks the
 * file format from --format or from the file's extension. The report is built by TdtmRptForm for
 * analitico, or by TdtmRptLstForm for materias and nutrientes. It is paged by Paginador and
 * written by ExportadorRelatorio. The written files, or a JSON summary, go to standard output, and
 * a count line always goes to standard error.
 */
#include "ReportCommand.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "frame/AppEnvironment.h"
#include "frame/SqlTrace.h"
#include "frame/Tdtm.h"
#include "reports/ExportadorRelatorio.h"
#include "reports/Paginador.h"
#include "reports/solucoes/TdtmRptForm.h"
#include "reports/solucoes/TdtmRptLstForm.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSqlQuery>

namespace {

// The solutions of the command line: the client's, by name, or those of --forms, each of
// which must exist.
QList<int> solucoes(const CliArgs& args, QSqlDatabase db) {
  // One query object serves every lookup below.
  QSqlQuery q(db);
  QList<int> ids;
  if (!args.client.isEmpty()) {
    // The client is matched by exact name through a bound parameter.
    qv::Sql::execOrThrow(q, QStringLiteral("select Cli_Id from Cli where Cli_Nome = ?"), {args.client});
    if (!q.next())
      throw qv::EUserException(QStringLiteral("Cliente '%1' não encontrado.").arg(args.client));
    const int cli = q.value(0).toInt();
    // The client's solutions come sorted by name, not by code.
    qv::Sql::execOrThrow(q, QStringLiteral("select Form_Id from Form where Cli_Id = ? order by Form_Nome"), {cli});
    while (q.next())
      ids << q.value(0).toInt();
    if (ids.isEmpty())
      throw qv::EUserException(QStringLiteral("O cliente '%1' não tem soluções.").arg(args.client));
    return ids;
  }
  // The --forms codes keep the order given, repeats included, and each code must exist in Form.
  for (const int id : args.formIds()) {
    qv::Sql::execOrThrow(q, QStringLiteral("select 1 from Form where Form_Id = ?"), {id});
    if (!q.next())
      throw qv::EUserException(QStringLiteral("Solução %1 não encontrada.").arg(id));
    ids << id;
  }
  return ids;
}

} // namespace

int reportCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err) {
  // value(0) gives an empty string when no argument was given, so the check below also covers a
  // missing kind.
  const QString tipo = args.arguments.value(0);
  if (args.arguments.size() != 1 || (tipo != QLatin1String("analitico") && tipo != QLatin1String("materias") &&
                                     tipo != QLatin1String("nutrientes")))
    throw qv::EUserException(QStringLiteral("report recebe analitico, materias ou nutrientes."));
  // Exactly one of --forms and --client must be given. The two isEmpty flags are equal only when
  // both or neither were given.
  if (args.out.isEmpty() || (args.forms.isEmpty() == args.client.isEmpty()))
    throw qv::EUserException(
        QStringLiteral("report precisa de --out ARQUIVO e de --forms ID,ID… ou --client NOME (um dos dois)."));
  // A null result means no format could be matched, neither from --format nor from the extension
  // of --out.
  const qv::TRecTipoArq* formato = qv::TRecTipoArq::escolher(args.format, args.out);
  if (!formato)
    throw qv::EUserException(
        QStringLiteral("O formato de '%1' não é conhecido: use a extensão de um dos dez formatos ou --format N.")
            .arg(QFileInfo(args.out).fileName()));
  // Numbers and dates as the program shows them.
  QLocale::setDefault(qv::AppEnvironment::localePrograma(QLocale::system()));
  qv::SilentPrompter prompter;
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  const QSqlDatabase db = dtm.sqlCon();
  // A missing client, an unknown code or a client without solutions stops the command here, before
  // any report is built.
  const QList<int> ids = solucoes(args, db);
  const qv::Relatorio rel =
      tipo == QLatin1String("analitico")
          ? qv::TdtmRptForm(db, ids).relatorio()
          : qv::TdtmRptLstForm(db, ids,
                               tipo == QLatin1String("materias") ? qv::TdtmRptLstForm::Conteudo::MateriasPrimas
                                                                 : qv::TdtmRptLstForm::Conteudo::Nutrientes)
                .relatorio();
  const qv::RelatorioPaginado pags = qv::Paginador().paginar(rel);
  // One --out can produce several files. The returned list is what the output shows, one file per
  // line.
  const QStringList arquivos = qv::ExportadorRelatorio().gravar(pags, *formato, args.out);
  if (args.json) {
    QJsonObject o{{"relatorio", tipo},
                  {"formato", formato->texto},
                  {"solucoes", static_cast<int>(ids.size())},
                  {"paginas", pags.quantidade()},
                  {"arquivos", QJsonArray::fromStringList(arquivos)}};
    out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
  } else {
    for (const QString& a : arquivos)
      out << a << '\n';
  }
  // The count line goes to standard error, so in JSON mode standard output carries only the JSON.
  err << QStringLiteral("%1 soluções, %2 páginas: %3\n").arg(ids.size()).arg(pags.quantidade()).arg(formato->texto);
  return 0;
}
