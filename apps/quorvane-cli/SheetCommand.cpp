/*
 * Implements export-sheet. It checks the line and reads --layout, then finds the client and checks
 * the chosen solutions the same way export-erp does. It writes the sheet with
 * PlanilhaSolucoesCliente, using the configured dollar rate, and leaves standard error unused.
 */
#include "SheetCommand.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "exports/ExportacaoErp.h"
#include "exports/PlanilhaSolucoesCliente.h"
#include "frame/AppEnvironment.h"
#include "frame/Tdtm.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Layout = qv::PlanilhaSolucoesCliente::Layout;

// An empty --layout means padrao. The names must be exact and in lower case.
Layout layoutDe(const QString& nome) {
  if (nome.isEmpty() || nome == QLatin1String("padrao"))
    return Layout::Padrao;
  if (nome == QLatin1String("osvik"))
    return Layout::Osvik;
  throw qv::EUserException(QStringLiteral("--layout aceita padrao ou osvik, não '%1'.").arg(nome));
}

} // namespace

int exportSheetCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream&) {
  if (!args.soClienteEArquivo())
    throw qv::EUserException(QStringLiteral(
        "export-sheet recebe --client NOME --out ARQUIVO.xlsx|.xls (e, se quiser, --forms ID,ID… e "
        "--layout padrao|osvik)."));
  // The layout is read before the database is opened, so a bad name fails first.
  const Layout layout = layoutDe(args.layout);
  const QList<int> ids = args.formIdsDistintos();
  qv::SilentPrompter prompter;
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  const int cliId = qv::ExportacaoErp::clientePorNome(dtm.sqlCon(), args.client);
  qv::ExportacaoErp(dtm.sqlCon(), cliId, ids).conferirSolucoes(args.client);
  // The configured CotDolar is passed as it stands.
  const qv::PlanilhaSolucoesCliente planilha(dtm.sqlCon(), cliId, ids, env.settings.CotDolar);
  planilha.gravar(layout, args.out);
  const QString caminho = QFileInfo(args.out).absoluteFilePath();
  // The count comes from the sheet, not from ids, which is empty when --forms is absent.
  const auto solucoes = static_cast<int>(planilha.solucoes().size());
  if (args.json)
    out << QString::fromUtf8(
        QJsonDocument(QJsonObject{{"arquivo", caminho},
                                  {"layout", layout == Layout::Osvik ? "osvik" : "padrao"},
                                  {"solucoes", solucoes}})
            .toJson(QJsonDocument::Indented));
  else
    out << QStringLiteral("Planilha gravada: %1 (%2 soluções)\n").arg(caminho).arg(solucoes);
  return 0;
}
