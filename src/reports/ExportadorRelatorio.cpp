/*
 * Writes a paginated report in the chosen format, and every route hands its bytes to
 * GravacaoSegura. PDF is painted into a memory buffer, images are painted page by page, and the
 * two text formats are sent as UTF-8. DOC and XLS first become an intermediate ODT or XLSX, which
 * m_conversor turns into the older Office format inside a temporary folder. Every failure throws
 * EUserException, through falhar or directly, so callers get a message and never an error code.
 */
#include "reports/ExportadorRelatorio.h"

#include "data/EUserException.h"
#include "frame/GravacaoSegura.h"
#include "frame/DestinoSaida.h"
#include "reports/DocumentosRelatorio.h"
#include "reports/GifRelatorio.h"
#include "reports/PintorRelatorio.h"
#include "reports/TextoRelatorio.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace qv {

namespace {

[[noreturn]] void falhar(const QString& caminho, const QString& motivo) {
  throw EUserException(QStringLiteral("Não foi possível salvar o relatório em \"%1\": %2").arg(caminho, motivo));
}

// GravacaoSegura::gravar signals failure with a non-empty message, which becomes the reason shown
// to the user.
void gravarBytes(const QString& caminho, const QByteArray& bytes) {
  if (const QString erro = GravacaoSegura::gravar(caminho, bytes); !erro.isEmpty())
    falhar(caminho, erro);
}

// A file that cannot be opened and an empty file both come back empty, and the caller treats both
// as failure.
QByteArray lerArquivo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

// The first page keeps the path as given, and page index i gets "_<i+1>" before the suffix. So
// with "rel.png", index 1 gives "rel_2.png", and "a.b.png" keeps "a.b" as its base.
QString caminhoDaPagina(const QString& caminho, int pagina) {
  if (pagina == 0)
    return caminho;
  const QFileInfo fi(caminho);
  return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_%1.").arg(pagina + 1) + fi.suffix());
}

} // namespace

QStringList ExportadorRelatorio::gravar(const RelatorioPaginado& rel, const TRecTipoArq& formato,
                                        const QString& caminho) const {
  DestinoSaida().conferir(caminho);
  using D = TRecTipoArq::Device;
  switch (formato.DeviceType) {
  case D::PDF:
    gravarPdf(rel, caminho);
    break;
  case D::GIF:
  case D::JPEG:
  case D::PNG:
  case D::BMP:
    return gravarImagens(rel, formato, caminho);
  case D::TextFile:
    gravarBytes(caminho, textoSimples(rel).toUtf8());
    break;
  case D::ReportTextFile:
    gravarBytes(caminho, textoColunado(rel).toUtf8());
    break;
  case D::DOC:
  case D::XLSReport:
  case D::XLSData:
    gravarConvertido(rel, formato, caminho);
    break;
  }
  return {caminho};
}

void ExportadorRelatorio::gravarPdf(const RelatorioPaginado& rel, const QString& caminho) const {
  // Made in memory: the writer does not look at the result of its writes.
  QByteArray bytes;
  {
    // The buffer, writer and painter live only in this block. The PDF is complete only once the
    // painter and writer have finished, so the bytes are used after the block closes.
    QBuffer memoria(&bytes);
    memoria.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&memoria);
    pdf.setResolution(kDpiPdf);
    pdf.setTitle(rel.nome);
    pdf.setCreator(QStringLiteral("Quorvane"));
    // The pages carry their own margins: the writer draws on the whole sheet.
    pdf.setPageLayout(QPageLayout(rel.pagina.pageSize(), rel.pagina.orientation(), QMarginsF()));
    QPainter p(&pdf);
    if (!p.isActive())
      falhar(caminho, QStringLiteral("o PDF não pôde ser criado."));
    PintorRelatorio::pintarTodas(p, pdf, rel);
  }
  gravarBytes(caminho, bytes);
}

