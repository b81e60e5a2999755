#pragma once

#include "reports/Relatorio.h"

#include <QChart>
#include <functional>
#include <memory>

namespace qv {

// Builds a chart from the rows of the band it stands in.
using FabricaGrafico = std::function<std::unique_ptr<QChart>(const Linhas&)>;

// A chart as a band drawing: built for each band, laid out at screen size and scaled
// into its rectangle, so its texts keep their size on every device.
DesenhoBanda desenhoDeGrafico(FabricaGrafico fabrica);

} // namespace qv
