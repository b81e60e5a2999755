#pragma once

#include "reports/Paginas.h"

#include <QString>

namespace qv {

// Office documents of a laid-out report, written to a path; false when the library
// could not write the file.
// ODT: each line of a page one paragraph, its texts at tab stops where they stand on
// the page, every page after the first on a new sheet.
bool gravarOdt(const RelatorioPaginado& rel, const QString& caminho);
// XLSX keeping the layout: each line a row, each text in the column of its left edge.
bool gravarXlsxRelatorio(const RelatorioPaginado& rel, const QString& caminho);
// XLSX of the data: the report's name, then every value it shows in blocks under their
// captions, numbers and dates as such with the format that shows them as the report does.
bool gravarXlsxPlanilha(const RelatorioPaginado& rel, const QString& caminho);

} // namespace qv