QStringList ExportadorRelatorio::gravarImagens(const RelatorioPaginado& rel, const TRecTipoArq& formato,
                                               const QString& caminho) const {
  // Every page is written before any of them takes its name.
  std::vector<std::unique_ptr<GravacaoSegura>> arquivos;
  QStringList nomes;
  // Each page is rendered at kDpiImagem (150 dpi) and fully encoded in memory first. An empty
  // result from either encoder fails under that page's own name.
  for (int i = 0; i < rel.quantidade(); ++i) {
    const QImage img = PintorRelatorio::imagemDaPagina(rel, i, kDpiImagem);
    const QString nome = caminhoDaPagina(caminho, i);
    DestinoSaida().conferir(nome);
    QByteArray bytes;
    if (formato.DeviceType == TRecTipoArq::Device::GIF) {
      bytes = gifDaImagem(img);
    } else {
      // Qt reads a PNG's quality as the inverse of its compression: 90 would store the
      // page almost raw. Only JPEG takes one; PNG gets zlib's usual level.
      const int qualidade = formato.DeviceType == TRecTipoArq::Device::JPEG ? 90 : -1;
      QBuffer memoria(&bytes);
      memoria.open(QIODevice::WriteOnly);
      // Qt is given the extension in upper case as the format name, such as "PNG". On failure the
      // buffer is cleared so that the check below catches it.
      if (!img.save(&memoria, formato.ext.toUpper().toLatin1().constData(), qualidade))
        bytes.clear();
    }
    if (bytes.isEmpty())
      falhar(nome, QStringLiteral("a imagem não pôde ser gravada."));
    auto f = std::make_unique<GravacaoSegura>(nome);
    if (!f->abrir() || !f->escrever(bytes))
      falhar(nome, f->erro());
    arquivos.push_back(std::move(f));
    nomes << nome;
  }
  // Each file takes its final name, in page order, only after every page has been written. A
  // failure here names the page that could not be completed.
  for (qsizetype i = 0; i < nomes.size(); ++i)
    if (!arquivos[static_cast<size_t>(i)]->concluir())
      falhar(nomes[i], arquivos[static_cast<size_t>(i)]->erro());
  return nomes;
}

void ExportadorRelatorio::gravarConvertido(const RelatorioPaginado& rel, const TRecTipoArq& formato,
                                           const QString& caminho) const {
  using D = TRecTipoArq::Device;
  // QTemporaryDir deletes its folder and contents when it goes out of scope, so the intermediate
  // and converted files do not outlive this call.
  QTemporaryDir pasta;
  if (!pasta.isValid())
    falhar(caminho, QStringLiteral("a pasta temporária não pôde ser criada."));
  const bool texto = formato.DeviceType == D::DOC;
  const QString origem = pasta.filePath(texto ? QStringLiteral("relatorio.odt") : QStringLiteral("relatorio.xlsx"));
  const bool escrito = texto ? gravarOdt(rel, origem)
                             : formato.DeviceType == D::XLSReport ? gravarXlsxRelatorio(rel, origem)
                                                                  : gravarXlsxPlanilha(rel, origem);
  if (!escrito)
    falhar(caminho, QStringLiteral("o documento intermediário não pôde ser gravado."));
  const QString saidaDir = pasta.filePath(QStringLiteral("saida"));
  QDir().mkpath(saidaDir);
  QString erro;
  const QString convertido = m_conversor.converter(
      origem, texto ? QStringLiteral("doc:MS Word 97") : QStringLiteral("xls:MS Excel 97"), saidaDir, erro);
  // This throws directly rather than through falhar, so the message can name the chosen format and
  // append the converter's own error text on a new line.
  if (convertido.isEmpty())
    throw EUserException(QStringLiteral("A conversão para \"%1\" falhou; nada foi gravado em \"%2\".\n%3")
                             .arg(formato.texto, caminho, erro));
  const QByteArray bytes = lerArquivo(convertido);
  if (bytes.isEmpty())
    falhar(caminho, QStringLiteral("o documento convertido não pôde ser lido."));
  gravarBytes(caminho, bytes);
}

} // namespace qv
