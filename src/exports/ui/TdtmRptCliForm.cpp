/*
 * Writes the client solution sheet in the standard or the Osvik layout. exb shows the client and
 * solution choice with the caption for that layout and hands the choice to exportar. exportar asks
 * for the file, writes the sheet under an hourglass and offers to open it. The header's
 * ExportExcel entries call exportar directly, without the choice dialog.
 */
#include "exports/ui/TdtmRptCliForm.h"

#include "data/Prompter.h"
#include "exports/ui/TdlgSelCliLotes.h"
#include "frame/AbrirArquivo.h"
#include "framework/Ampulheta.h"
#include "framework/TNContexto.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace qv {

// The default opener captures the context by reference, so the context must outlive this object.
TdtmRptCliForm::TdtmRptCliForm(const TNContexto& ctx, QString dirUsuario, double cotDolar, QWidget* parent)
    : abrirArquivo([&ctx](const QString& c) { AbrirArquivo(c, ctx.prompter()); }), m_ctx(ctx),
      m_dirUsuario(std::move(dirUsuario)), m_cotDolar(cotDolar), m_parent(parent) {}

bool TdtmRptCliForm::exb(PlanilhaSolucoesCliente::Layout layout) const {
  const bool osvik = layout == PlanilhaSolucoesCliente::Layout::Osvik;
  SelecaoCliLotes::Resultado sel;
  // The caption follows the layout: the Osvik layout uses kCaptionOsvik, and every other layout
  // uses kCaption.
  if (!TdlgSelCliLotes::Exb(m_ctx, QString::fromUtf8(osvik ? kCaptionOsvik : kCaption), sel, m_parent))
    return false;
  return exportar(layout, sel.Cli_Id, sel.Cli_Nome, sel.vetId);
}

bool TdtmRptCliForm::exportar(PlanilhaSolucoesCliente::Layout layout, int cliId, const QString& cliNome,
                              const QList<int>& ids) const {
  Prompter& pr = m_ctx.prompter();
  auto caminho = pr.saveFileName(QStringLiteral("Salvar para planilha Excel"),
                                 QDir(m_dirUsuario).filePath(PlanilhaSolucoesCliente::nomeArquivo(cliNome)),
                                 QStringLiteral("Planilha Excel (*.xlsx);;Planilha Excel 97-2013 (*.xls)"));
  if (!caminho)
    return false;
  // ".xlsx" is added only when the name has no suffix: "plan" becomes "plan.xlsx", while
  // "plan.xls" keeps its own suffix.
  if (QFileInfo(*caminho).suffix().isEmpty())
    *caminho += QStringLiteral(".xlsx");
  {
    const Ampulheta ampulheta;
    // The settings' dollar rate is passed to every sheet, whatever the layout.
    PlanilhaSolucoesCliente(m_ctx.conexao(), cliId, ids, m_cotDolar).gravar(layout, *caminho);
  }
  // Opened only on Yes, once.
  if (pr.askYesNo(QStringLiteral("Deseja abrir o arquivo?")) && abrirArquivo)
    abrirArquivo(*caminho);
  return true;
}

} // namespace qv
