/*
 * Saves a chart as an SVG, PNG or BMP file, chosen by the file's extension. The picture is first
 * encoded wholly in memory, by painting the chart onto an SVG generator or onto a white image.
 * Only the finished bytes go to GravacaoSegura::gravar. FiltroGrafico, FormatoDoArquivo and
 * ComExtensaoGrafico let the save dialog propose and check the same three formats. Every failure
 * reaches the caller as an EUserException with a readable reason.
 */
#include "solutions/ui/GravarGrafico.h"

#include "data/EUserException.h"
#include "frame/GravacaoSegura.h"
#include "solutions/ui/GraficoPizza.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace qv {

namespace {

// The painter ends when this returns, and that is when the SVG generator writes its document, so
// codificar reads the bytes only after pintar has returned.
void pintar(const DadosGrafico& dados, QPaintDevice& destino, QSize tamanho) {
  QPainter p(&destino);
  p.setRenderHint(QPainter::Antialiasing);
  DesenharGrafico(dados, p, QRectF(QPointF(0, 0), tamanho));
}

// In memory: neither writer looks at the result of its writes.
QByteArray codificar(const DadosGrafico& dados, FormatoGrafico formato, QSize tamanho) {
  QByteArray bytes;
  QBuffer memoria(&bytes);
  memoria.open(QIODevice::WriteOnly);
  if (formato == FormatoGrafico::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&memoria);
    svg.setSize(tamanho);
    svg.setViewBox(QRect(QPoint(0, 0), tamanho));
    svg.setTitle(TituloGrafico(dados.tipo));
    pintar(dados, svg, tamanho);
    return bytes;
  }
  // RGB32 has no alpha and a new QImage holds no defined pixels, so the white fill gives the pie a
  // plain background.
  QImage imagem(tamanho, QImage::Format_RGB32);
  imagem.fill(Qt::white);
  pintar(dados, imagem, tamanho);
  // A failed encode yields an empty array, which GravarGrafico reports as an image that could not
  // be created.
  return imagem.save(&memoria, formato == FormatoGrafico::Png ? "PNG" : "BMP") ? bytes : QByteArray();
}

} // namespace

QString FiltroGrafico() {
  return QStringLiteral("Imagens SVG (*.svg);;Imagens PNG (*.png);;Bitmaps (*.bmp)");
}

std::optional<FormatoGrafico> FormatoDoArquivo(const QString& arquivo) {
  // suffix() is the text after the last dot, lower-cased here: "Vendas.Jan.PNG" gives "png" and so
  // Png, while "grafico" or "grafico.jpg" give no format.
  const QString ext = QFileInfo(arquivo).suffix().toLower();
  if (ext == QLatin1String("svg"))
    return FormatoGrafico::Svg;
  if (ext == QLatin1String("png"))
    return FormatoGrafico::Png;
  if (ext == QLatin1String("bmp"))
    return FormatoGrafico::Bmp;
  return std::nullopt;
}

QString ComExtensaoGrafico(const QString& arquivo) {
  // "relatorio" becomes "relatorio.svg"; "relatorio.txt" stays as it is and is then refused by
  // GravarGrafico.
  return QFileInfo(arquivo).suffix().isEmpty() ? arquivo + QStringLiteral(".svg") : arquivo;
}

void GravarGrafico(const DadosGrafico& dados, const QString& arquivo, QSize tamanho) {
  const std::optional<FormatoGrafico> formato = FormatoDoArquivo(arquivo);
  if (!formato)
    throw EUserException(QStringLiteral("O gráfico não foi salvo: a extensão de \"%1\" não é um formato "
                                        "de imagem conhecido. Use .svg, .png ou .bmp.")
                             .arg(QFileInfo(arquivo).fileName()));
  // The extension is checked before anything is drawn, so an unknown one costs no rendering.
  const QByteArray bytes = codificar(dados, *formato, tamanho);
  // An empty string from gravar is treated as success; any text it returns becomes the reason in
  // the message.
  const QString erro = bytes.isEmpty() ? QStringLiteral("a imagem não pôde ser criada.")
                                       : GravacaoSegura::gravar(arquivo, bytes);
  if (!erro.isEmpty())
    throw EUserException(QStringLiteral("Não foi possível gravar o gráfico em \"%1\": %2").arg(arquivo, erro));
}

} // namespace qv
