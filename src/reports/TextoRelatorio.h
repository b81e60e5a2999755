#pragma once

#include "reports/Paginas.h"

#include <QString>
#include <vector>

namespace qv {

// The texts of a page read line by line: items whose tops lie within half a millimetre
// form one line, left to right.
using LinhaVisual = std::vector<const ItemPagina*>;
std::vector<LinhaVisual> linhasVisuais(const Pagina& pagina);

// The laid-out report as UTF-8 text: "Arquivo Texto" keeps each line's texts separated
// by tabs; "Relatório em Texto" places them on a grid of fixed-width characters where they
// stand on the page, pages separated by a form feed. The grid has 10 characters per inch,
// or more when a text needs them to be written whole; a text is never cut (a wrapping
// one goes on over the lines below it).
QString textoSimples(const RelatorioPaginado& rel);
QString textoColunado(const RelatorioPaginado& rel);

} // namespace qv
