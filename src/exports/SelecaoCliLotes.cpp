/*
 * Supplies the SQL for the client list and for one client's solution list, and turns the rows the
 * user left into a verdict and a result. Both recusa and resultado filter rows through visivel. A
 * checked row hidden by the "only updated" option therefore neither lets OK close nor enters the
 * result.
 */
#include "exports/SelecaoCliLotes.h"

#include <QStringList>

namespace qv {

namespace {

// The status a row must have to show while only updated solutions are listed.
constexpr int kOtimizadaAtual = 1;

} // namespace

QString SelecaoCliLotes::sqlClientes() {
  return QStringLiteral("select C.Cli_Id, C.Cli_Nome,\n"
                        "  (select count(*) from Form F where F.Cli_Id = C.Cli_Id) as Solucoes\n"
                        "from Cli C\norder by C.Cli_Nome");
}

QString SelecaoCliLotes::sqlSolucoes() {
  return QStringLiteral(
      "select FORM_ID, FORM_NOME, FORM_OTIMIZSTATUS, FORM_TIPO\nfrom Form\nwhere Cli_Id = :Cli_Id");
}

bool SelecaoCliLotes::visivel(int status, bool soAtualizadas) {
  // With soAtualizadas false every status shows; with it true, status 1 shows and 0 or 2 does not.
  return !soAtualizadas || status == kOtimizadaAtual;
}

std::optional<QString> SelecaoCliLotes::recusa(const QVariant& cliId, const QList<Linha>& linhas,
                                               bool soAtualizadas) {
  if (cliId.isNull() || !cliId.isValid())
    return QStringLiteral("Selecione um Cliente / Grupo de Soluções para continuar.");
  // The first checked, visible row is enough to accept; with an empty list the message below is
  // given.
  for (const Linha& l : linhas)
    if (l.marcada && visivel(l.status, soAtualizadas))
      return std::nullopt;
  return QStringLiteral("Selecione alguma Solução para continuar.");
}

SelecaoCliLotes::Resultado SelecaoCliLotes::resultado(int cliId, const QString& cliNome,
                                                      const QList<Linha>& linhas, bool soAtualizadas) {
  Resultado r{cliId, cliNome, {}, {}};
  QStringList nomes;
  for (const Linha& l : linhas)
    if (l.marcada && visivel(l.status, soAtualizadas)) {
      r.vetId << l.formId;
      nomes << l.nome;
    }
  r.vetTexto = nomes.join(QStringLiteral(", "));
  return r;
}

} // namespace qv
