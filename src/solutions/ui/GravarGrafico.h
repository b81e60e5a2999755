#pragma once

#include "solutions/GraficoSolucao.h"

#include <QSize>
#include <QString>
#include <optional>

namespace qv {

// The picture formats a chart is saved in.
enum class FormatoGrafico { Svg, Png, Bmp };

// The save dialog's filter, its first entry the proposed format.
QString FiltroGrafico();
// The format named by a file's extension, in any letter case; empty when it names none.
std::optional<FormatoGrafico> FormatoDoArquivo(const QString& arquivo);
// A name typed without an extension gets ".svg".
QString ComExtensaoGrafico(const QString& arquivo);

// Writes the chart to a picture file in the format of its extension. The file is written
// beside its place and takes its name only when complete: a failed save leaves nothing
// there (and an earlier file as it was). Throws EUserException with the reason.
void GravarGrafico(const DadosGrafico& dados, const QString& arquivo, QSize tamanho = QSize(900, 600));

} // namespace qv
