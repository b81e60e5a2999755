/*
 * Runs the SAP export in order: the client and solution choice, the checks dialog, the save
 * dialog, the write under an hourglass, and then the offer to open the file. A cancel at any step,
 * or any problem the checks find, returns false before anything is written.
 */
#include "exports/ui/TdtmExpCliForm_OsvikSAP.h"

#include "data/Prompter.h"
#include "exports/ExportacaoErp.h"
#include "exports/ui/TdlgAvisos_ExpCliForm.h"
#include "exports/ui/TdlgSelCliLotes.h"
#include "frame/AbrirArquivo.h"
#include "framework/Ampulheta.h"
#include "framework/TNContexto.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace qv {

// The default opener captures the context by reference, so the context must outlive this object.
TdtmExpCliForm_OsvikSAP::TdtmExpCliForm_OsvikSAP(const TNContexto& ctx, QString sapDir, QWidget* parent)
    : abrirArquivo([&ctx](const QString& c) { AbrirArquivo(c, ctx.prompter()); }), m_ctx(ctx),
      m_sapDir(std::move(sapDir)), m_parent(parent) {}

bool TdtmExpCliForm_OsvikSAP::Exb() const {
  SelecaoCliLotes::Resultado sel;
  if (!TdlgSelCliLotes::Exb(m_ctx, QStringLiteral("Exportação de Soluções do Cliente para SAP"), sel,
                            m_parent))
    return false;
  Prompter& pr = m_ctx.prompter();
  // Only a nonzero count of problems stops the export; warnings alone let it go on.
  if (TdlgAvisos_ExpCliForm::exb_check_ExpCliForm_OsvikSAP(m_ctx, sel.Cli_Id, sel.vetId, m_parent) != 0) {
    pr.information(QString::fromUtf8(kInconformidades));
    return false;
  }
  const QString titulo = QStringLiteral("Salvar para arquivo texto para Osvik SAP");
  auto caminho = pr.saveFileName(titulo, QDir(m_sapDir).filePath(ExportacaoErp::nomeArquivo(sel.Cli_Nome)),
                                 titulo + QStringLiteral(" (*.txt)"));
  if (!caminho)
    return false;
  // ".txt" is added only when the chosen name has no suffix: "lista" becomes "lista.txt", while
  // "lista.csv" is left as it is.
  if (QFileInfo(*caminho).suffix().isEmpty())
    *caminho += QStringLiteral(".txt");
  {
    // The hourglass is scoped to the write alone, so it is gone before the question is asked.
    const Ampulheta ampulheta;
    ExportacaoErp(m_ctx.conexao(), sel.Cli_Id, sel.vetId).exportar(*caminho);
  }
  // A caller may clear abrirArquivo; then a Yes opens nothing.
  if (pr.askYesNo(QStringLiteral("Deseja abrir o arquivo de exportação?")) && abrirArquivo)
    abrirArquivo(*caminho);
  return true;
}

} // namespace qv
