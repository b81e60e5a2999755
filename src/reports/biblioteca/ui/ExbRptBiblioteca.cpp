/*
 * Each entry point builds one report from the context's connection and the dollar rate in the
 * settings. It shows the report in the preview dialog, using the report's name as caption and the
 * folders of the Tdtm service. An exception from a builder, such as an empty choice or a database
 * error, leaves before the preview opens.
 */
#include "reports/biblioteca/ui/ExbRptBiblioteca.h"

#include "frame/Settings.h"
#include "frame/Tdtm.h"
#include "reports/biblioteca/TdtmRptForn.h"
#include "reports/biblioteca/TdtmRptProd.h"
#include "reports/ui/TNdlgVisRpt.h"

namespace qv {

namespace {

double cotDolar(const TNContexto& ctx) {
  // Read at every call, so a rate changed in the settings applies to the next report.
  return ctx.servico<Tdtm>().settings().CotDolar;
}

void mostrar(const TNContexto& ctx, const Relatorio& rel, QWidget* parent) {
  TNdlgVisRpt::exb(rel, rel.nome, QString(), ctx.prompter(), TNdlgVisRpt::Pastas::de(ctx.servico<Tdtm>().folders()),
                   parent);
}

} // namespace

void ExbRptProd(const TNContexto& ctx, const QList<int>& vetAlim, const QList<int>& vetNutr, QWidget* parent) {
  mostrar(ctx, TdtmRptProd(ctx.conexao(), vetAlim, vetNutr, cotDolar(ctx)).relatorio(), parent);
}

void ExbRptCliProd(const TNContexto& ctx, int cliId, const QList<int>& vetNutr, QWidget* parent) {
  mostrar(ctx, TdtmRptCliProd(ctx.conexao(), cliId, vetNutr, cotDolar(ctx)).relatorio(), parent);
}

void ExbRptForn(const TNContexto& ctx, bool prod, int fornId, QWidget* parent) {
  // fornId 0 lists every supplier. prod chooses whether the material tables appear.
  mostrar(ctx, TdtmRptForn::porFornecedor(ctx.conexao(), prod, fornId, cotDolar(ctx)).relatorio(), parent);
}

void ExbRptFornSel(const TNContexto& ctx, const QList<int>& vetForn, const QList<int>& vetGrpProd,
                   QWidget* parent) {
  mostrar(ctx, TdtmRptForn::selecao(ctx.conexao(), vetForn, vetGrpProd, cotDolar(ctx)).relatorio(), parent);
}

} // namespace qv
