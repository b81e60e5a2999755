/*
 * Saves the rows of a list form's master dataset to a spreadsheet file the user picks, then offers
 * to open it. The suggested name is the window title without forbidden characters, in the user's
 * directory.
 */
#include "exports/ui/PlanilhaDaLista.h"

#include "data/Prompter.h"
#include "exports/ExportadorPlanilha.h"
#include "exports/NomeArquivo.h"
#include "frame/AbrirArquivo.h"
#include "framework/Ampulheta.h"
#include "framework/NDataSet.h"
#include "framework/NdlgLista.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace qv {

PlanilhaDaLista::PlanilhaDaLista(QString dirUsuario) : m_dirUsuario(std::move(dirUsuario)) {}

bool PlanilhaDaLista::exportar(TNdlgLista& lista) const {
  Prompter& pr = lista.contexto().prompter();
  const QString titulo = lista.windowTitle();
  auto caminho =
      pr.saveFileName(QStringLiteral("Exportar para planilha"),
                      QDir(m_dirUsuario).filePath(semCaracteresProibidos(titulo) + QStringLiteral(".xls")),
                      QStringLiteral("Planilha Excel (*.xls);;Planilha Excel (*.xlsx)"));
  if (!caminho)
    return false;
  // A name typed without an extension gets .xls, e.g. "Clientes" becomes "Clientes.xls"; a typed
  // .xlsx is kept.
  if (QFileInfo(*caminho).suffix().isEmpty())
    *caminho += QStringLiteral(".xls");
  {
    // The hourglass lives only for the write, so it is gone before the question is asked.
    const Ampulheta ampulheta;
    ExportadorPlanilha::ExpXLSX(*lista.cdsMestre, *caminho, titulo);
  }
  // Opened only on Yes, once.
  if (pr.askYesNo(QStringLiteral("Deseja abrir o arquivo?"))) {
    // An injected opener, when set, replaces AbrirArquivo.
    if (abrirArquivo)
      abrirArquivo(*caminho);
    else
      AbrirArquivo(*caminho, pr);
  }
  return true;
}

} // namespace qv
