/*
 * Implements export-erp. It finds the client by name, checks the chosen solutions and runs the ERP
 * verification. Only when the verification finds no errors and no failures are the lines from
 * ExportacaoErp written to --out. Problems go to standard output as text or JSON, with error lines
 * on standard error, and the helpers turn warning groups into JSON arrays.
 */
#include "ExportCommands.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "exports/ExportacaoErp.h"
#include "exports/VerificacaoErp.h"
#include "frame/AppEnvironment.h"
#include "frame/Tdtm.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Solucao leaves the switch and falls through to the return after it, so every value listed in the
// switch gets a name without a default case.
QString nomeRegistro(qv::RegistroErp r) {
  switch (r) {
  case qv::RegistroErp::Cliente:
    return QStringLiteral("cliente");
  case qv::RegistroErp::MateriaPrima:
    return QStringLiteral("materia-prima");
  case qv::RegistroErp::Solucao:
    break;
  }
  return QStringLiteral("solucao");
}

// Each group becomes an object with resumo and itens. Each item carries its text, its record kind
// and its key under "id".
QJsonArray gruposJson(const QList<qv::GrupoAvisosErp>& lista) {
  QJsonArray grupos;
  for (const qv::GrupoAvisosErp& g : lista) {
    QJsonArray itens;
    for (const qv::AvisoErp& a : g.itens)
      itens.append(QJsonObject{{"texto", a.texto}, {"registro", nomeRegistro(a.registro)}, {"id", a.chave}});
    grupos.append(QJsonObject{{"resumo", g.resumo}, {"itens", itens}});
  }
  return grupos;
}

// The JSON for a blocked export: exportado is always false here, and the counts, groups, warnings
// and failures are taken from the verification result.
QJsonObject problemasJson(const qv::VerificacaoErp::Resultado& r) {
  return {{"exportado", false},
          {"erros", r.erros},
          {"grupos", gruposJson(r.grupos)},
          {"avisos", gruposJson(r.advertencias)},
          {"falhas", QJsonArray::fromStringList(r.falhas)}};
}

} // namespace

// The checks of the window first; with a problem nothing is written and the exit is 1.
int exportErpCommand(const CliArgs& args, qv::AppEnvironment& env, QTextStream& out, QTextStream& err) {
  if (!args.soClienteEArquivo())
    throw qv::EUserException(
        QStringLiteral("export-erp recebe --client NOME --out ARQUIVO (e, se quiser, --forms ID,ID…)."));
  // The codes come without repeats, and the list is empty when --forms was not given.
  const QList<int> ids = args.formIdsDistintos();
  qv::SilentPrompter prompter;
  qv::Tdtm dtm(env.folders, env.settings, prompter, env.debug);
  const int cliId = qv::ExportacaoErp::clientePorNome(dtm.sqlCon(), args.client);
  const qv::ExportacaoErp exp(dtm.sqlCon(), cliId, ids);
  // Runs before the verification, so it also runs before anything is written.
  exp.conferirSolucoes(args.client);
  const qv::VerificacaoErp::Resultado r = qv::VerificacaoErp(dtm.sqlCon(), cliId, ids).executar();
  // Errors and failures both keep the file from being written, and the exit code is then 1.
  if (r.erros > 0 || !r.falhas.isEmpty()) {
    if (args.json)
      out << QString::fromUtf8(QJsonDocument(problemasJson(r)).toJson(QJsonDocument::Indented));
    else
      // The window's legend (double-click to open) means nothing here.
      out << r.linhas().mid(0, r.linhas().size() - 3).join(QLatin1Char('\n')) << '\n';
    for (const QString& f : r.falhas)
      err << "Erro: " << f << '\n';
    err << "Os dados selecionados tem inconformidades. Corrija as inconformidades e tente novamente.\n";
    return 1;
  }
  // Warnings are told before the file is written; they do not stop it.
  if (!args.json && r.numeroAdvertencias() > 0)
    out << r.linhas().mid(0, r.linhas().size() - 4).join(QLatin1Char('\n')) << '\n';
  // The lines are built once, so the count reported below matches what gravar wrote.
  const QList<QByteArray> linhas = exp.linhas();
  qv::ExportacaoErp::gravar(args.out, linhas);
  // The path is made absolute against the working directory, for the final message only.
  const QString caminho = QFileInfo(args.out).absoluteFilePath();
  if (args.json)
    out << QString::fromUtf8(QJsonDocument(QJsonObject{{"exportado", true},
                                                       {"arquivo", caminho},
                                                       {"linhas", static_cast<int>(linhas.size())},
                                                       {"avisos", gruposJson(r.advertencias)}})
                                 .toJson(QJsonDocument::Indented));
  else
    out << QStringLiteral("Lista técnica gravada: %1 (%2 linhas)\n").arg(caminho).arg(linhas.size());
  return 0;
}
