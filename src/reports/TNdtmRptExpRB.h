#pragma once

#include "reports/ExportadorRelatorio.h"
#include "reports/Paginas.h"

#include <QString>
#include <functional>

namespace qv {

class Prompter;

// Saving a report to a file and handing it over for mail, for the preview window.
class TNdtmRptExpRB {
public:
  TNdtmRptExpRB(const RelatorioPaginado& rpt, Prompter& prompter, QString pastaPadrao, QString pastaTemp);

  // Asks for a file and a format, writes it and opens it. False when cancelled or failed
  // (the failure told through the prompter).
  bool Exportar(const QString& NomeArq, const QString& pasta);
  // Writes "rpt.pdf" in the temporary folder and hands it to the mail program.
  bool EnviarEmail();

  // The name proposed for saving: trimmed, without " * / : < > ? \ |.
  static QString nomeProposto(const QString& NomeArq);

  // Opens a written file; the desktop's default program unless replaced.
  std::function<void(const QString&)> abrirArquivo;
  // Hands the mailed PDF over; the user's desktop mail program unless replaced. False
  // when it was not taken (the user told where the file is).
  std::function<bool(const QString&)> enviarArquivo;
  ExportadorRelatorio exportador;

  // Writes one format to a path and opens it; false (told) on failure.
  bool gravarFormato(const TRecTipoArq& formato, const QString& caminho);

private:
  const RelatorioPaginado& m_rpt;
  Prompter& m_prompter;
  QString m_pastaPadrao;
  QString m_pastaTemp;
};

} // namespace qv
