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
// XLSX of the data: a heading row and one row per detail line, numbers as numbers.
bool gravarXlsxPlanilha(const RelatorioPaginado& rel, const QString& caminho);

} // namespace qv
