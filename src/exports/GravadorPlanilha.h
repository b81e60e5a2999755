#pragma once

#include "exports/FolhaPlanilha.h"
#include "reports/ConversorOffice.h"

#include <QString>

namespace qv {

// Writes a sheet to a file: ".xlsx" as Office Open XML, ".xls" as Excel 97 through
// LibreOffice. The file is written beside its path and takes the path's name only when
// complete, so an error leaves nothing, or the file that was there, at the path. Failures
// throw EUserException with the message for the user.
class GravadorPlanilha {
public:
  explicit GravadorPlanilha(ConversorOffice conversor = ConversorOffice())
      : m_conversor(std::move(conversor)) {}

  void gravar(const FolhaPlanilha& folha, const QString& caminho) const;

  // Throws EUserException when the file's extension names no format written here (xlsx or xls).
  static void conferirExtensao(const QString& caminho);
  // Writes the XLSX straight to a path; false when the library could not.
  static bool gravarXlsx(const FolhaPlanilha& folha, const QString& caminho);

private:
  ConversorOffice m_conversor;
};

} // namespace qv
