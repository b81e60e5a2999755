#pragma once

#include <QByteArray>
#include <QImage>

namespace qv {

// A picture as a GIF file's bytes (Qt writes no GIF), in at most 256 colours; empty
// when giflib refuses it.
QByteArray gifDaImagem(const QImage& imagem);

} // namespace qv
