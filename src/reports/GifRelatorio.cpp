/*
 * Encodes a picture as a single-frame GIF with giflib, writing through the escrever callback into
 * a QByteArray instead of a file. The image is first reduced to 8-bit indexed colours, and its
 * colour table is copied into a 256-entry map.
 */
#include "reports/GifRelatorio.h"

#include <gif_lib.h>
#include <memory>
#include <vector>

namespace qv {

namespace {

int escrever(GifFileType* gif, const GifByteType* dados, int n) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(dados), n);
  return n;
}

struct FecharGif {
  void operator()(GifFileType* g) const {
    int erro = 0;
    EGifCloseFile(g, &erro);
  }
};

struct LiberarMapa {
  void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

} // namespace

QByteArray gifDaImagem(const QImage& imagem) {
  const QImage ind = imagem.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  // Entries the image's colour table does not fill stay white, because the screen descriptor
  // always declares 256 colours at 8 bits.
  std::vector<GifColorType> cores(256, GifColorType{255, 255, 255});
  const QList<QRgb> tabela = ind.colorTable();
  for (int i = 0; i < tabela.size() && i < 256; ++i)
    cores[static_cast<size_t>(i)] = GifColorType{static_cast<GifByteType>(qRed(tabela[i])),
                                                 static_cast<GifByteType>(qGreen(tabela[i])),
                                                 static_cast<GifByteType>(qBlue(tabela[i]))};
  QByteArray saida;
  int erro = 0;
  std::unique_ptr<GifFileType, FecharGif> gif(EGifOpen(&saida, escrever, &erro));
  const std::unique_ptr<ColorMapObject, LiberarMapa> mapa(GifMakeMapObject(256, cores.data()));
  if (!gif || !mapa)
    return {};
  if (EGifPutScreenDesc(gif.get(), ind.width(), ind.height(), 8, 0, mapa.get()) == GIF_ERROR ||
      EGifPutImageDesc(gif.get(), 0, 0, ind.width(), ind.height(), false, nullptr) == GIF_ERROR)
    return {};
  for (int y = 0; y < ind.height(); ++y)
    if (EGifPutLine(gif.get(), const_cast<GifPixelType*>(ind.constScanLine(y)), ind.width()) == GIF_ERROR)
      return {};
  // Resetting closes the GIF through FecharGif, which finishes the stream into saida. Returning
  // saida before this would give incomplete bytes.
  gif.reset();
  return saida;
}

} // namespace qv
