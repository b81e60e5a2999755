#pragma once

#include "reports/Paginas.h"

class QPainter;
class QPagedPaintDevice;

namespace qv {

// The one drawing routine of laid-out pages, for every device: screen, printer, PDF
// and images. Millimetres become device pixels through the device's resolution.
class PintorRelatorio {
public:
  static void pintarPagina(QPainter& p, const RelatorioPaginado& rel, int pagina);
  // Every page, one per sheet, on a painter already begun on a paged device.
  static void pintarTodas(QPainter& p, QPagedPaintDevice& dev, const RelatorioPaginado& rel);
  // One page as a picture at a resolution, on white.
  static QImage imagemDaPagina(const RelatorioPaginado& rel, int pagina, int dpi);
};

} // namespace qv
